// Panel container layout and painting.
#include "engine/ui/panel_container.h"

namespace razebrook
{

// Treats children as overlapping layers inside the panel style's content margins, which
// minimum_size() adds on and layout_children() takes off again.
glm::vec2 PanelContainer::minimum_size() const
{
    glm::vec2 least(0.0F);
    for (const Control* c : layout_children_list())
    {
        least = glm::max(least, c->combined_minimum_size());
    }
    return least + panel_style().minimum_size();
}

void PanelContainer::layout_children()
{
    // Held in a local because `m` refers into it and panel_style() returns by value.
    const StyleBox s = panel_style();
    const Sides& m = s.content_margin;
    const Rect2 inner{{m.left, m.top}, glm::max(size() - s.minimum_size(), glm::vec2(0.0F))};
    for (Control* c : layout_children_list())
    {
        fit_child_in_rect(*c, inner);
    }
}

void PanelContainer::draw(DrawList& list) { panel_style().draw(list, glm::vec2(0.0F), size()); }

} // namespace razebrook
