// The base of every menu sheet: a full-screen control that darkens the screen with a scrim and raises a
// panel from the bottom edge, with an optional title and the X. All sheets share one process-wide stack: a
// sheet opened over another hides it, closing the top one shows the one under it again, the heads-up layers
// are hidden while any is open, and one back press is taken by exactly one sheet.
#pragma once

#include "engine/tree/tween.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/panel_container.h"
#include "menu_kit/menu_theme.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace razebrook
{

class Sheet : public Control
{
  public:
    static constexpr double SLIDE_IN_S = 0.22;
    static constexpr double SLIDE_OUT_S = 0.2;
    // After a back press a sheet took, further presses are ignored and still count as the kit's.
    static constexpr std::int64_t BACK_DEBOUNCE_MS = 250;
    // Groups whose visible members are hidden while any sheet is open, in this order.
    static constexpr std::array<const char*, 3> LAYERS = {"menu_hud", "menu_toast", "menu_banner"};
    // The slide waits this many processed frames so the panel's size and resting place are laid out.
    static constexpr int LAYOUT_WAIT_FRAMES = 2;
    static constexpr float GROUP_GAP_PX = 2.0F * MenuTheme::GAP_PX;
    // The X: its right edge this far in from the screen's, its top this far below the top strip.
    static constexpr float CLOSE_RIGHT_INSET_PX = 86.0F;
    static constexpr float CLOSE_DROP_PX = 16.0F;

    // Runs once an open or a close is over.
    using Done = std::function<void()>;
    // How kit sheets make their sub-sheets without naming a game class.
    using Factory = std::function<std::unique_ptr<Sheet>()>;

    Sheet();
    ~Sheet() override;

    // --- the class-wide stack ------------------------------------------------------------------------------
    // The top sheet after pruning (dropping sheets freed, queued for freeing, or outside the tree with no
    // parent), or nullptr.
    [[nodiscard]] static Sheet* top();
    [[nodiscard]] static bool any_open() { return top() != nullptr; }
    // A sheet is open, or one took a back press less than BACK_DEBOUNCE_MS ago: the press is the kit's.
    [[nodiscard]] static bool owns_back();
    // Closes every open sheet at once, bottom first, with no slide and no `back`, then shows the layers.
    static void close_all();
    // With instant on, every sheet opens and closes with no motion.
    static void set_instant(bool instant);
    [[nodiscard]] static bool instant();
    // The open sheets, bottom first, after pruning.
    [[nodiscard]] static std::vector<Sheet*> stack();
    // Forgets the class-wide state (stack, hidden layers, last back press, instant, the build notes' attach):
    // for test programs that make many trees in one process.
    static void reset_class_state();

    // Adds `sheet` under `parent` and opens it; returns it (owned by `parent`).
    static Sheet* open(std::unique_ptr<Sheet> sheet, Node& parent, Done done = {});
    // Opens a sheet already placed under a parent. An override does its own work, then calls this.
    virtual void open(Done done = {});
    // Closes the sheet, top or not; `done` runs once it is gone (just before it is freed).
    void close(Done done = {});
    // What the X, the cancel action and the back request do; the base closes the sheet.
    virtual void back();
    // Builds the sheet if it is not yet and returns its content column.
    VBoxContainer* body();
    [[nodiscard]] bool is_top() const { return top() == this; }
    // Focuses the first focusable, visible primary control inside the sheet, else the first focusable,
    // visible control of any kind; never the X.
    virtual void focus_first();
    // Opens `sheet` over this one: on this sheet's parent, with this sheet's look when it has none.
    Sheet* open_over(std::unique_ptr<Sheet> sheet, Done done = {});

    [[nodiscard]] bool is_closing() const { return _closing; }
    [[nodiscard]] bool is_built() const { return _built; }
    [[nodiscard]] ColorRect* scrim() const { return _scrim; }
    [[nodiscard]] PanelContainer* panel() const { return _panel; }
    [[nodiscard]] Button* close_button() const { return _close; }

    // Set before the build; later changes change nothing already built.
    std::shared_ptr<MenuTheme> look;
    std::string title_words;
    bool tall = false; // true: the panel fills the screen from TOP_PX down
    bool has_close = true;
    bool free_on_close = true;
    std::string screen = "sheet"; // the id the menu screen checker judges the sheet by

    Signal<> opened; // on going on top of the stack, before the slide
    Signal<> closed; // once closed, just before it is freed

  protected:
    // Fills the content column; runs once, with `look` set.
    virtual void build_content(VBoxContainer& /*column*/) {}
    // Sends one answer, then closes: nothing while closing, so a press that arrives twice answers once, and
    // no close when a listener freed or closed the sheet meanwhile.
    void answer(Signal<>& signal);
    // Reports a press, then opens over this sheet what `factory` makes (nothing when it is unset or makes
    // none); nothing at all while closing.
    void open_from(Signal<>& pressed, const Factory& factory);

    void on_enter_tree() override;
    void on_exit_tree() override;
    void process(double dt) override;
    void on_notification(Notification what) override;
    // Every input event, before any control: an override calls this first so a release still drops focus.
    void input_hook(InputEvent& event) override;
    void unhandled_input(InputEvent& event) override;

    ColorRect* _scrim = nullptr;
    PanelContainer* _panel = nullptr;
    VBoxContainer* _body = nullptr;
    Button* _close = nullptr;
    bool _closing = false;
    bool _built = false;

  private:
    static void uncover();
    void build();
    void slide_in(bool replacing);
    void start_slide_in();
    void end_open();
    void finish_close();
    void back_step();
    void set_slide(float px);
    void kill_tween();
    // Stops a slide in that is waiting or running; its open is over.
    void cut_open_short();
    [[nodiscard]] bool control_inside_has_focus() const;

    bool _replacing = false;
    int _wait_frames = -1; // processed frames left before the slide starts; -1 when not waiting
    float _slide_px = 0.0F;
    float _panel_top_offset = 0.0F;
    float _panel_bottom_offset = 0.0F;
    std::shared_ptr<Tween> _tween;
    Done _open_done;
    std::vector<Done> _close_done;
};

} // namespace razebrook
