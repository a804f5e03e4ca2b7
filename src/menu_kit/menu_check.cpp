// The screen half of the menu screen checker: the walk that gathers a screen's controls, labels and lists,
// the rules judged on it, the motion and flow rules, and the canvas the screens are judged on.
#include "menu_kit/menu_check.h"

#include "engine/draw/font.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/base_button.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_layout.h"
#include "menu_kit/drag_scroll.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <optional>
#include <regex>

namespace razebrook
{

namespace
{

// [SECTION] Limits the rules share

constexpr float EDGE_SLACK_PX = 1.0F;   // a text box or a clipped control may stick out this far
constexpr float SIZE_SLACK_PX = 0.5F;   // below the control floor, outside the safe area
constexpr float AREA_SLACK_PX2 = 0.5F;  // on the primary's half area
constexpr float OVERLAP_PX2 = 1.0F;     // overlaps up to this are rounding, not overlaps
constexpr float MIDDLE_SHARE = 0.05F;   // the primary's centre this share of the width off the middle
constexpr float LOW_SHARE = 0.6F;       // the primary's centre at least this far down
constexpr float CORNER_X_SHARE = 0.85F; // the X's corner from here to the right edge
constexpr float CORNER_Y_SHARE = 0.1F;  // and from the top to here
constexpr std::size_t BUTTON_WORDS = 2; // most words on a button
constexpr std::size_t ROW_WORDS = 3;    // most words in a row's name
constexpr double CONTRAST_BODY = 4.5;   // to 1
constexpr double CONTRAST_LARGE = 3.0;  // to 1, for text from LARGE_PX
// Used twice by backdrop: for a ColorRect's alpha and for a style's centre fill.
constexpr float BACKDROP_ALPHA = 0.9F;  // a fill this opaque is the text's backdrop
constexpr int BODY_SP = 16;
constexpr int CAPTION_SP = 14;
constexpr double SLIDE_LEAST_S = 0.2;
constexpr double SLIDE_MOST_S = 0.4;
constexpr double LOSS_TO_PLAY_MS = 1000.0;
constexpr double MS_PER_S = 1000.0;

const Rect2 CANVAS_RECT{glm::vec2(0.0F), MenuCheck::CANVAS};

// [SECTION] Small measures

std::string trimmed(std::string_view text)
{
    // A text of nothing but blanks ends here as an empty string. Past this test a last non-blank
    // character must exist, so the second search cannot fail.
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return std::string(text.substr(first, last - first + 1));
}

bool blank(std::string_view text) { return trimmed(text).empty(); }

// Words split at single blanks, empty pieces dropped: "Watch, x2" is two words.
std::size_t word_count(std::string_view text)
{
    const std::string t = trimmed(text);
    std::size_t words = 0;
    std::size_t at = 0;
    while (at <= t.size())
    {
        // The end of the text stands in for a missing blank, so the last word is counted and the
        // loop then ends. For "Watch, x2" the stops are 6 and 9, giving two words. A second blank
        // in a row makes a piece of length 0, which adds nothing.
        const std::size_t blank_at = std::min(t.find(' ', at), t.size());
        words += blank_at > at ? 1U : 0U;
        at = blank_at + 1;
    }
    return words;
}

// Moves each side out by `by`, so the size grows by twice that. A 10 by 10 rectangle at the origin
// grown by 1 starts at (-1, -1) and is 12 by 12. The rules use it to turn a slack into a larger
// outer rectangle for holds.
Rect2 grown(const Rect2& r, float by)
{
    return Rect2{r.position - glm::vec2(by), r.size + glm::vec2(2.0F * by)};
}

// Shared edges count as inside. There is no slack here; callers grow `outer` first when they want
// some.
bool holds(const Rect2& outer, const Rect2& inner)
{
    return inner.position.x >= outer.position.x && inner.position.y >= outer.position.y &&
           inner.end().x <= outer.end().x && inner.end().y <= outer.end().y;
}

float overlap_area(const Rect2& a, const Rect2& b)
{
    const float w = std::min(a.end().x, b.end().x) - std::max(a.position.x, b.position.x);
    const float h = std::min(a.end().y, b.end().y) - std::max(a.position.y, b.position.y);
    // Both sides must be tested before multiplying: for rectangles apart on both axes, widths of
    // -10 and -20 would multiply to an area of 200. Rectangles that just touch give 0.
    return w > 0.0F && h > 0.0F ? w * h : 0.0F;
}

// The gap between two rectangles; none when they overlap.
std::optional<float> gap(const Rect2& a, const Rect2& b)
{
    // Along each axis this is the empty distance between the two, negative where their ranges
    // overlap. Two controls side by side with 10 px between them give dx 10 and a negative dy, so
    // the gap is 10. Set diagonally, 3 px and 4 px apart, they give 5.
    const float dx = std::max(b.position.x - a.end().x, a.position.x - b.end().x);
    const float dy = std::max(b.position.y - a.end().y, a.position.y - b.end().y);
    // No gap is not the same as a gap of 0, which touching rectangles have. size_line passes over
    // pairs without a gap and leaves them to overlap_line, so an overlap is not also reported as
    // too close.
    if (dx < 0.0F && dy < 0.0F)
    {
        return std::nullopt;
    }
    if (dx >= 0.0F && dy >= 0.0F)
    {
        return std::sqrt(dx * dx + dy * dy);
    }
    return std::max(dx, dy);
}

std::string number(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string whole(double value) { return std::to_string(std::lround(value)); }

std::string signed_whole(double value)
{
    const long rounded = std::lround(value);
    // A negative number brings its own minus, so a sign is added just for zero and up: 12.4 gives
    // "+12" and -12.4 gives "-12".
    return (rounded >= 0 ? "+" : "") + std::to_string(rounded);
}

// The sRGB transfer curve undone: stored channels are not proportional to light, and luminance
// must add up light.
double linear(float channel)
{
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(glm::vec4 color)
{
    // The weights add up to 1, so white has luminance 1 and black 0. Alpha plays no part, which is
    // why backdrop accepts nearly opaque fills and no others.
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

double contrast(glm::vec4 a, glm::vec4 b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The WCAG contrast ratio. The lighter colour goes on top, so the order of the arguments does
    // not matter: black and white give 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// [SECTION] Nodes

bool drawable_shown(const Node& node)
{
    const auto* item = dynamic_cast<const CanvasItem*>(&node);
    return item != nullptr && item->is_visible_in_tree();
}

// Looks through the whole tree, not just the scope being judged, and asks for visibility alone.
// Members scrolled or placed off the canvas are included, unlike the controls that walk gathers.
// Without a tree the result is empty.
std::vector<Node*> shown_members(const SceneTree* tree, std::string_view group)
{
    std::vector<Node*> shown;
    if (tree != nullptr)
    {
        for (Node* n : tree->nodes_in_group(group))
        {
            if (drawable_shown(*n))
            {
                shown.push_back(n);
            }
        }
    }
    return shown;
}

// Starts at the parent, so a button is not its own surrounding button. The nearest one wins. The
// rules use this to tell words on a button, which are part of that control, from words standing
// alone on the screen.
const BaseButton* button_around(const Node& node)
{
    for (const Node* p = node.parent(); p != nullptr; p = p->parent())
    {
        if (const auto* b = dynamic_cast<const BaseButton*>(p))
        {
            return b;
        }
    }
    return nullptr;
}

// The words a node shows: its own text, else the first text of a label below it.
std::string own_words(const Node& node)
{
    if (const auto* label = dynamic_cast<const Label*>(&node))
    {
        return trimmed(label->text());
    }
    if (const auto* button = dynamic_cast<const Button*>(&node))
    {
        return trimmed(button->text());
    }
    return {};
}

std::string words_of(Node& node)
{
    // The node's own text comes first. The walk over labels below matters for buttons that carry
    // their words in a child label and for plain containers such as lists. The node itself is
    // passed over there because its own words are already known to be empty.
    std::string words = own_words(node);
    if (!words.empty())
    {
        return words;
    }
    node.walk(
        [&](Node& n)
        {
            const auto* label = dynamic_cast<const Label*>(&n);
            if (&n != &node && label != nullptr && !label->text().empty())
            {
                words = trimmed(label->text());
                return false;
            }
            return true;
        });
    return words;
}

// How a failure line names a node: its name, then its words in double quotes when it has any.
std::string name_of(Node& node)
{
    const std::string words = words_of(node);
    return words.empty() ? node.name() : node.name() + " \"" + words + "\"";
}

// What counts as a control for the rules: any button, a horizontal slider, or a Control of another
// type that its screen puts into the "menu_control" group. A new kind of touchable control needs
// that group to be judged at all.
bool is_control_kind(const Control& c)
{
    return dynamic_cast<const BaseButton*>(&c) != nullptr || dynamic_cast<const HSlider*>(&c) != nullptr ||
           c.is_in_group("menu_control");
}

bool on_screen(const Control& control)
{
    const Rect2 r = control.global_rect();
    // Asks for a shared area, so a control that merely touches the canvas edge is off screen.
    if (overlap_area(r, CANVAS_RECT) <= 0.0F)
    {
        return false;
    }
    for (const Node* p = control.parent(); p != nullptr; p = p->parent())
    {
        const auto* holder = dynamic_cast<const Control*>(p);
        // Holders that clip must contain the whole control, give or take 1 px. A row half scrolled
        // out of its list is therefore left out, so its cut-off size and place raise no failures.
        // Holders that do not clip are passed by.
        if (holder != nullptr &&
            (holder->clip_contents() || dynamic_cast<const ScrollContainer*>(holder) != nullptr) &&
            !holds(grown(holder->global_rect(), EDGE_SLACK_PX), r))
        {
            return false;
        }
    }
    return true;
}

// [SECTION] The walk

struct Gathered
{
    // The pointers are borrowed from the tree and listed in walk order, parents before children. A
    // node lands in at most one of the three lists.
    std::vector<Control*> controls;
    std::vector<Label*> labels;
    std::vector<ScrollContainer*> lists;
};

void walk(Node& node, bool sheet_in_force, Gathered& out)
{
    // Returning here, as in the tests below, drops the node together with everything under it.
    if (node.is_in_group("menu_check_skip"))
    {
        return;
    }
    // Asking each node for its own flag is enough on the way down, since a hidden parent has
    // already ended the walk for its children.
    if (const auto* item = dynamic_cast<const CanvasItem*>(&node); item != nullptr && !item->is_visible())
    {
        return;
    }
    if (const auto* layer = dynamic_cast<const CanvasLayer*>(&node); layer != nullptr && !layer->is_visible())
    {
        return;
    }
    // Without a sheet in force the sheets' branches are left out. When one is in force the walk
    // starts at that sheet, which is in this group itself, so the test has to be off or nothing
    // would be gathered.
    if (!sheet_in_force && node.is_in_group("menu_sheet"))
    {
        return;
    }
    if (auto* control = dynamic_cast<Control*>(&node); control != nullptr && on_screen(*control))
    {
        auto* label = dynamic_cast<Label*>(control);
        // The order decides the kind. A scroll list goes to the lists even when it is in the
        // "menu_control" group, and a label in that group counts as a control instead of a label.
        if (auto* list = dynamic_cast<ScrollContainer*>(control))
        {
            out.lists.push_back(list);
        }
        else if (is_control_kind(*control))
        {
            out.controls.push_back(control);
        }
        else if (label != nullptr && !blank(label->text()))
        {
            out.labels.push_back(label);
        }
    }
    // Children are visited even when the node itself was off screen or was taken as a control.
    // That is how the label inside a button is gathered as well.
    for (std::size_t i = 0; i < node.child_count(); ++i)
    {
        walk(*node.child(i), sheet_in_force, out);
    }
}

// Where a label's words sit on the canvas: the whole label when it wraps, else its widest line by its line
// count, placed by its alignment.
Rect2 text_box(const Label& label)
{
    const Rect2 r = label.global_rect();
    if (label.autowrap())
    {
        return r;
    }
    const std::shared_ptr<const Font> font = label.theme_font();
    // The height is capped at the label's own, but the width is not. Words wider than their label
    // must show as such, because words_line compares the two.
    const glm::vec2 box(text_width(font.get(), label.text(), label.font_size()),
                        std::min(r.size.y, label.line_height() * static_cast<float>(label.line_count())));
    glm::vec2 at = r.position;
    if (label.horizontal_alignment() == Label::HAlign::CENTER)
    {
        // In a label 400 px wide, words of 100 px start 150 px in. Words of 460 px start at -30,
        // so they stick out equally on both sides.
        at.x += (r.size.x - box.x) * 0.5F;
    }
    else if (label.horizontal_alignment() == Label::HAlign::RIGHT)
    {
        at.x += r.size.x - box.x;
    }
    if (label.vertical_alignment() == Label::VAlign::CENTER)
    {
        at.y += (r.size.y - box.y) * 0.5F;
    }
    else if (label.vertical_alignment() == Label::VAlign::BOTTOM)
    {
        at.y += r.size.y - box.y;
    }
    return Rect2{at, box};
}

bool is_version_text(std::string_view words)
{
    // Compiled once and kept, since building a regex is slow and this runs for each label and
    // control. The search finds a match anywhere in the words and ignores case.
    static const std::regex VERSION_TEXT(MenuCheck::VERSION, std::regex::ECMAScript | std::regex::icase);
    return std::regex_search(words.begin(), words.end(), VERSION_TEXT);
}

// The colour text over a node is read against: the first opaque enough fill from the node upward.
std::optional<glm::vec4> backdrop(const Node& node)
{
    for (const Node* n = &node; n != nullptr; n = n->parent())
    {
        std::optional<StyleBox> style;
        if (const auto* button = dynamic_cast<const BaseButton*>(n))
        {
            // The resting style is read whatever state the button is in, so the contrast does not
            // change with a press.
            style = button->theme_style("normal");
        }
        else if (const auto* panel = dynamic_cast<const PanelContainer*>(n))
        {
            style = panel->panel_style();
        }
        else if (const auto* plain = dynamic_cast<const Panel*>(n))
        {
            style = plain->panel_style();
        }
        else if (const auto* rect = dynamic_cast<const ColorRect*>(n); rect != nullptr)
        {
            if (rect->color().a >= BACKDROP_ALPHA)
            {
                return rect->color();
            }
            // A rectangle too transparent to count does not end the search; the parent behind it
            // is tried next, as happens with styles whose centre is not filled enough.
            continue;
        }
        if (style && style->fills_center(BACKDROP_ALPHA))
        {
            return style->bg_color;
        }
    }
    return std::nullopt;
}

std::optional<std::string> reason_of(const Node& list)
{
    // The reason may have been stored as a std::string or as a plain literal, and metadata is read
    // by exact type, so both are tried. A null pointer counts as no reason.
    if (const auto* text = list.meta_as<std::string>("no_drag_scroll"))
    {
        return *text;
    }
    if (const auto* const* text = list.meta_as<const char*>("no_drag_scroll");
        text != nullptr && *text != nullptr)
    {
        return std::string(*text);
    }
    return std::nullopt;
}

// Whether a finger that lands in the list lands on something that takes it.
bool takes_touch(Node& node)
{
    for (std::size_t i = 0; i < node.child_count(); ++i)
    {
        auto* c = dynamic_cast<Control*>(node.child(i));
        if (c == nullptr || dynamic_cast<ScrollBar*>(c) != nullptr || !c->is_visible())
        {
            continue;
        }
        const Control::MouseFilter filter = c->mouse_filter();
        // STOP takes the touch on any Control, PASS counts just for the control kinds, and
        // otherwise the children are searched. DragScroll sets its list's content to IGNORE, so a
        // list it has covered yields false here. Scroll bars are skipped because they keep their
        // own dragging.
        if (filter == Control::MouseFilter::STOP ||
            (filter == Control::MouseFilter::PASS && is_control_kind(*c)) || takes_touch(*c))
        {
            return true;
        }
    }
    return false;
}

// [SECTION] The rules judged on the screen shown

class Judge
{
  public:
    // Gathers everything up front so that the rules all judge the same picture. `scope` is the
    // part to judge, the sheet in force or the root, while `root` merely supplies the tree for the
    // rules that look up groups.
    Judge(Node& root, std::string screen_id, Node& scope, std::vector<Node*> sheets)
        : _tree(root.tree()), _screen(std::move(screen_id)), _scope(scope), _sheets(std::move(sheets))
    {
        // Reads the member, because the parameter `sheets` has already been moved from.
        walk(scope, !_sheets.empty(), _seen);
        _boxes.reserve(_seen.labels.size());
        for (const Label* label : _seen.labels)
        {
            // One box per label in the same order. words_line and overlap_line look boxes up by
            // the label's index, so neither list may be reordered or filtered alone.
            _boxes.push_back(text_box(*label));
        }
        for (Control* c : _seen.controls)
        {
            if (c->is_in_group("menu_close"))
            {
                _xs.push_back(c);
            }
        }
    }

    MenuCheck::Lines run()
    {
        primary_line();
        count_line();
        size_line();
        words_line();
        overlap_line();
        sheet_line();
        close_line();
        version_line();
        type_line();
        list_line();
        // Hands the lines over and leaves the Judge without them, so it is run once. Rule 10 is
        // not in this list because it needs measured times and taps; motion and flow judge it.
        return std::move(_lines);
    }

  private:
    void fail(std::string line) { _lines.push_back(std::move(line)); }

    [[nodiscard]] std::vector<Control*> controls_in(std::string_view group) const
    {
        std::vector<Control*> in;
        std::copy_if(_seen.controls.begin(), _seen.controls.end(), std::back_inserter(in),
                     [group](const Control* c) { return c->is_in_group(group); });
        return in;
    }

    // Rule 1: one primary button, large, low and central.
    void primary_line()
    {
        const std::vector<Control*> primaries = controls_in("menu_primary");
        const auto count = static_cast<int>(primaries.size());
        // More is the one screen that must have no primary, so none of the tests after this apply
        // to it.
        if (_screen == "more")
        {
            if (count > 0)
            {
                fail("line 1: More has a primary");
            }
            return;
        }
        const bool wants_one = std::find(MenuCheck::PRIMARY_SCREENS.begin(), MenuCheck::PRIMARY_SCREENS.end(),
                                         _screen) != MenuCheck::PRIMARY_SCREENS.end();
        // Screens listed in PRIMARY_SCREENS need exactly one. Other screens may have none or one,
        // and a single one is still judged for size and place below. With a wrong count there is
        // no one button to measure against, so the rule stops.
        if (wants_one && count != 1)
        {
            fail("line 1: " + _screen + " has " + std::to_string(count) + " primaries, not 1");
            return;
        }
        if (count > 1)
        {
            fail("line 1: " + _screen + " has " + std::to_string(count) + " primaries");
            return;
        }
        if (count == 0)
        {
            return;
        }
        const Control& primary = *primaries.front();
        const Rect2 pr = primary.global_rect();
        for (Control* c : _seen.controls)
        {
            // Doubling the other control's area avoids a division. Against a primary of 600 by
            // 200, a control of 300 by 200 is exactly half and passes, while 301 by 200 gives
            // 120400 against 120000.5 and fails.
            if (c != &primary && 2.0F * c->global_rect().area() > pr.area() + AREA_SLACK_PX2)
            {
                fail("line 1: " + name_of(*c) + " is over half the primary's area");
            }
        }
        // Positive means right of the middle, and the message keeps the sign. On a canvas 1080 px
        // wide, 5% allows 54 px to either side.
        const float off = pr.center().x - MenuCheck::CANVAS.x * 0.5F;
        if (std::abs(off) > MenuCheck::CANVAS.x * MIDDLE_SHARE)
        {
            fail("line 1: the primary's center is " + signed_whole(off) + " px off the middle");
        }
        if (pr.center().y < MenuCheck::CANVAS.y * LOW_SHARE)
        {
            fail("line 1: the primary's center is above the lower 40%");
        }
    }

    void at_most(std::size_t count, const char* words, std::size_t limit)
    {
        if (count > limit)
        {
            fail("line 2: " + std::to_string(count) + " " + words + ", at most " + std::to_string(limit));
        }
    }

    // Rule 2: few controls on each kind of screen.
    void count_line()
    {
        // The X, status lines and ad chips are left out of the plain count; where they are
        // limited, they are counted by their own group.
        std::size_t plain = 0;
        for (const Control* c : _seen.controls)
        {
            plain += c->is_in_group("menu_close") || c->is_in_group("menu_status") ||
                             c->is_in_group("menu_ad_chip")
                         ? 0U
                         : 1U;
        }
        const std::size_t status_controls = controls_in("menu_status").size();
        if (_screen == "start")
        {
            // A tappable status line counts against both start limits. Three buttons and one such
            // line make 4 controls and 1 status line, which passes; a plain status label beside
            // them makes 2 status lines and fails.
            at_most(plain + status_controls, "start controls, a tappable status line included", 4);
            const auto lines = std::count_if(
                _seen.labels.begin(), _seen.labels.end(),
                [](const Label* l) { return !l->is_in_group("menu_title") && button_around(*l) == nullptr; });
            at_most(static_cast<std::size_t>(lines) + status_controls, "start status lines", 1);
        }
        else if (_screen == "pause")
        {
            at_most(plain, "pause buttons", 4);
        }
        else if (_screen == "settings")
        {
            const auto rows = std::count_if(_seen.labels.begin(), _seen.labels.end(),
                                            [](const Label* l) { return l->is_in_group("menu_row_label"); });
            at_most(static_cast<std::size_t>(rows), "Settings rows", 7);
        }
        else if (_screen == "results")
        {
            at_most(plain, "result card buttons", 3);
            at_most(controls_in("menu_ad_chip").size(), "result card ad chips", 1);
        }
        else if (_screen == "play")
        {
            // The heads-up groups are walked on their own, so controls elsewhere on the play
            // screen do not count. A button and the label on it make one item, because labels
            // inside a button are not added.
            std::size_t items = 0;
            for (Node* hud : shown_members(_tree, "menu_hud"))
            {
                Gathered g;
                walk(*hud, false, g);
                items += g.controls.size();
                items += static_cast<std::size_t>(std::count_if(g.labels.begin(), g.labels.end(),
                                                                [](const Label* l)
                                                                { return button_around(*l) == nullptr; }));
            }
            at_most(items, "HUD items, pause included", 4);
        }
        else if (_screen == "shop")
        {
            at_most(controls_in("menu_tab").size(), "shop tabs", 4);
            // Shelf items are looked up by group because they need not be controls. Cards scrolled
            // out of view count too.
            at_most(shown_members(_tree, "menu_shelf_item").size(), "shop shelf items", 4);
        }
    }

    // Rule 3: controls at least 48 dp square, inside the safe area, at least 8 dp apart.
    void size_line()
    {
        const Rect2 safe = grown(MenuCheck::SAFE, SIZE_SLACK_PX);
        for (Control* c : _seen.controls)
        {
            const Rect2 r = c->global_rect();
            // Half a pixel is forgiven here, on the safe area and on the distance, so layout
            // rounding does not fail a control that is meant to fit exactly.
            const float least = MenuCheck::CONTROL_PX - SIZE_SLACK_PX;
            if (r.size.x < least || r.size.y < least)
            {
                fail("line 3: " + name_of(*c) + " is " + std::to_string(static_cast<int>(r.size.x)) + "x" +
                     std::to_string(static_cast<int>(r.size.y)) + " px, under 48 dp (135 px)");
            }
            if (!holds(safe, r))
            {
                fail("line 3: " + name_of(*c) + " reaches the cutout or a gesture strip");
            }
        }
        for_pairs(
            [this](Control& a, Control& b)
            {
                const std::optional<float> apart = gap(a.global_rect(), b.global_rect());
                // An overlapping pair has no gap and is reported under rule 5 instead. Touching
                // controls have a gap of 0 and fail here.
                if (apart && *apart < MenuCheck::APART_PX - SIZE_SLACK_PX)
                {
                    fail("line 3: " + name_of(a) + " and " + name_of(b) + " are " + whole(*apart) +
                         " px apart, under 8 dp");
                }
            });
    }

    // Every pair of gathered controls in walk order of which neither holds the other.
    template <typename F> void for_pairs(F&& judge)
    {
        const std::vector<Control*>& all = _seen.controls;
        for (std::size_t i = 0; i < all.size(); ++i)
        {
            // Starting after `i` gives each pair once and never pairs a control with itself.
            for (std::size_t j = i + 1; j < all.size(); ++j)
            {
                // A control inside another shares its area by design, so such a pair is neither
                // too close nor overlapping.
                if (!all[i]->is_ancestor_of(all[j]) && !all[j]->is_ancestor_of(all[i]))
                {
                    judge(*all[i], *all[j]);
                }
            }
        }
    }

    // Rule 4: few words on buttons and rows, and words that fit their control and the screen.
    void words_line()
    {
        for (Control* c : _seen.controls)
        {
            auto* button = dynamic_cast<Button*>(c);
            if (button == nullptr || blank(button->text()))
            {
                continue;
            }
            if (word_count(button->text()) > BUTTON_WORDS)
            {
                fail("line 4: the button " + name_of(*button) + " has over 2 words");
            }
            const StyleBox normal = button->style("normal");
            // Everything that takes width inside the button. Words of 200 px, margins of 24 px on
            // both sides and an icon of 40 px need 288 px, so a button of 287 px still passes
            // within the 1 px slack and one of 286 px fails.
            const float needs = button->text_width() + normal.content_margin.left +
                                normal.content_margin.right + button->icon_size().x;
            if (needs > button->size().x + EDGE_SLACK_PX)
            {
                fail("line 4: the words on " + name_of(*button) + " are wider than it");
            }
        }
        const Rect2 screen = grown(CANVAS_RECT, EDGE_SLACK_PX);
        for (std::size_t i = 0; i < _seen.labels.size(); ++i)
        {
            Label* label = _seen.labels[i];
            if (label->is_in_group("menu_row_label") && word_count(label->text()) > ROW_WORDS)
            {
                fail("line 4: the row " + name_of(*label) + " has over 3 words");
            }
            const Rect2& box = _boxes[i];
            // Words on a button are held to the button, other words to the canvas. A label that
            // fails either test skips the cut-off test, so the same long text is not reported
            // twice.
            if (const BaseButton* around = button_around(*label))
            {
                if (!holds(grown(around->global_rect(), EDGE_SLACK_PX), box))
                {
                    fail("line 4: " + name_of(*label) + " is wider than its control");
                    continue;
                }
            }
            else if (!holds(screen, box))
            {
                fail("line 4: " + name_of(*label) + " runs off the screen");
                continue;
            }
            // An unwrapped label's box is as wide as its words.
            if (!label->autowrap() && box.size.x > label->size().x + EDGE_SLACK_PX)
            {
                fail("line 4: " + name_of(*label) + " is cut off");
            }
        }
    }

    // Rule 5: nothing overlaps.
    void overlap_line()
    {
        for_pairs(
            [this](Control& a, Control& b)
            {
                if (overlap_area(a.global_rect(), b.global_rect()) > OVERLAP_PX2)
                {
                    fail("line 5: " + name_of(a) + " and " + name_of(b) + " overlap");
                }
            });
        const std::vector<Label*>& labels = _seen.labels;
        for (std::size_t i = 0; i < labels.size(); ++i)
        {
            for (std::size_t j = i + 1; j < labels.size(); ++j)
            {
                // Compares where the words are, not the label rectangles. Two labels that share a
                // full-width row pass when one is aligned left, the other right, and their words
                // stay apart. Words are compared with other words and not with controls.
                if (overlap_area(_boxes[i], _boxes[j]) > OVERLAP_PX2)
                {
                    fail("line 5: the words " + name_of(*labels[i]) + " and " + name_of(*labels[j]) +
                         " overlap");
                }
            }
        }
    }

    // Rule 6: one sheet at a time, with the game's heads-up layers hidden under it.
    void sheet_line()
    {
        // Several sheets are reported here, but the remaining rules judge just the last one, which
        // check chose as the scope.
        if (_sheets.size() > 1)
        {
            fail("line 6: " + std::to_string(_sheets.size()) + " sheets are visible at once");
        }
        if (_sheets.empty() || _tree == nullptr)
        {
            return;
        }
        for (const char* group : MenuCheck::LAYERS)
        {
            for (Node* n : _tree->nodes_in_group(group))
            {
                const auto* layer = dynamic_cast<const CanvasLayer*>(n);
                // A layer's visibility is asked separately because drawable_shown is false for
                // anything that is not a CanvasItem.
                if (drawable_shown(*n) || (layer != nullptr && layer->is_visible()))
                {
                    fail("line 6: " + name_of(*n) + " (" + group + ") shows under a sheet");
                }
            }
        }
    }

    // Rule 7: a sheet's X alone in the top-right corner.
    void close_line()
    {
        if (_sheets.empty())
        {
            return;
        }
        const auto* sheet = dynamic_cast<const Sheet*>(&_scope);
        // A Sheet says through has_close whether it has an X. A node that is in the sheet group
        // without being a Sheet cannot say so and is expected to have one.
        const bool wants_x = sheet == nullptr || sheet->has_close;
        if (wants_x && _xs.empty())
        {
            fail("line 7: the sheet has no X");
        }
        // On a canvas of 1080 by 2340 this is x from 918 to 1080 and y from 0 to 234.
        const Rect2 corner{
            {MenuCheck::CANVAS.x * CORNER_X_SHARE, 0.0F},
            {MenuCheck::CANVAS.x * (1.0F - CORNER_X_SHARE), MenuCheck::CANVAS.y * CORNER_Y_SHARE}};
        for (Control* x : _xs)
        {
            if (!corner.has_point(x->global_rect().center()))
            {
                fail("line 7: " + name_of(*x) + " is not in the top-right corner");
            }
        }
        for (Control* c : _seen.controls)
        {
            // Stricter than the test on the X: the X needs its centre in the corner, while another
            // control fails as soon as any part of it reaches in.
            if (!c->is_in_group("menu_close") && overlap_area(c->global_rect(), corner) > 0.0F)
            {
                fail("line 7: " + name_of(*c) + " shares the X's corner");
            }
        }
    }

    // Rule 8: version text only on the More page; no build stamp on the start screen or in play.
    void version_line()
    {
        if (_screen != "more")
        {
            const auto judge = [this](Control& node, const std::string& words)
            {
                // Either sign is enough: the group catches version labels whose words the pattern
                // does not match, and the pattern catches version text that nobody put in the
                // group.
                if (node.is_in_group("menu_version") || is_version_text(words))
                {
                    fail("line 8: version text " + name_of(node) + " outside More");
                }
            };
            for (Label* label : _seen.labels)
            {
                judge(*label, label->text());
            }
            for (Control* c : _seen.controls)
            {
                const auto* button = dynamic_cast<const Button*>(c);
                // Controls that are not a Button have no text of their own to read. A label inside
                // one was already judged in the loop above.
                judge(*c, button != nullptr ? button->text() : std::string());
            }
        }
        if (_screen == "start" || _screen == "play")
        {
            // The stamp is looked up in the whole tree by its group, whatever its words. Each
            // shown stamp gives one line.
            const std::size_t stamps = shown_members(_tree, "menu_stamp").size();
            for (std::size_t i = 0; i < stamps; ++i)
            {
                fail("line 8: the build stamp shows on " + _screen);
            }
        }
    }

    void judge_type(Control& node, int size, glm::vec4 ink)
    {
        // Captions and version text have the lower floor of 14 sp; all other text must reach 16
        // sp.
        const bool small = node.is_in_group("menu_caption") || node.is_in_group("menu_version");
        const float least = small ? MenuCheck::CAPTION_PX : MenuCheck::BODY_PX;
        if (static_cast<float>(size) < least)
        {
            fail("line 9: " + name_of(node) + " is " + std::to_string(size) + " px, under " +
                 std::to_string(small ? CAPTION_SP : BODY_SP) + " sp");
        }
        // The search starts at the node itself, so a button's words are read against its own fill
        // before anything behind it.
        const std::optional<glm::vec4> back = backdrop(node);
        if (!back)
        {
            return; // over the 3D scene
        }
        const double ratio = contrast(ink, *back);
        // Larger text stays readable at less contrast. A ratio of 3.8 passes from LARGE_PX upward
        // and fails below it.
        const double limit = static_cast<float>(size) >= MenuCheck::LARGE_PX ? CONTRAST_LARGE : CONTRAST_BODY;
        if (ratio < limit)
        {
            fail("line 9: " + name_of(node) + " has contrast " + number(ratio, 1) + " to 1, under " +
                 number(limit, 1));
        }
    }

    // Rule 9: text at least 16 sp (small text 14 sp) with enough contrast.
    void type_line()
    {
        for (Label* label : _seen.labels)
        {
            judge_type(*label, label->font_size(), label->font_color());
        }
        for (Control* c : _seen.controls)
        {
            if (auto* button = dynamic_cast<Button*>(c); button != nullptr && !blank(button->text()))
            {
                // Covers the button's own text. Words in a label inside a button were judged with
                // the labels above, in that label's size and colour.
                judge_type(*button, button->font_size(), button->theme_color("font_color"));
            }
        }
    }

    // Rule 11, live: every list that takes touches scrolls from a drag that starts on a card or button.
    void list_line()
    {
        for (ScrollContainer* list : _seen.lists)
        {
            const std::optional<std::string> reason = reason_of(*list);
            // Three things excuse a list: DragScroll is attached, a reason with actual words is
            // stored on it, or nothing inside takes the touch away from it. A blank reason does
            // not count.
            if (list->has_meta(DragScroll::META_KEY) || (reason && !blank(*reason)) || !takes_touch(*list))
            {
                continue;
            }
            fail("line 11: the list " + name_of(*list) +
                 " does not scroll from a drag that starts on a card or button: " + MenuCheck::DRAG_FIX);
        }
    }

    // May be null, in which case sheet_line stops early and shown_members finds nothing. The node
    // pointers gathered below are borrowed, so a Judge must not be kept while the tree changes.
    SceneTree* _tree;
    std::string _screen;
    Node& _scope;
    std::vector<Node*> _sheets;
    Gathered _seen;
    std::vector<Rect2> _boxes; // each gathered label's text box, parallel to _seen.labels
    std::vector<Control*> _xs;
    MenuCheck::Lines _lines;
};

} // namespace

// [SECTION] Entry points

void MenuCheck::phone_canvas(SceneTree& tree) { tree.root()->set_content_scale(CANVAS); }

MenuCheck::Lines MenuCheck::check(Node& root, const std::string& screen)
{
    const Viewport* vp = root.viewport();
    // All limits are in canvas px, so on another canvas the measurements would mean nothing. The
    // comparison is exact, and the one line returned replaces all the rules. phone_canvas has to
    // be called before this.
    if (vp == nullptr || vp->visible_rect() != CANVAS_RECT)
    {
        return {"not on the phone canvas: call MenuCheck.phone_canvas(tree) first"};
    }
    const std::vector<Node*> sheets = shown_members(root.tree(), "menu_sheet");
    // With a sheet up, the last one shown is judged alone, and what lies under it is left to
    // sheet_line.
    Node& scope = sheets.empty() ? root : *sheets.back();
    std::string id = screen;
    if (id.empty())
    {
        const auto* sheet = dynamic_cast<const Sheet*>(&scope);
        // Without a given name a Sheet supplies its own `screen`, and everything else is judged as
        // play. The name selects the limits in primary_line, count_line and version_line.
        id = sheet != nullptr ? sheet->screen : "play";
    }
    Lines lines = Judge(root, id, scope, sheets).run();
    // The scan does not depend on the screen, so its lines are added to the first check that gets
    // past the canvas test and not to later ones. A test that expects them again must call
    // reset_class_state first.
    if (!_lists_read)
    {
        _lists_read = true;
        Lines scan = lists(scan_root);
        lines.insert(lines.end(), std::make_move_iterator(scan.begin()), std::make_move_iterator(scan.end()));
    }
    return lines;
}

MenuCheck::Lines MenuCheck::motion(const Durations& own)
{
    Durations all = {{"sheet up", Sheet::SLIDE_IN_S}, {"sheet down", Sheet::SLIDE_OUT_S}};
    all.insert(all.end(), own.begin(), own.end());
    Lines lines;
    for (const auto& [name, seconds] : all)
    {
        // Written as a negated range so that a time that is not a number fails too. A time of 0.25
        // s passes, and 0.45 s is reported as 450 ms.
        if (!(seconds >= SLIDE_LEAST_S && seconds <= SLIDE_MOST_S))
        {
            lines.push_back("line 10: " + name + " takes " + whole(seconds * MS_PER_S) +
                            " ms, not 200 to 400");
        }
    }
    return lines;
}

MenuCheck::Lines MenuCheck::flow(const std::string& name, int taps, int skips, double ms)
{
    // The limits are upper bounds, so fewer taps than the message names also pass. `skips` matters
    // to launch_to_play alone and `ms` to loss_to_play alone; the other flows ignore them.
    const std::string t = std::to_string(taps);
    if (name == "launch_to_play")
    {
        if (taps > 1 || skips > 1)
        {
            return {"line 10: launch to play took " + t + " taps and " + std::to_string(skips) +
                    " skips, not 1 tap and a skip"};
        }
    }
    else if (name == "result_to_next")
    {
        if (taps > 2)
        {
            return {"line 10: result to next level took " + t + " taps, not 2"};
        }
    }
    else if (name == "result_through_shop")
    {
        if (taps > 3)
        {
            return {"line 10: result to playing through the shop took " + t + " taps, not 3"};
        }
    }
    else if (name == "loss_to_play")
    {
        // The second is exclusive: 999 ms passes and 1000 ms fails, even with a single tap.
        if (taps > 1 || ms >= LOSS_TO_PLAY_MS)
        {
            return {"line 10: loss to playing took " + t + " taps and " + whole(ms) +
                    " ms, not 1 tap under a second"};
        }
    }
    else
    {
        // An unknown name is a failure, so a misspelt flow in a test cannot pass unnoticed.
        return {"line 10: no flow named " + name};
    }
    return {};
}

void MenuCheck::reset_class_state()
{
    // Makes the next check run the list scan again, from the default root in case a test had
    // pointed scan_root elsewhere.
    _lists_read = false;
    scan_root = PROJECT_ROOT;
}

} // namespace razebrook
