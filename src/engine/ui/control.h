// Base of the user-interface controls: a rectangle placed by anchors and offsets (or by its container), with
// minimum sizes, size flags and grow directions, a theme, a mouse filter, pointer capture, hover and keyboard
// focus. Buttons, labels and containers build on it; layout and hit-testing need no GL context.
#pragma once

#include "engine/input/input_event.h"
#include "engine/tree/rect2.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/style_box.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace razebrook
{

class Font;
class Texture;
class Theme;

enum class Side
{
    LEFT,
    TOP,
    RIGHT,
    BOTTOM,
};

class Control : public CanvasItem
{
  public:
    // STOP: takes the pointer events over it and stops them. PASS: sees them, and what it leaves
    // unhandled goes on to its parent control. IGNORE: pointer events go through it.
    enum class MouseFilter
    {
        STOP,
        PASS,
        IGNORE,
    };
    // Which way a control grows when its anchors and offsets give it less than its minimum size.
    enum class GrowDirection
    {
        BEGIN, // toward the left or top
        END,   // toward the right or bottom
        BOTH,
    };
    // Common anchor layouts; the offsets are set to keep the current size where that makes sense.
    enum class Preset
    {
        TOP_LEFT,
        TOP_RIGHT,
        BOTTOM_LEFT,
        BOTTOM_RIGHT,
        CENTER,
        TOP_WIDE,
        BOTTOM_WIDE,
        FULL_RECT,
    };
    // Size flags: how a container gives this control room along one axis.
    static constexpr unsigned SIZE_SHRINK_BEGIN = 0U;
    static constexpr unsigned SIZE_FILL = 1U;
    static constexpr unsigned SIZE_EXPAND = 2U;
    static constexpr unsigned SIZE_EXPAND_FILL = 3U;
    static constexpr unsigned SIZE_SHRINK_CENTER = 4U;
    static constexpr unsigned SIZE_SHRINK_END = 8U;

    Control() : Control("Control") {}
    explicit Control(std::string name);

    // --- rectangle ------------------------------------------------------------------------------------
    // Setting the position or size moves the offsets so that the anchored rectangle is the one asked for.
    void set_position(glm::vec2 position) override;
    void set_size(glm::vec2 size);
    void set_rect(const Rect2& rect)
    {
        set_position(rect.position);
        set_size(rect.size);
    }
    [[nodiscard]] glm::vec2 size() const { return _size; }
    [[nodiscard]] Rect2 rect() const { return Rect2{position(), _size}; }
    // Sets the rectangle without touching the offsets: how containers and the layout pass place controls.
    void place(const Rect2& rect);
    // The rectangle on the canvas of its layer.
    [[nodiscard]] Rect2 global_rect() const { return Rect2{global_position(), _size}; }

    // --- anchors and offsets ----------------------------------------------------------------------------
    void set_anchor(Side side, float anchor) { _anchor[index(side)] = anchor; }
    [[nodiscard]] float anchor(Side side) const { return _anchor[index(side)]; }
    void set_offset(Side side, float offset) { _offset[index(side)] = offset; }
    [[nodiscard]] float offset(Side side) const { return _offset[index(side)]; }
    void set_anchors(float left, float top, float right, float bottom);
    void set_offsets(float left, float top, float right, float bottom);
    void set_anchors_preset(Preset preset, bool keep_size = false);
    void set_grow_horizontal(GrowDirection grow) { _grow_h = grow; }
    [[nodiscard]] GrowDirection grow_horizontal() const { return _grow_h; }
    void set_grow_vertical(GrowDirection grow) { _grow_v = grow; }
    [[nodiscard]] GrowDirection grow_vertical() const { return _grow_v; }
    // The size of the rectangle the anchors refer to: the parent control, else the visible canvas.
    [[nodiscard]] glm::vec2 parent_area_size() const;

    // --- sizes ------------------------------------------------------------------------------------------
    void set_custom_minimum_size(glm::vec2 size) { _custom_minimum = size; }
    [[nodiscard]] glm::vec2 custom_minimum_size() const { return _custom_minimum; }
    // What the content needs (text, style margins, children); 0 by default.
    [[nodiscard]] virtual glm::vec2 minimum_size() const { return glm::vec2(0.0F); }
    // The larger of the custom minimum and the content's (worked out once per layout pass while one runs).
    [[nodiscard]] glm::vec2 combined_minimum_size() const;
    void set_h_size_flags(unsigned flags) { _size_flags_h = flags; }
    [[nodiscard]] unsigned h_size_flags() const { return _size_flags_h; }
    void set_v_size_flags(unsigned flags) { _size_flags_v = flags; }
    [[nodiscard]] unsigned v_size_flags() const { return _size_flags_v; }
    void set_stretch_ratio(float ratio) { _stretch_ratio = ratio; }
    [[nodiscard]] float stretch_ratio() const { return _stretch_ratio; }

    // --- layout -----------------------------------------------------------------------------------------
    // Places every control under `root` (anchors, minimum sizes, containers); run before input and drawing.
    static void layout_tree(Node& root);
    // Whether this control places its children itself (containers).
    [[nodiscard]] virtual bool is_container() const { return false; }

    // --- pointer ----------------------------------------------------------------------------------------
    void set_mouse_filter(MouseFilter filter) { _mouse_filter = filter; }
    [[nodiscard]] MouseFilter mouse_filter() const { return _mouse_filter; }
    // A control that clips also limits hits on its descendants, and their drawing, to its own rectangle.
    void set_clip_contents(bool clip) { _clip_contents = clip; }
    [[nodiscard]] bool clip_contents() const { return _clip_contents; }
    // Whether a point in local coordinates counts as on the control (its rectangle by default).
    [[nodiscard]] virtual bool has_point(glm::vec2 local) const;
    // The mouse is over it (the last motion's topmost control).
    [[nodiscard]] bool is_hovered() const;
    void set_tooltip(std::string text) { _tooltip = std::move(text); }
    [[nodiscard]] const std::string& tooltip() const { return _tooltip; }

    // --- focus ------------------------------------------------------------------------------------------
    void set_focusable(bool focusable) { _focusable = focusable; }
    [[nodiscard]] bool is_focusable() const { return _focusable; }
    void grab_focus();
    void release_focus();
    [[nodiscard]] bool has_focus() const;
    // Focusable, visible, processing controls in tree order under `root`.
    [[nodiscard]] static std::vector<Control*> focus_chain(Node& root);
    // Where focus goes from this control: the next or previous in the chain (wrapping), or the nearest in
    // a direction (UP, DOWN, LEFT, RIGHT), or nullptr when there is none.
    [[nodiscard]] Control* focus_neighbor(Action move);

    // --- theme ------------------------------------------------------------------------------------------
    void set_theme(std::shared_ptr<Theme> theme) { _theme = std::move(theme); }
    [[nodiscard]] const std::shared_ptr<Theme>& theme() const { return _theme; }
    // The type name theme items are looked up under ("Button", "Label").
    [[nodiscard]] virtual std::string theme_type() const { return "Control"; }
    void add_theme_color_override(const std::string& name, glm::vec4 color)
    {
        _color_overrides[name] = color;
    }
    void add_theme_constant_override(const std::string& name, float value)
    {
        _constant_overrides[name] = value;
    }
    void add_theme_font_size_override(const std::string& name, int size)
    {
        _font_size_overrides[name] = size;
    }
    void add_theme_font_override(const std::string& name, std::shared_ptr<const Font> font)
    {
        _font_overrides[name] = std::move(font);
    }
    void add_theme_style_override(const std::string& name, StyleBox style) { _style_overrides[name] = style; }
    void add_theme_icon_override(const std::string& name, std::shared_ptr<const Texture> icon)
    {
        _icon_overrides[name] = std::move(icon);
    }
    void remove_theme_style_override(const std::string& name) { _style_overrides.erase(name); }
    [[nodiscard]] bool has_theme_style_override(const std::string& name) const
    {
        return _style_overrides.count(name) > 0;
    }
    // Own override, then the themes of this control and its ancestors, then the fallback theme.
    [[nodiscard]] glm::vec4 theme_color(const std::string& name) const;
    [[nodiscard]] float theme_constant(const std::string& name) const;
    [[nodiscard]] int theme_font_size(const std::string& name = "font_size") const;
    [[nodiscard]] std::shared_ptr<const Font> theme_font(const std::string& name = "font") const;
    [[nodiscard]] StyleBox theme_style(const std::string& name) const;
    [[nodiscard]] std::shared_ptr<const Texture> theme_icon(const std::string& name) const;

    // Emitted for every event the GUI hands this control, before `gui_input`, with local coordinates.
    Signal<InputEvent&> gui_event;

  protected:
    friend class Viewport;
    // The control's own handling; set `event.handled` to consume it.
    virtual void gui_input(InputEvent& /*event*/) {}
    // Containers place their children here, inside the control's current rectangle.
    virtual void layout_children() {}
    // Places a child inside `area` by its size flags and minimum size.
    static void fit_child_in_rect(Control& child, const Rect2& area);
    // The pointer left this control while it was pressed or hovered.
    virtual void on_mouse_exit() {}
    // The control lost keyboard focus.
    virtual void on_focus_exit() {}

  private:
    static constexpr std::size_t index(Side side) { return static_cast<std::size_t>(side); }
    void apply_anchors(glm::vec2 parent_size);
    static void layout_node(Node& node);

    glm::vec2 _size{0.0F};
    float _anchor[4] = {0.0F, 0.0F, 0.0F, 0.0F};
    float _offset[4] = {0.0F, 0.0F, 0.0F, 0.0F};
    GrowDirection _grow_h = GrowDirection::END;
    GrowDirection _grow_v = GrowDirection::END;
    glm::vec2 _custom_minimum{0.0F};
    mutable glm::vec2 _minimum_cache{0.0F};
    mutable std::uint64_t _minimum_pass = 0;
    unsigned _size_flags_h = SIZE_FILL;
    unsigned _size_flags_v = SIZE_FILL;
    float _stretch_ratio = 1.0F;
    MouseFilter _mouse_filter = MouseFilter::STOP;
    bool _clip_contents = false;
    bool _focusable = false;
    std::string _tooltip;
    std::shared_ptr<Theme> _theme;
    std::map<std::string, glm::vec4> _color_overrides;
    std::map<std::string, float> _constant_overrides;
    std::map<std::string, int> _font_size_overrides;
    std::map<std::string, std::shared_ptr<const Font>> _font_overrides;
    std::map<std::string, StyleBox> _style_overrides;
    std::map<std::string, std::shared_ptr<const Texture>> _icon_overrides;
};

} // namespace razebrook
