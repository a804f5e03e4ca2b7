// The sheet stack, a sheet's build, its slides in and out, back handling and focus.
#include "menu_kit/sheet.h"

#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/canvas_layer.h"
#include "menu_kit/build_notes.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace razebrook
{

namespace
{

// Keeps the open sheets in one shared stack and shows the top one, hiding the sheet below it or,
// under the first sheet, the heads-up layers. Opening puts a sheet on the stack, waits some frames
// for its layout and slides the panel up; closing takes it off the stack first, slides it down,
// then emits `closed`, runs the waiting callbacks and uncovers what lies beneath. When sheets are
// instant or outside the tree, both skip the slide and end within the call. Listeners and
// callbacks may open, close or free sheets, so the stack holds handles and several steps look at
// them again after an emit.
constexpr std::int64_t NO_BACK_YET_MS = -100000;

// Shared by all sheets. The handles own nothing: a node freed elsewhere reads as null and is
// skipped or pruned.
struct SheetState
{
    std::vector<NodeHandle<Sheet>> stack; // bottom first
    std::vector<NodeHandle<Node>> hidden; // layer nodes the kit hid, to be shown again
    // Even at tick 0 the last back step then lies 100000 ms in the past.
    std::int64_t last_back_ms = NO_BACK_YET_MS;
    bool instant = false;
    bool notes_attached = false;
};

SheetState& state()
{
    static SheetState instance;
    return instance;
}

// Drops sheets that are freed, queued for deletion, or both outside the tree and without a parent.
// A sheet whose parent is merely out of the tree stays. top() and stack() prune first, so they do
// not hand out null entries.
void prune()
{
    std::erase_if(state().stack,
                  [](const NodeHandle<Sheet>& h)
                  {
                      const Sheet* s = h.get();
                      return s == nullptr || s->is_queued_for_deletion() ||
                             (!s->is_inside_tree() && s->parent() == nullptr);
                  });
}

void remove_from_stack(const Sheet* sheet)
{
    std::erase_if(state().stack, [sheet](const NodeHandle<Sheet>& h) { return h.get() == sheet; });
}

// Canvas items and canvas layers each have their own visibility, so both are tried;
// `has_visibility` turns false for a node that is neither.
bool shown(const Node& node, bool* has_visibility)
{
    if (const auto* item = dynamic_cast<const CanvasItem*>(&node))
    {
        *has_visibility = true;
        return item->is_visible();
    }
    if (const auto* layer = dynamic_cast<const CanvasLayer*>(&node))
    {
        *has_visibility = true;
        return layer->is_visible();
    }
    *has_visibility = false;
    return false;
}

void set_shown(Node& node, bool visible)
{
    if (auto* item = dynamic_cast<CanvasItem*>(&node))
    {
        item->set_visible(visible);
    }
    else if (auto* layer = dynamic_cast<CanvasLayer*>(&node))
    {
        layer->set_visible(visible);
    }
}

void hide_layers(SceneTree& tree)
{
    for (const char* group : Sheet::LAYERS)
    {
        for (Node* member : tree.nodes_in_group(group))
        {
            bool has_visibility = false;
            // Only what is showing now is hidden and noted, so a layer the game had hidden itself
            // stays hidden afterwards. A node in two of the groups is noted once, as the second
            // pass finds it hidden already.
            if (shown(*member, &has_visibility) && has_visibility)
            {
                set_shown(*member, false);
                state().hidden.emplace_back(member);
            }
        }
    }
}

void show_layers()
{
    std::vector<NodeHandle<Node>> hidden;
    // The shared list is emptied before anything is shown, so each layer is brought back once and
    // layers hidden meanwhile go into a fresh list.
    hidden.swap(state().hidden);
    for (const auto& h : hidden)
    {
        if (Node* n = h.get())
        {
            set_shown(*n, true);
        }
    }
}

glm::vec4 with_alpha(float alpha) { return glm::vec4(1.0F, 1.0F, 1.0F, alpha); }

} // namespace

// [SECTION] The class-wide stack

Sheet* Sheet::top()
{
    prune();
    return state().stack.empty() ? nullptr : state().stack.back().get();
}

std::vector<Sheet*> Sheet::stack()
{
    prune();
    std::vector<Sheet*> sheets;
    for (const auto& h : state().stack)
    {
        sheets.push_back(h.get());
    }
    return sheets;
}

// The back press that closed the last sheet still belongs to the kit for the debounce time, so a
// game asking here does not act on the same press.
bool Sheet::owns_back() { return any_open() || Os::ticks_msec() - state().last_back_ms < BACK_DEBOUNCE_MS; }

void Sheet::close_all()
{
    const std::vector<Sheet*> open_now = stack();
    // Handles rather than pointers, because a callback of one sheet may free another before its
    // turn.
    std::vector<NodeHandle<Sheet>> sheets(open_now.begin(), open_now.end());
    // Emptied before the first close, so no finish_close uncovers a sheet that is about to close
    // as well.
    state().stack.clear();
    for (const auto& h : sheets)
    {
        if (Sheet* s = h.get())
        {
            s->_closing = true;
            s->cut_open_short();
            s->finish_close();
        }
    }
    // A listener may have opened a new sheet during the closes; then the layers have to stay
    // hidden beneath it.
    if (top() == nullptr)
    {
        show_layers();
    }
}

void Sheet::set_instant(bool instant) { state().instant = instant; }

bool Sheet::instant() { return state().instant; }

// Only forgets: open sheets are not closed and hidden layers are not shown again.
void Sheet::reset_class_state()
{
    state() = SheetState{};
    BuildNotes::reset_class_state();
}

// [SECTION] Building

Sheet::Sheet() : Control("Sheet")
{
    set_anchors_preset(Preset::FULL_RECT);
    set_mouse_filter(MouseFilter::STOP);
    // Input, buttons and slides all run under a pause.
    set_process_mode(ProcessMode::ALWAYS);
}

Sheet::~Sheet() = default;

void Sheet::build()
{
    // Set first, so a call of body() from inside build_content returns the column instead of
    // building a second time.
    _built = true;
    if (!look)
    {
        look = std::make_shared<MenuTheme>();
    }
    add_to_group("menu_sheet");
    // Repeats the constructor's settings, so changes made to them before the build do not last.
    set_process_mode(ProcessMode::ALWAYS);
    set_anchors_preset(Preset::FULL_RECT);
    // Takes every pointer event that no control inside takes: nothing under an open sheet can be touched.
    set_mouse_filter(MouseFilter::STOP);

    _scrim = add_child(std::make_unique<ColorRect>("Scrim", look->scrim));
    _scrim->set_anchors_preset(Preset::FULL_RECT);
    // Lets touches on the dimmed area through to the sheet itself, which stops them and can react
    // to them.
    _scrim->set_mouse_filter(MouseFilter::IGNORE);

    _panel = add_child(std::make_unique<PanelContainer>("Panel"));
    _panel->add_theme_style_override("panel", look->sheet_style());
    if (tall)
    {
        _panel->set_anchors(0.0F, 0.0F, 1.0F, 1.0F);
        _panel->set_offsets(0.0F, MenuTheme::TOP_PX, 0.0F, 0.0F);
    }
    else
    {
        // Anchored to the bottom edge with no height of its own; the panel grows upward as far as
        // its content needs.
        _panel->set_anchors(0.0F, 1.0F, 1.0F, 1.0F);
        _panel->set_offsets(0.0F, 0.0F, 0.0F, 0.0F);
        _panel->set_grow_vertical(GrowDirection::BEGIN);
    }
    // The resting offsets, kept so that set_slide can always measure from them and not from a
    // panel already moved.
    _panel_top_offset = _panel->offset(Side::TOP);
    _panel_bottom_offset = _panel->offset(Side::BOTTOM);

    _body = _panel->add_child(std::make_unique<VBoxContainer>("Body"));
    _body->set_separation(GROUP_GAP_PX);

    if (!title_words.empty())
    {
        auto* title = _body->add_child(look->label(title_words, MenuTheme::TITLE_PX, look->text));
        title->set_name("Title");
        title->add_to_group("menu_title");
        title->set_clip_text(true);
        title->set_h_size_flags(SIZE_FILL);
        if (tall)
        {
            title->set_custom_minimum_size({0.0F, MenuTheme::CONTROL_PX});
        }
    }
    if (has_close)
    {
        // A child of the sheet and not of the panel, so it stays at the top right corner while the
        // panel slides.
        _close = add_child(look->close_button());
        _close->set_anchors(1.0F, 0.0F, 1.0F, 0.0F);
        const float top_px = MenuTheme::TOP_PX + CLOSE_DROP_PX;
        _close->set_offsets(-CLOSE_RIGHT_INSET_PX - MenuTheme::CONTROL_PX, top_px, -CLOSE_RIGHT_INSET_PX,
                            top_px + MenuTheme::CONTROL_PX);
        keep(_close->pressed.connect([this] { back(); }));
    }
    build_content(*_body);
}

VBoxContainer* Sheet::body()
{
    if (!_built)
    {
        build();
    }
    return _body;
}

void Sheet::on_enter_tree()
{
    if (!_built)
    {
        build();
    }
    // The frame counter goes over the running tree once, when the kit is first used.
    if (!state().notes_attached)
    {
        state().notes_attached = true;
        BuildNotes::attach(tree());
    }
}

// [SECTION] Opening

Sheet* Sheet::open(std::unique_ptr<Sheet> sheet, Node& parent, Done done)
{
    if (!sheet)
    {
        Log::error("Sheet::open was given no sheet: nothing opens.");
        return nullptr;
    }
    Sheet* placed = parent.add_child(std::move(sheet));
    placed->open(std::move(done));
    return placed;
}

Sheet* Sheet::open_over(std::unique_ptr<Sheet> sheet, Done done)
{
    if (!sheet)
    {
        Log::error("Sheet::open_over was given no sheet: nothing opens.");
        return nullptr;
    }
    if (parent() == nullptr)
    {
        Log::error("A sheet with no parent cannot open another over itself: nothing opens.");
        return nullptr;
    }
    // Built first so that `look` exists to be shared, since the build makes a default one when
    // none was given.
    if (!_built)
    {
        build();
    }
    if (!sheet->look)
    {
        // Must come before the new sheet is placed, as entering the tree builds it with whatever
        // look it has then.
        sheet->look = look;
    }
    // Placed beside this sheet and not inside it: opening hides this one, which would hide a child
    // along with it.
    return open(std::move(sheet), *parent(), std::move(done));
}

void Sheet::open(Done done)
{
    if (!_built)
    {
        build();
    }
    // Also revives a sheet that is still sliding out; slide_in then kills that slide, so its
    // finish_close does not run.
    _closing = false;
    Sheet* under = top();
    if (under == nullptr)
    {
        // Only the first sheet hides the layers. When this sheet is already on top, neither branch
        // runs, as all beneath it is hidden already.
        if (SceneTree* t = tree())
        {
            hide_layers(*t);
        }
    }
    else if (under != this)
    {
        under->set_visible(false);
    }
    // Removed before it is added, so a sheet stands on the stack once; reopening one from lower
    // down moves it to the top.
    remove_from_stack(this);
    state().stack.emplace_back(this);
    set_visible(true);
    // An earlier open still sliding is over now.
    end_open();
    _open_done = std::move(done);
    NodeHandle<Sheet> self(this);
    opened.emit();
    // A listener may have freed or closed the sheet already: then there is nothing to slide.
    if (self && !_closing)
    {
        slide_in(under != nullptr && under != this);
    }
}

void Sheet::slide_in(bool replacing)
{
    kill_tween();
    _wait_frames = -1;
    _scrim->set_modulate(with_alpha(1.0F));
    // Nothing can slide here, so the panel goes straight to rest and the open callback runs before
    // open() returns.
    if (instant() || !is_inside_tree())
    {
        set_slide(0.0F);
        _panel->set_modulate(with_alpha(1.0F));
        end_open();
        return;
    }
    // Hidden until its size and resting place are laid out.
    _panel->set_modulate(with_alpha(0.0F));
    set_slide(0.0F);
    _replacing = replacing;
    _wait_frames = LAYOUT_WAIT_FRAMES;
}

void Sheet::process(double /*dt*/)
{
    // Counting from 2, the slide would start on the second call. At -1 nothing is waiting, so it
    // starts once per open.
    if (_wait_frames > 0 && --_wait_frames == 0)
    {
        _wait_frames = -1;
        start_slide_in();
    }
}

void Sheet::start_slide_in()
{
    if (!is_inside_tree() || _closing)
    {
        end_open(); // cut short: the panel stays transparent
        return;
    }
    // Laid out now, because the resting place and the height read next must match the current
    // content.
    Control::layout_tree(*viewport());
    const float rest = _panel->position().y;
    const float below = size().y;
    // With a rest of 900 in a sheet 2400 high, the slide starts at 1500, which puts the panel's
    // top at the bottom edge, and runs down to 0.
    set_slide(below - rest);
    _panel->set_modulate(with_alpha(1.0F));
    // A sheet that replaces another keeps its scrim at full strength, since the one beneath
    // vanished at once and a fade would flash the game through.
    if (!_replacing)
    {
        _scrim->set_modulate(with_alpha(0.0F));
    }
    const double scrim_from = _scrim->modulate().a;
    _tween = tree()->create_tween(this);
    _tween
        ->tween_value(below, rest, SLIDE_IN_S, Tween::Ease::OUT_CUBIC,
                      [this, rest](double top_px) { set_slide(static_cast<float>(top_px) - rest); })
        .parallel()
        .tween_value(scrim_from, 1.0, SLIDE_IN_S, Tween::Ease::OUT_CUBIC,
                     [this](double a) { _scrim->set_modulate(with_alpha(static_cast<float>(a))); })
        .tween_callback([this] { end_open(); });
}

void Sheet::end_open()
{
    if (_open_done)
    {
        // Moved out and cleared before the call, so of the slide's end, a cut, a reopen or leaving
        // the tree, whichever comes first uses the callback up.
        Done done = std::move(_open_done);
        _open_done = nullptr;
        done();
    }
}

void Sheet::on_exit_tree()
{
    if (_wait_frames > 0)
    {
        // Left the tree during the wait: the open is over, with the panel still transparent.
        _wait_frames = -1;
        // Deferred, so the callback does not run in the middle of the tree's own change.
        tree()->call_deferred(this, [this] { end_open(); });
    }
}

// Moves the panel `px` below its rest. Both edges shift alike, so its height stays the same.
void Sheet::set_slide(float px)
{
    _slide_px = px;
    _panel->set_offset(Side::TOP, _panel_top_offset + px);
    _panel->set_offset(Side::BOTTOM, _panel_bottom_offset + px);
}

void Sheet::kill_tween()
{
    if (_tween)
    {
        _tween->kill();
        _tween.reset();
    }
}

// Leaves no slide and no wait running. A killed tween does not reach its own callback, so the open
// is ended here.
void Sheet::cut_open_short()
{
    kill_tween();
    _wait_frames = -1;
    end_open();
}

// [SECTION] Closing

// After a close ends: the sheet now on top shows again, or with none left the heads-up layers come back. Read
// from the stack as it is now, so a late slide-out never shows what a newer sheet hid.
void Sheet::uncover()
{
    if (Sheet* t = top())
    {
        t->set_visible(true);
        t->_closing = false;
        return;
    }
    show_layers();
}

void Sheet::close(Done done)
{
    // A close already under way only takes on the extra callback; `closed` still goes out once.
    if (_closing)
    {
        if (done)
        {
            _close_done.push_back(std::move(done));
        }
        return;
    }
    // A sheet that was never placed has nothing to close: the callback runs, but `closed` is not
    // emitted.
    if (!is_inside_tree() && parent() == nullptr)
    {
        if (done)
        {
            done();
        }
        return;
    }
    // Set before the open is cut short, so an open callback that calls close() just joins the
    // queue above.
    _closing = true;
    if (done)
    {
        _close_done.push_back(std::move(done));
    }
    remove_from_stack(this);
    cut_open_short();
    if (instant() || !is_inside_tree() || !_built)
    {
        finish_close();
        return;
    }
    Control::layout_tree(*viewport());
    const float top_now = _panel->position().y;
    // The open may have been cut halfway. With the top at 1400 and a slide of 500, the rest is
    // 900, and the panel goes on down from 1400 without a jump.
    const float rest = top_now - _slide_px;
    const float below = size().y;
    _tween = tree()->create_tween(this);
    _tween->tween_value(top_now, below, SLIDE_OUT_S, Tween::Ease::IN_CUBIC,
                        [this, rest](double top_px) { set_slide(static_cast<float>(top_px) - rest); });
    // A sheet that uncovers another keeps its scrim until it is gone.
    if (state().stack.empty())
    {
        const double scrim_from = _scrim->modulate().a;
        _tween->parallel().tween_value(scrim_from, 0.0, SLIDE_OUT_S, Tween::Ease::IN_CUBIC,
                                       [this](double a)
                                       { _scrim->set_modulate(with_alpha(static_cast<float>(a))); });
    }
    _tween->tween_callback([this] { finish_close(); });
}

void Sheet::finish_close()
{
    _closing = true;
    _tween.reset();
    set_visible(false);
    NodeHandle<Sheet> self(this);
    closed.emit();
    std::vector<Done> waiting;
    if (self)
    {
        // Taken out before they run, so a callback that calls close() cannot change the list being
        // walked. If a `closed` listener freed the sheet, its waiting callbacks went with it.
        waiting.swap(_close_done);
    }
    for (Done& done : waiting)
    {
        done();
    }
    if (Sheet* s = self.get();
        s != nullptr && s->free_on_close && (s->is_inside_tree() || s->parent() != nullptr))
    {
        s->queue_free();
    }
    // Comes after the listeners and callbacks, so a sheet that one of them opened is already on
    // top and the layers stay hidden.
    uncover();
}

// The close button, the cancel action and the back request all end here; a sheet with its own
// answer to them overrides it.
void Sheet::back() { close(); }

void Sheet::answer(Signal<>& signal)
{
    if (_closing)
    {
        return;
    }
    NodeHandle<Sheet> self(this);
    signal.emit();
    // The listener may have freed the sheet or closed it already.
    if (self && !_closing)
    {
        close();
    }
}

void Sheet::open_from(Signal<>& pressed, const Factory& factory)
{
    if (_closing)
    {
        return;
    }
    NodeHandle<Sheet> self(this);
    pressed.emit();
    // Checked in this order, as `factory` may be a member of the sheet and must not be read once
    // that is gone. Without a factory only the signal goes out.
    if (!self || _closing || !factory)
    {
        return;
    }
    if (std::unique_ptr<Sheet> sheet = factory())
    {
        open_over(std::move(sheet));
    }
}

// [SECTION] Back and focus

void Sheet::back_step()
{
    // While another sheet slides out above, this one is top but still hidden, so a back press does
    // nothing until it is uncovered.
    if (!is_top() || _closing || !is_inside_tree() || !is_visible_in_tree())
    {
        return;
    }
    const std::int64_t now = Os::ticks_msec();
    if (now - state().last_back_ms < BACK_DEBOUNCE_MS)
    {
        return; // the same press delivered again (or a second one too soon): one layer only
    }
    // Noted before back(), so a second delivery of the press is dropped and owns_back() holds even
    // after the last sheet closes.
    state().last_back_ms = now;
    back();
}

void Sheet::on_notification(Notification what)
{
    if (what == Notification::BACK_REQUEST)
    {
        back_step();
    }
}

bool Sheet::control_inside_has_focus() const
{
    const Viewport* vp = viewport();
    const Control* focus = vp != nullptr ? vp->focus_owner() : nullptr;
    return focus != nullptr && is_ancestor_of(focus);
}

void Sheet::unhandled_input(InputEvent& event)
{
    if (event.kind != InputKind::KEY || !event.pressed || !is_top() || !is_visible_in_tree())
    {
        return;
    }
    if (event.is_action_pressed(Action::CANCEL))
    {
        // A held key's repeats are swallowed too, so they reach nothing else, but only the first
        // press steps back.
        event.handled = true;
        if (!event.echo)
        {
            back_step();
        }
        return;
    }
    // Once something inside has focus, the key is left unhandled here; this path only brings focus
    // in.
    if (control_inside_has_focus())
    {
        return;
    }
    for (const Action a :
         {Action::UP, Action::DOWN, Action::LEFT, Action::RIGHT, Action::FOCUS_NEXT, Action::FOCUS_PREV})
    {
        if (event.is_action_pressed(a))
        {
            event.handled = true;
            focus_first();
            return;
        }
    }
}

void Sheet::input_hook(InputEvent& event)
{
    // A phone shows no focus ring: every release on the top sheet drops focus once the frame is over (the
    // release still completes the press of the button under it).
    if (event.is_release() && is_top() && tree() != nullptr)
    {
        tree()->call_deferred(this,
                              [this]
                              {
                                  // Looked up when the deferred call runs, as the sheet may have
                                  // left the tree by then.
                                  if (Viewport* vp = viewport();
                                      vp != nullptr && vp->focus_owner() != nullptr)
                                  {
                                      vp->set_focus_owner(nullptr);
                                  }
                              });
    }
}

// Searches depth first for the first usable control in "menu_primary" and falls back to the first
// usable one. With a slider before a primary Next button, the slider is noted but Next gets the
// focus.
void Sheet::focus_first()
{
    Control* first_primary = nullptr;
    Control* first_any = nullptr;
    std::function<void(Node&)> search = [&](Node& node)
    {
        for (std::size_t i = 0; i < node.child_count() && first_primary == nullptr; ++i)
        {
            Node* child = node.child(i);
            // The close button is passed over, so if nothing else can take focus, none is given.
            if (child == _close)
            {
                continue;
            }
            if (const auto* item = dynamic_cast<const CanvasItem*>(child);
                item != nullptr && !item->is_visible())
            {
                continue; // nothing inside a hidden control is searched
            }
            if (auto* c = dynamic_cast<Control*>(child);
                c != nullptr && c->is_focusable() && c->can_process())
            {
                if (first_any == nullptr)
                {
                    first_any = c;
                }
                if (c->is_in_group("menu_primary"))
                {
                    first_primary = c;
                    return;
                }
            }
            search(*child);
        }
    };
    search(*this);
    if (Control* target = first_primary != nullptr ? first_primary : first_any)
    {
        target->grab_focus();
    }
}

} // namespace razebrook
