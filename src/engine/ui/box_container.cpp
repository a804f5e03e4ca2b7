// Box layout along one axis.
#include "engine/ui/box_container.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

// Places a box's visible child controls one after another along its main axis, y for a vertical
// box and x for a horizontal one. minimum_size sums the children's minimum lengths and the gaps,
// and takes the largest need across. layout_children starts from the same minimums, then shares
// the room among expanding children by stretch ratio or, when no ratio is above zero, shifts the
// whole row by the alignment. Each child gets its slot through fit_child_in_rect.
glm::vec2 BoxContainer::minimum_size() const
{
    const int along = _vertical ? 1 : 0;
    const int across = 1 - along;
    glm::vec2 least(0.0F);
    const std::vector<Control*> kids = layout_children_list();
    for (const Control* c : kids)
    {
        const glm::vec2 m = c->combined_minimum_size();
        least[along] += m[along];
        least[across] = std::max(least[across], m[across]);
    }
    if (kids.size() > 1)
    {
        least[along] += separation() * static_cast<float>(kids.size() - 1);
    }
    return least;
}

void BoxContainer::layout_children()
{
    const int along = _vertical ? 1 : 0;
    const int across = 1 - along;
    const std::vector<Control*> kids = layout_children_list();
    // Besides saving work, this keeps the unsigned size() - 1 below from wrapping round to a huge
    // gap count.
    if (kids.empty())
    {
        return;
    }
    const float sep = separation();
    float used = sep * static_cast<float>(kids.size() - 1);
    float ratio_sum = 0.0F;
    std::vector<float> length(kids.size());
    for (std::size_t i = 0; i < kids.size(); ++i)
    {
        length[i] = kids[i]->combined_minimum_size()[along];
        used += length[i];
        const unsigned flags = _vertical ? kids[i]->v_size_flags() : kids[i]->h_size_flags();
        if ((flags & SIZE_EXPAND) != 0U)
        {
            ratio_sum += std::max(kids[i]->stretch_ratio(), 0.0F);
        }
    }
    const float room = size()[along];
    // Clamped at 0, so a row that needs more than the box has starts at its edge and runs past the
    // end.
    float extra = std::max(room - used, 0.0F);
    float start = 0.0F;
    if (ratio_sum > 0.0F)
    {
        // Share the extra room; a child given less than its minimum keeps its minimum and drops out.
        std::vector<bool> fixed(kids.size(), false);
        // With a room of 100, no gap and two children of ratio 1 with minimums 70 and 10, the
        // first round offers 50 each. The first child is fixed at 70, and the next round shares
        // the remaining 30, all for the second. Each repeat fixes at least one more child, so the
        // loop ends.
        bool again = true;
        while (again)
        {
            again = false;
            float pool = room - sep * static_cast<float>(kids.size() - 1);
            float ratios = 0.0F;
            for (std::size_t i = 0; i < kids.size(); ++i)
            {
                const unsigned flags = _vertical ? kids[i]->v_size_flags() : kids[i]->h_size_flags();
                if ((flags & SIZE_EXPAND) != 0U && !fixed[i])
                {
                    ratios += std::max(kids[i]->stretch_ratio(), 0.0F);
                }
                else
                {
                    pool -= kids[i]->combined_minimum_size()[along];
                }
            }
            // The ratio sum is 0 once the children with a ratio are all fixed; the test then
            // avoids dividing by it.
            for (std::size_t i = 0; i < kids.size() && ratios > 0.0F; ++i)
            {
                const unsigned flags = _vertical ? kids[i]->v_size_flags() : kids[i]->h_size_flags();
                if ((flags & SIZE_EXPAND) == 0U || fixed[i])
                {
                    continue;
                }
                const float share = pool * std::max(kids[i]->stretch_ratio(), 0.0F) / ratios;
                const float least = kids[i]->combined_minimum_size()[along];
                if (share < least)
                {
                    fixed[i] = true;
                    length[i] = least;
                    again = true;
                }
                else
                {
                    length[i] = share;
                }
            }
        }
        extra = 0.0F;
    }
    else if (_alignment == Alignment::CENTER)
    {
        start = std::floor(extra * 0.5F);
    }
    else if (_alignment == Alignment::END)
    {
        start = extra;
    }
    float at = start;
    for (std::size_t i = 0; i < kids.size(); ++i)
    {
        Rect2 slot;
        slot.position[along] = at;
        slot.position[across] = 0.0F;
        slot.size[along] = length[i];
        // The slot spans the full cross size; the child's own size flags decide how much of it is
        // filled.
        slot.size[across] = size()[across];
        fit_child_in_rect(*kids[i], slot);
        at += length[i] + sep;
    }
}

} // namespace razebrook
