// Drag scrolling for one vertical list of cards or buttons: the list becomes the only pointer target of its
// content, follows the finger once it has moved beyond a small slop, and presses the button under the finger
// itself when the finger lifts without having dragged. Lives in the list's metadata, as long as the list.
#pragma once

#include "engine/ui/base_button.h"
#include "engine/ui/scroll_container.h"
#include "menu_kit/menu_theme.h"

#include <memory>
#include <string>
#include <vector>

namespace razebrook
{

class DragScroll
{
  public:
    static constexpr float TAP_SLOP_DP = 8.0F; // 1 dp = the screen's dots per inch / 160 screen px
    static constexpr float DRAG_FLOOR = 14.0F; // the least slop, canvas px
    static constexpr glm::vec4 PRESSED_TINT{0.82F, 0.8F, 0.76F, 1.0F};
    static constexpr const char* META_KEY = "menu_drag_scroll";
    // Canvas px per dp when the screen does not say its dots per inch (the offscreen driver).
    static constexpr float CANVAS_PX_PER_DP = MenuTheme::DP;
    static constexpr float MIN_SCALE = 0.0001F;

    // Gives `target` drag scrolling once; later calls return the same object.
    static DragScroll* attach(ScrollContainer& target);
    [[nodiscard]] static bool attached(const Node* target);

    // Made only by `attach`.
    explicit DragScroll(ScrollContainer& list);
    DragScroll(const DragScroll&) = delete;
    DragScroll& operator=(const DragScroll&) = delete;

    // The slop, in canvas px, for the list as it is now.
    [[nodiscard]] float drag_start() const;
    // The deepest enabled button of the list's content under a point in global canvas coordinates.
    [[nodiscard]] BaseButton* button_at(glm::vec2 point) const;

    // Screen px per dp; 0 or less: the screen's own figure.
    float px_per_dp = 0.0F;
    ScrollContainer* scroll = nullptr;

  private:
    void on_input(InputEvent& event);
    void start(const std::string& kind, glm::vec2 at);
    void unpress();
    void whiten_all();
    static void pass(Node& node);
    void pass_all();
    void listen();
    void stop_listening();

    std::string _ptr; // the pointer kind that owns the gesture: empty, "touch" or "mouse"
    glm::vec2 _from{0.0F};
    float _slop = DRAG_FLOOR;
    int _start_scroll = 0;
    NodeHandle<BaseButton> _button;              // the button a tap would press
    std::vector<NodeHandle<BaseButton>> _tinted; // buttons showing PRESSED_TINT until the next release
    bool _dragging = false;
    Connection _gui;
    Connection _entered;
    Connection _exiting;
    Connection _node_added;
};

} // namespace razebrook
