// Walking the 2D items of a viewport's world into draw lists.
#include "engine/ui/canvas_painter.h"

#include "engine/tree/viewport.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"

#include <algorithm>
#include <map>
#include <optional>

namespace razebrook
{

namespace
{

// Gathers the shown 2D items under a viewport by layer and records each into its layer's draw
// list. paint runs the control layout first, because clips and positions are read from its result;
// collect then walks the tree, handing layer and clip down to the children. canvas_draws wraps the
// finished lists with the matrix that scales canvas to viewport.
struct Item
{
    CanvasItem* item;
    int z;
    std::optional<Rect2> clip;
};

Rect2 intersect(const Rect2& a, const Rect2& b)
{
    const glm::vec2 lo = glm::max(a.position, b.position);
    const glm::vec2 hi = glm::min(a.end(), b.end());
    // Rectangles that do not meet get size 0 instead of a negative one: x ranges 0 to 10 and 20 to
    // 30 give 10 - 20, clamped to 0.
    return Rect2{lo, glm::max(hi - lo, glm::vec2(0.0F))};
}

void collect(Node& node, int layer, std::optional<Rect2> clip, std::map<int, std::vector<Item>>& out)
{
    for (std::size_t i = 0; i < node.child_count(); ++i)
    {
        Node* c = node.child(i);
        if (dynamic_cast<Viewport*>(c) != nullptr)
        {
            continue;
        }
        int child_layer = layer;
        std::optional<Rect2> child_clip = clip;
        if (auto* cl = dynamic_cast<CanvasLayer*>(c))
        {
            if (!cl->is_visible())
            {
                continue;
            }
            child_layer = cl->layer();
            // A layer starts without a clip, so one nested under a clipping control is not cut by
            // it.
            child_clip.reset();
        }
        else if (auto* item = dynamic_cast<CanvasItem*>(c))
        {
            if (!item->is_visible())
            {
                continue;
            }
            // The item takes the clip of its ancestors; its own rectangle limits only what lies
            // below it.
            out[child_layer].push_back(Item{item, item->effective_z_index(), clip});
            if (auto* control = dynamic_cast<Control*>(item); control != nullptr && control->clip_contents())
            {
                const Rect2 r = control->global_rect();
                child_clip = clip ? intersect(*clip, r) : r;
            }
        }
        collect(*c, child_layer, child_clip, out);
    }
}

} // namespace

std::vector<LayerDrawList> CanvasPainter::paint(Viewport& viewport)
{
    Control::layout_tree(viewport);
    std::map<int, std::vector<Item>> layers;
    collect(viewport, 0, std::nullopt, layers);
    std::vector<LayerDrawList> out;
    for (auto& [layer, items] : layers)
    {
        // The sort must be stable: items were collected parent first, and equal z values have to
        // keep that order.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.z < b.z; });
        LayerDrawList l;
        l.layer = layer;
        for (const Item& it : items)
        {
            // Recorded apart first, so an item that draws nothing leaves no clip or transform in
            // the layer's list.
            DrawList own;
            it.item->draw(own);
            own.close();
            if (own.empty())
            {
                continue;
            }
            if (it.clip)
            {
                // Pushed before the transform because the clip rectangle is in canvas coordinates,
                // not the item's own.
                l.list.push_clip(it.clip->position, it.clip->size);
            }
            l.list.push_transform(Transform2D::moved(it.item->global_position()));
            l.list.push_modulate(it.item->inherited_modulate() * it.item->self_modulate());
            l.list.append(own);
            l.list.pop_modulate();
            l.list.close();
        }
        if (!l.list.empty())
        {
            out.push_back(std::move(l));
        }
    }
    return out;
}

glm::mat3 CanvasPainter::canvas_to_viewport(const Viewport& viewport)
{
    const float k = viewport.final_scale();
    const glm::vec2 at = viewport.canvas_offset();
    // The columns are x, y and offset: with scale 2 and offset (5, 0), canvas point (10, 20) lands
    // on (25, 40).
    return glm::mat3(glm::vec3(k, 0.0F, 0.0F), glm::vec3(0.0F, k, 0.0F), glm::vec3(at, 1.0F));
}

std::vector<CanvasDraw> CanvasPainter::canvas_draws(Viewport& viewport)
{
    std::vector<CanvasDraw> out;
    const glm::mat3 to_viewport = canvas_to_viewport(viewport);
    for (LayerDrawList& l : paint(viewport))
    {
        out.push_back(CanvasDraw{std::make_shared<const DrawList>(std::move(l.list)), to_viewport, l.layer});
    }
    return out;
}

} // namespace razebrook
