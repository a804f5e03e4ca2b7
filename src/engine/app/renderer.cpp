// Draw counting shared by every renderer, and the null renderer of headless runs.
#include "engine/app/renderer.h"

#include "engine/scene_3d/visual_instance_3d.h"
#include "engine/tree/viewport.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/canvas_layer.h"

#include <functional>

namespace razebrook
{

// Walks a viewport's tree depth first and adds up what drawing it would cost, without drawing
// anything. A hidden layer, 2D item or 3D node is skipped together with its whole subtree, and
// viewports nested below the given one are left out. The null renderer's frame is just this sum,
// stored in the viewport and returned, plus one step of its frame counter.
RenderStats Renderer::count(Viewport& viewport)
{
    RenderStats stats;
    std::function<void(Node&)> visit = [&](Node& n)
    {
        for (std::size_t i = 0; i < n.child_count(); ++i)
        {
            Node* c = n.child(i);
            if (dynamic_cast<Viewport*>(c) != nullptr)
            {
                continue;
            }
            if (auto* layer = dynamic_cast<CanvasLayer*>(c); layer != nullptr && !layer->is_visible())
            {
                continue;
            }
            if (auto* item = dynamic_cast<CanvasItem*>(c))
            {
                if (!item->is_visible())
                {
                    continue;
                }
                if (item->draws_something())
                {
                    stats.draw_calls += 1;
                    stats.objects += 1;
                    // The cost of a 2D item is flat, whatever it draws: three drawing items add 3
                    // calls, 3 objects and 6 primitives.
                    stats.primitives += 2;
                }
            }
            else if (auto* n3 = dynamic_cast<Node3D*>(c))
            {
                if (!n3->is_visible())
                {
                    continue;
                }
                if (auto* vi = dynamic_cast<VisualInstance3D*>(c))
                {
                    stats.draw_calls += vi->draw_calls();
                    stats.objects += 1;
                    stats.primitives += vi->primitive_count();
                }
            }
            // Reached by plain nodes and by visible items that draw nothing too, so their children
            // still count.
            visit(*c);
        }
    };
    visit(viewport);
    return stats;
}

RenderStats NullRenderer::render(Viewport& viewport)
{
    RenderStats stats = count(viewport);
    viewport.set_render_stats(stats);
    ++_frames;
    return stats;
}

} // namespace razebrook
