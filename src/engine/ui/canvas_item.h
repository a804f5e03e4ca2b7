// Base of everything drawn in 2D over the 3D world: a position relative to its 2D parent and visibility.
#pragma once

#include "engine/tree/node.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace razebrook
{

class CanvasLayer;
class DrawList;

class CanvasItem : public Node
{
  public:
    CanvasItem() : Node("CanvasItem") {}
    explicit CanvasItem(std::string name) : Node(std::move(name)) {}

    void set_visible(bool visible) { _visible = visible; }
    [[nodiscard]] bool is_visible() const { return _visible; }
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible itself, through every 2D ancestor, and its canvas layer is shown.
    [[nodiscard]] bool is_visible_in_tree() const;

    // Controls override it to keep their anchor offsets in step.
    virtual void set_position(glm::vec2 position) { _position = position; }
    [[nodiscard]] glm::vec2 position() const { return _position; }
    // Position in the canvas of its layer: the sum of the positions of its 2D ancestors.
    [[nodiscard]] glm::vec2 global_position() const;

    // The canvas layer this item is drawn on, or nullptr for the viewport's own layer 0.
    [[nodiscard]] CanvasLayer* canvas_layer() const;
    // Integer drawing order of that layer (0 without one).
    [[nodiscard]] int layer_order() const;

    // Colour multipliers: `modulate` tints this item and everything below it, `self_modulate` only this item.
    void set_modulate(glm::vec4 modulate) { _modulate = modulate; }
    [[nodiscard]] glm::vec4 modulate() const { return _modulate; }
    void set_self_modulate(glm::vec4 modulate) { _self_modulate = modulate; }
    [[nodiscard]] glm::vec4 self_modulate() const { return _self_modulate; }
    // `modulate` of this item and all its 2D ancestors multiplied.
    [[nodiscard]] glm::vec4 inherited_modulate() const;

    // Drawing order among the items of one layer, relative to the parent item: higher draws later and is
    // hit first; equal values keep tree order.
    void set_z_index(int z) { _z_index = z; }
    [[nodiscard]] int z_index() const { return _z_index; }
    // The sum of the z indices of this item and its 2D ancestors.
    [[nodiscard]] int effective_z_index() const;

    // Appends what this item draws, in its own coordinates; custom drawing overrides it.
    virtual void draw(DrawList& /*list*/) {}

    // Asks the renderer to draw this item again; the UI layer reads and clears the flag.
    void queue_redraw() { ++_redraws; }
    [[nodiscard]] std::uint64_t redraw_requests() const { return _redraws; }

    // Whether the item puts something on screen, for the draw counters.
    [[nodiscard]] virtual bool draws_something() const { return false; }

  protected:
    [[nodiscard]] const CanvasItem* parent_item() const;

  private:
    glm::vec2 _position{0.0F};
    bool _visible = true;
    glm::vec4 _modulate{1.0F};
    glm::vec4 _self_modulate{1.0F};
    int _z_index = 0;
    std::uint64_t _redraws = 0;
};

} // namespace razebrook
