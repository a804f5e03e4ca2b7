// Control layout (anchors, offsets, minimum sizes, containers), hit rectangle, focus movement and theme
// lookup.
#include "engine/ui/control.h"

#include "engine/tree/viewport.h"
#include "engine/ui/theme.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace razebrook
{

// Lays controls out, moves focus and looks up theme values. layout_tree makes two passes; in each,
// layout_node goes from the top down, so a parent's size is settled before its children's anchors
// are applied to it. combined_minimum_size feeds both anchors and containers and caches its result
// under the pass number. The focus owner is kept by the viewport, which the focus methods ask or
// tell. The theme getters share look_up, which tries a control's overrides, then the themes up the
// tree, then the fallback theme.
Control::Control(std::string name) : CanvasItem(std::move(name))
{
    // Viewports route input to controls only once there are any.
    Viewport::enable_control_stage();
}

// [SECTION] Rectangle, anchors and offsets

namespace
{

// Within one layout pass a control's minimum size is asked for by every container above it; the pass
// number lets each control work it out once. Outside a pass (0) it is worked out on every call.
std::uint64_t g_layout_pass = 0;
// Only ever counts up, so a minimum cached in an earlier pass does not match a later one. Both
// numbers are plain globals, so layout must run on one thread at a time.
std::uint64_t g_pass_counter = 0;

} // namespace

glm::vec2 Control::combined_minimum_size() const
{
    if (g_layout_pass != 0 && _minimum_pass == g_layout_pass)
    {
        return _minimum_cache;
    }
    // Taken per axis: a custom minimum of (50, 0) and a content minimum of (30, 20) give (50, 20).
    const glm::vec2 m = glm::max(_custom_minimum, minimum_size());
    if (g_layout_pass != 0)
    {
        _minimum_cache = m;
        _minimum_pass = g_layout_pass;
    }
    return m;
}

// Anchors are fractions of this size. Only a direct parent that is a control counts; otherwise the
// viewport's visible area is used, and zero outside a viewport.
glm::vec2 Control::parent_area_size() const
{
    if (const auto* p = dynamic_cast<const Control*>(parent()))
    {
        return p->size();
    }
    if (const Viewport* vp = viewport())
    {
        return vp->visible_rect().size;
    }
    return glm::vec2(0.0F);
}

void Control::set_position(glm::vec2 position)
{
    // The offsets are solved backwards from apply_anchors so that the next layout gives the same
    // rectangle. With a parent 200 wide, both side anchors at 1, x 150 and width 40, they become
    // -50 and -10. The parent's present size is used, so a later resize moves the control by its
    // anchors.
    const glm::vec2 ps = parent_area_size();
    _offset[0] = position.x - _anchor[0] * ps.x;
    _offset[1] = position.y - _anchor[1] * ps.y;
    _offset[2] = position.x + _size.x - _anchor[2] * ps.x;
    _offset[3] = position.y + _size.y - _anchor[3] * ps.y;
    CanvasItem::set_position(position);
}

void Control::set_size(glm::vec2 size)
{
    const glm::vec2 ps = parent_area_size();
    // Only the right and bottom offsets change, which keeps the top left corner where it is.
    _offset[2] = position().x + size.x - _anchor[2] * ps.x;
    _offset[3] = position().y + size.y - _anchor[3] * ps.y;
    _size = size;
}

void Control::place(const Rect2& rect)
{
    // Calls the base version on purpose: the override would rewrite the offsets, and a layout
    // result would replace the settings it was worked out from.
    CanvasItem::set_position(rect.position);
    _size = rect.size;
}

void Control::set_anchors(float left, float top, float right, float bottom)
{
    _anchor[0] = left;
    _anchor[1] = top;
    _anchor[2] = right;
    _anchor[3] = bottom;
}

void Control::set_offsets(float left, float top, float right, float bottom)
{
    _offset[0] = left;
    _offset[1] = top;
    _offset[2] = right;
    _offset[3] = bottom;
}

void Control::set_anchors_preset(Preset preset, bool keep_size)
{
    // Without keep_size the rectangle starts with no size of its own, and apply_anchors grows it
    // to the minimum or stretches it between the anchors.
    const glm::vec2 s = keep_size ? _size : glm::vec2(0.0F);
    switch (preset)
    {
    case Preset::TOP_LEFT:
        set_anchors(0, 0, 0, 0);
        set_offsets(0, 0, s.x, s.y);
        break;
    case Preset::TOP_RIGHT:
        set_anchors(1, 0, 1, 0);
        set_offsets(-s.x, 0, 0, s.y);
        // Growing to the left keeps the right edge on the parent's edge when the minimum width
        // exceeds the kept one.
        _grow_h = GrowDirection::BEGIN;
        break;
    case Preset::BOTTOM_LEFT:
        set_anchors(0, 1, 0, 1);
        set_offsets(0, -s.y, s.x, 0);
        _grow_v = GrowDirection::BEGIN;
        break;
    case Preset::BOTTOM_RIGHT:
        set_anchors(1, 1, 1, 1);
        set_offsets(-s.x, -s.y, 0, 0);
        _grow_h = GrowDirection::BEGIN;
        _grow_v = GrowDirection::BEGIN;
        break;
    case Preset::CENTER:
        set_anchors(0.5F, 0.5F, 0.5F, 0.5F);
        set_offsets(-s.x * 0.5F, -s.y * 0.5F, s.x * 0.5F, s.y * 0.5F);
        // Growing both ways by half keeps the control centred whatever its minimum size.
        _grow_h = GrowDirection::BOTH;
        _grow_v = GrowDirection::BOTH;
        break;
    case Preset::TOP_WIDE:
        set_anchors(0, 0, 1, 0);
        set_offsets(0, 0, 0, s.y);
        break;
    case Preset::BOTTOM_WIDE:
        set_anchors(0, 1, 1, 1);
        set_offsets(0, -s.y, 0, 0);
        _grow_v = GrowDirection::BEGIN;
        break;
    case Preset::FULL_RECT:
        set_anchors(0, 0, 1, 1);
        set_offsets(0, 0, 0, 0);
        break;
    }
}

namespace
{

// Grows [lo, hi] to at least `least` in the direction asked.
void grow(float& lo, float& hi, float least, Control::GrowDirection direction)
{
    // A range from 100 to 100 that needs 40 becomes 60 to 100 with BEGIN, 100 to 140 with END and
    // 80 to 120 with BOTH. A range that is already long enough is left alone, never shortened.
    const float lack = least - (hi - lo);
    if (lack <= 0.0F)
    {
        return;
    }
    switch (direction)
    {
    case Control::GrowDirection::BEGIN:
        lo -= lack;
        break;
    case Control::GrowDirection::END:
        hi += lack;
        break;
    case Control::GrowDirection::BOTH:
        lo -= lack * 0.5F;
        hi += lack * 0.5F;
        break;
    }
}

} // namespace

void Control::apply_anchors(glm::vec2 ps)
{
    // Each edge is a fraction of the parent plus a fixed offset: anchors 0 and 1 with offsets 10
    // and -10 in a parent 200 wide span 10 to 190.
    float l = _anchor[0] * ps.x + _offset[0];
    float t = _anchor[1] * ps.y + _offset[1];
    float r = _anchor[2] * ps.x + _offset[2];
    float b = _anchor[3] * ps.y + _offset[3];
    const glm::vec2 least = combined_minimum_size();
    grow(l, r, least.x, _grow_h);
    grow(t, b, least.y, _grow_v);
    place(Rect2{{l, t}, {r - l, b - t}});
}

// Places a child in the slot its container chose, each axis by its own size flags. The child's
// offsets stay untouched, since place does not write them.
void Control::fit_child_in_rect(Control& child, const Rect2& area)
{
    const glm::vec2 least = child.combined_minimum_size();
    Rect2 r = area;
    const auto fit = [](float& pos, float& len, float min_len, unsigned flags)
    {
        // Fill wins over the shrink flags when both are set.
        if ((flags & SIZE_FILL) != 0U)
        {
            return;
        }
        const float room = len;
        // A child with minimum 40 in a slot of 100 moves 30 in when centred and 60 when at the
        // end; with no flag it stays at the start.
        len = std::min(min_len, room);
        if ((flags & SIZE_SHRINK_CENTER) != 0U)
        {
            pos += std::floor((room - len) * 0.5F);
        }
        else if ((flags & SIZE_SHRINK_END) != 0U)
        {
            pos += room - len;
        }
    };
    fit(r.position.x, r.size.x, least.x, child.h_size_flags());
    fit(r.position.y, r.size.y, least.y, child.v_size_flags());
    // A minimum larger than the slot still holds: the child then sticks out to the right or
    // bottom.
    r.size = glm::max(r.size, least);
    child.place(r);
}

void Control::layout_node(Node& node)
{
    auto* self = dynamic_cast<Control*>(&node);
    if (self != nullptr)
    {
        // Must come before the loop, which goes on into the children and needs their sizes from
        // here when this is a container.
        self->layout_children();
    }
    for (std::size_t i = 0; i < node.child_count(); ++i)
    {
        Node* c = node.child(i);
        if (dynamic_cast<Viewport*>(c) != nullptr)
        {
            continue;
        }
        // A container has just placed its children, and applying their anchors here would undo
        // that.
        if (auto* control = dynamic_cast<Control*>(c);
            control != nullptr && !(self != nullptr && self->is_container()))
        {
            control->apply_anchors(control->parent_area_size());
        }
        layout_node(*c);
    }
}

void Control::layout_tree(Node& root)
{
    // Twice: text that wraps needs its width before its height is known.
    const std::uint64_t outer = g_layout_pass;
    for (int pass = 0; pass < 2; ++pass)
    {
        // A new number for each pass drops the cached minimums, so the second pass measures again
        // with the widths the first one set.
        g_layout_pass = ++g_pass_counter;
        // layout_node anchors only children, so a root without a control above it is anchored
        // here. A root under another control keeps the rectangle it already has.
        if (auto* top = dynamic_cast<Control*>(&root);
            top != nullptr && dynamic_cast<Control*>(top->parent()) == nullptr)
        {
            top->apply_anchors(top->parent_area_size());
        }
        layout_node(root);
    }
    // Put back rather than cleared, so a call made during another layout returns to that layout's
    // cache; after the outermost call it is 0 and caching is off.
    g_layout_pass = outer;
}

// [SECTION] Pointer and focus

bool Control::has_point(glm::vec2 local) const { return Rect2{glm::vec2(0.0F), _size}.has_point(local); }

bool Control::is_hovered() const
{
    const Viewport* vp = viewport();
    return vp != nullptr && vp->hovered_control() == this;
}

void Control::grab_focus()
{
    Viewport* vp = viewport();
    if (vp == nullptr || !_focusable)
    {
        return;
    }
    vp->set_focus_owner(this);
}

void Control::release_focus()
{
    Viewport* vp = viewport();
    // Only the present owner gives focus up, so this cannot take it from another control.
    if (vp != nullptr && vp->focus_owner() == this)
    {
        vp->set_focus_owner(nullptr);
    }
}

bool Control::has_focus() const
{
    const Viewport* vp = viewport();
    return vp != nullptr && vp->focus_owner() == this;
}

std::vector<Control*> Control::focus_chain(Node& root)
{
    std::vector<Control*> chain;
    root.walk(
        [&chain, &root](Node& n)
        {
            if (&n != &root && dynamic_cast<Viewport*>(&n) != nullptr)
            {
                return true;
            }
            // The order in which the walk meets the controls is the order FOCUS_NEXT and
            // FOCUS_PREV step through.
            if (auto* c = dynamic_cast<Control*>(&n);
                c != nullptr && c->is_focusable() && c->is_visible_in_tree() && c->can_process())
            {
                chain.push_back(c);
            }
            return true;
        });
    return chain;
}

Control* Control::focus_neighbor(Action move)
{
    Viewport* vp = viewport();
    if (vp == nullptr)
    {
        return nullptr;
    }
    std::vector<Control*> chain = focus_chain(*vp);
    if (chain.empty())
    {
        return nullptr;
    }
    if (move == Action::FOCUS_NEXT || move == Action::FOCUS_PREV)
    {
        const auto it = std::find(chain.begin(), chain.end(), this);
        // A control outside the chain, such as a hidden one, enters it at the first control going
        // forward and at the last going back.
        if (it == chain.end())
        {
            return move == Action::FOCUS_NEXT ? chain.front() : chain.back();
        }
        const auto at = static_cast<std::size_t>(it - chain.begin());
        const std::size_t n = chain.size();
        // Adding n before taking 1 away keeps the unsigned index from wrapping below 0: from 0
        // among 5 controls, back gives 4 % 5 = 4. A lone control gets itself.
        return chain[move == Action::FOCUS_NEXT ? (at + 1) % n : (at + n - 1) % n];
    }
    // The nearest control whose centre lies ahead in the direction, distance along the direction weighted
    // lighter than the sideways distance so that a control straight ahead wins over a nearer diagonal one.
    glm::vec2 dir(0.0F);
    switch (move)
    {
    case Action::UP:
        dir = {0.0F, -1.0F};
        break;
    case Action::DOWN:
        dir = {0.0F, 1.0F};
        break;
    case Action::LEFT:
        dir = {-1.0F, 0.0F};
        break;
    case Action::RIGHT:
        dir = {1.0F, 0.0F};
        break;
    default:
        return nullptr;
    }
    const Rect2 from = global_rect();
    Control* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (Control* c : chain)
    {
        if (c == this)
        {
            continue;
        }
        const Rect2 to = c->global_rect();
        // Ahead: its near edge lies beyond this control's centre in the direction.
        const glm::vec2 d = to.center() - from.center();
        const float along = glm::dot(d, dir);
        // The distance runs from centre to centre, and anything up to half a pixel ahead counts as
        // level and is passed over.
        if (along <= 0.5F)
        {
            continue;
        }
        const float across = std::abs(dir.x != 0.0F ? d.y : d.x);
        // A control 100 straight ahead scores 100 and beats one 40 ahead and 40 aside, which
        // scores 120.
        const float score = along + 2.0F * across;
        // The strict comparison lets the earlier control in the chain win a tie.
        if (score < best_score)
        {
            best_score = score;
            best = c;
        }
    }
    return best;
}

// [SECTION] Theme lookup

namespace
{

// Returns the first value found. Ancestors' themes are asked for the type of the control that
// started the search, so a theme set on a panel can style the buttons inside it. Nodes that are
// not controls are stepped over without ending the climb.
template <typename T, typename Own, typename Get>
std::optional<T> look_up(const Control& c, const Own& own, const std::string& name, const Get& get)
{
    if (const auto it = own.find(name); it != own.end())
    {
        return it->second;
    }
    const std::string type = c.theme_type();
    for (const Node* n = &c; n != nullptr; n = n->parent())
    {
        if (const auto* ctl = dynamic_cast<const Control*>(n); ctl != nullptr && ctl->theme())
        {
            if (auto v = get(*ctl->theme(), type, name))
            {
                return v;
            }
        }
    }
    return get(Theme::fallback(), type, name);
}

} // namespace

glm::vec4 Control::theme_color(const std::string& name) const
{
    return look_up<glm::vec4>(*this, _color_overrides, name,
                              [](const Theme& t, const std::string& type, const std::string& n)
                              { return t.color(type, n); })
        .value_or(glm::vec4(1.0F));
}

float Control::theme_constant(const std::string& name) const
{
    return look_up<float>(*this, _constant_overrides, name,
                          [](const Theme& t, const std::string& type, const std::string& n)
                          { return t.constant(type, n); })
        .value_or(0.0F);
}

int Control::theme_font_size(const std::string& name) const
{
    const auto found =
        look_up<int>(*this, _font_size_overrides, name,
                     [](const Theme& t, const std::string& type, const std::string& n) -> std::optional<int>
                     {
                         if (auto v = t.font_size(type, n))
                         {
                             return v;
                         }
                         // Being part of the per-theme step, a nearer theme's default size is
                         // tried before a specific entry in a theme further up.
                         return t.default_font_size();
                     });
    return found.value_or(Theme::FALLBACK_FONT_SIZE_PX);
}

std::shared_ptr<const Font> Control::theme_font(const std::string& name) const
{
    const auto found = look_up<std::shared_ptr<const Font>>(
        *this, _font_overrides, name,
        [](const Theme& t, const std::string& type,
           const std::string& n) -> std::optional<std::shared_ptr<const Font>>
        {
            if (auto f = t.font(type, n))
            {
                return f;
            }
            if (t.default_font())
            {
                return t.default_font();
            }
            // An optional holding a null pointer would count as found and end the search, so a
            // miss has to be nullopt.
            return std::nullopt;
        });
    return found.value_or(nullptr);
}

StyleBox Control::theme_style(const std::string& name) const
{
    // Returned by value, so a caller may keep the style; a name found nowhere gives the empty
    // style.
    return look_up<StyleBox>(*this, _style_overrides, name,
                             [](const Theme& t, const std::string& type, const std::string& n)
                             { return t.style(type, n); })
        .value_or(StyleBox::empty());
}

std::shared_ptr<const Texture> Control::theme_icon(const std::string& name) const
{
    const auto found = look_up<std::shared_ptr<const Texture>>(
        *this, _icon_overrides, name,
        [](const Theme& t, const std::string& type,
           const std::string& n) -> std::optional<std::shared_ptr<const Texture>>
        {
            if (auto i = t.icon(type, n))
            {
                return i;
            }
            return std::nullopt;
        });
    // Null means that no theme has the icon, which CheckButton takes as the sign to draw its own
    // track and knob.
    return found.value_or(nullptr);
}

} // namespace razebrook
