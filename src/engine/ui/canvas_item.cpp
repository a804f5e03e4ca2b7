// Visibility and positions of 2D items through their 2D parents and canvas layer.
#include "engine/ui/canvas_item.h"

#include "engine/ui/canvas_layer.h"

namespace razebrook
{

// Works out an item's visibility, position, tint and z index by walking up the tree on every call,
// with nothing cached. The walks use parent_item, which looks at the direct parent only, so a
// plain node in between ends the chain and the item below it counts as a top item.
const CanvasItem* CanvasItem::parent_item() const { return dynamic_cast<const CanvasItem*>(parent()); }

bool CanvasItem::is_visible_in_tree() const
{
    const CanvasItem* top = this;
    for (const CanvasItem* n = this; n != nullptr; n = n->parent_item())
    {
        if (!n->_visible)
        {
            return false;
        }
        top = n;
    }
    // The walk ended at the topmost item, so only a layer directly above that one can hide the
    // chain.
    const auto* layer = dynamic_cast<const CanvasLayer*>(top->parent());
    return layer == nullptr || layer->is_visible();
}

glm::vec2 CanvasItem::global_position() const
{
    glm::vec2 at{0.0F};
    for (const CanvasItem* n = this; n != nullptr; n = n->parent_item())
    {
        at += n->_position;
    }
    return at;
}

glm::vec4 CanvasItem::inherited_modulate() const
{
    glm::vec4 m{1.0F};
    for (const CanvasItem* n = this; n != nullptr; n = n->parent_item())
    {
        m *= n->_modulate;
    }
    return m;
}

int CanvasItem::effective_z_index() const
{
    int z = 0;
    for (const CanvasItem* n = this; n != nullptr; n = n->parent_item())
    {
        z += n->_z_index;
    }
    return z;
}

CanvasLayer* CanvasItem::canvas_layer() const
{
    for (Node* n = parent(); n != nullptr; n = n->parent())
    {
        if (auto* layer = dynamic_cast<CanvasLayer*>(n))
        {
            return layer;
        }
        // A node that is neither a layer nor a 2D item cuts the item off from layers further up.
        if (dynamic_cast<CanvasItem*>(n) == nullptr)
        {
            return nullptr;
        }
    }
    return nullptr;
}

int CanvasItem::layer_order() const
{
    const CanvasLayer* layer = canvas_layer();
    return layer == nullptr ? 0 : layer->layer();
}

} // namespace razebrook
