// The HUD line's words and the found toast's place.
#include "game/hud_line.h"

#include "engine/draw/font.h"
#include "engine/platform/log.h"
#include "engine/ui/label.h"
#include "game/main_feedback.h"
#include "sim/job.h"
#include "sim/swing_yard.h"

#include <algorithm>

namespace razebrook
{

// Builds the HUD text from the yard's state and works out where the toast goes beneath it. text
// gathers the numbers and words and compose formats them. under_line's checks run in order of
// priority: a fallen building, then the brief before any swing, then the lean on its one job, then
// the support left. text_bottom's result is what toast_place expects as hud_bottom.
std::string HudLine::under_line(const SwingYard& yard)
{
    const Building& b = *yard.building;
    if (b.fallen)
    {
        return std::string(DOWN);
    }
    if (!yard.swing || yard.swing->swings == 0)
    {
        return Job::describe(yard.job).line;
    }
    if (yard.job == FIRST_LEAN_JOB && b.lean_share() > LEAN_SAID_AT)
    {
        return std::string(LEAN_WORDS);
    }
    return MainFeedback::support_words(yard);
}

std::string HudLine::compose(std::int64_t job, std::int64_t swings, std::int64_t mark, std::string_view under,
                             std::string_view board)
{
    // The views are copied into strings because %s needs a terminating null. FORMAT puts nothing
    // between the last two, so any line break before the board must come with its text.
    return format_text(FORMAT, static_cast<long long>(job), static_cast<long long>(swings),
                       static_cast<long long>(mark), std::string(under).c_str(), std::string(board).c_str());
}

std::string HudLine::text(const SwingYard& yard)
{
    return compose(yard.job, yard.swing ? yard.swing->swings : 0, Job::describe(yard.job).mark,
                   under_line(yard), MainFeedback::rival_board(yard));
}

float HudLine::text_bottom(const Label& label, float width)
{
    const std::shared_ptr<const Font> font = label.theme_font();
    // Without a font or text there are zero lines, and the result is the label's own top.
    const std::size_t lines = font && !label.text().empty()
                                  ? layout_lines(*font, label.text(), label.font_size(), width).size()
                                  : 0;
    return label.position().y + static_cast<float>(lines) * label.line_height();
}

glm::vec2 HudLine::toast_place(glm::vec2 own_place, float hud_bottom)
{
    // With its own place at y 200, the toast stays there for a HUD bottom of 150 but moves to 206
    // for 190.
    return {own_place.x, std::max(own_place.y, hud_bottom + TOAST_GAP_PX)};
}

} // namespace razebrook
