// Children that containers lay out.
#include "engine/ui/container.h"

namespace razebrook
{

// Collects the direct children that are visible controls, in tree order, so hidden ones take up
// neither room nor a gap.
std::vector<Control*> Container::layout_children_list() const
{
    std::vector<Control*> out;
    for (std::size_t i = 0; i < child_count(); ++i)
    {
        if (auto* c = dynamic_cast<Control*>(child(i)); c != nullptr && c->is_visible())
        {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace razebrook
