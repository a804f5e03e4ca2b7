// A scroll container: one content control larger than the view, moved by a clamped scroll offset; a
// vertical scroll bar while the content overflows; scrolled by the mouse wheel, by touch drags that reach it
// and by its bar; optionally following keyboard focus into view. Its content is clipped to it.
#pragma once

#include "engine/ui/container.h"

namespace razebrook
{

class ScrollBar;

class ScrollContainer : public Container
{
  public:
    static constexpr float WHEEL_STEP_PX = 60.0F;
    // Touch travel before a drag scrolls, canvas px.
    static constexpr float TOUCH_DEADZONE_PX = 8.0F;

    explicit ScrollContainer(std::string name = "ScrollContainer");

    void set_vertical_enabled(bool on) { _vertical = on; }
    [[nodiscard]] bool vertical_enabled() const { return _vertical; }
    void set_horizontal_enabled(bool on) { _horizontal = on; }
    [[nodiscard]] bool horizontal_enabled() const { return _horizontal; }
    void set_follow_focus(bool on) { _follow_focus = on; }
    [[nodiscard]] bool follow_focus() const { return _follow_focus; }

    // Offsets in whole pixels, clamped to 0..max at each layout.
    void set_scroll_vertical(int px);
    [[nodiscard]] int scroll_vertical() const { return _scroll_v; }
    void set_scroll_horizontal(int px);
    [[nodiscard]] int scroll_horizontal() const { return _scroll_h; }
    [[nodiscard]] int max_scroll_vertical() const;
    [[nodiscard]] int max_scroll_horizontal() const;

    // The content: the first child control that is not the container's own bar.
    [[nodiscard]] Control* content() const;
    [[nodiscard]] ScrollBar* v_scroll_bar() const { return _bar; }
    // Scrolls so that `control` (inside the content) is wholly in view where it can be.
    void ensure_visible(const Control& control);

    [[nodiscard]] std::string theme_type() const override { return "ScrollContainer"; }
    [[nodiscard]] glm::vec2 minimum_size() const override;
    void draw(DrawList& list) override;

  protected:
    void layout_children() override;
    void gui_input(InputEvent& event) override;

  private:
    [[nodiscard]] Rect2 view_rect() const;
    [[nodiscard]] glm::vec2 content_size() const;

    ScrollBar* _bar = nullptr;
    bool _vertical = true;
    bool _horizontal = false;
    bool _follow_focus = false;
    int _scroll_v = 0;
    int _scroll_h = 0;
    NodeId _last_focus;
    bool _touching = false;
    bool _touch_dragging = false;
    glm::vec2 _touch_from{0.0F};
    glm::vec2 _touch_start_scroll{0.0F};
};

} // namespace razebrook
