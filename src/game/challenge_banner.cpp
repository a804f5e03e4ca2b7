// The challenge banner's words, hold, shake and drawing.
#include "game/challenge_banner.h"

#include "engine/draw/draw_list.h"
#include "engine/platform/log.h"
#include "engine/ui/label.h"
#include "game/game_sheets.h"
#include "game/menu_look.h"
#include "game/ui_theme.h"
#include "sim/challenges.h"

#include <cmath>

namespace razebrook
{

ChallengeBanner::ChallengeBanner(std::string name) : Control(std::move(name))
{
    add_to_group("menu_toast");
    set_mouse_filter(MouseFilter::IGNORE);
    // Anchored to the parent's full width and its top edge, so the height comes from the offsets
    // place() sets.
    set_anchors(0.0F, 0.0F, 1.0F, 0.0F);
    place(glm::vec2(0.0F));
    set_visible(false);
    const auto line = [this](const std::shared_ptr<const Font>& font, int size, glm::vec4 colour, float at,
                             const char* label_name)
    {
        auto l = UiTheme::label(font, size, colour);
        l->set_name(label_name);
        l->set_mouse_filter(MouseFilter::IGNORE);
        l->set_horizontal_alignment(Label::HAlign::CENTER);
        l->set_autowrap(true);
        l->set_anchors(0.0F, 0.0F, 1.0F, 0.0F);
        l->set_offsets(LABEL_LEFT_PX, at, -LABEL_RIGHT_PX, at);
        // The parent takes ownership of the label; title, name_label and reward_label are plain
        // pointers to children and must not be deleted.
        return add_child(std::move(l));
    };
    title = line(UiTheme::display(), TITLE_PX, UiTheme::AMBER, TITLE_AT_PX, "Title");
    name_label = line(UiTheme::text_semi(), NAME_PX, UiTheme::WHITE, NAME_AT_PX, "Name");
    reward_label = line(UiTheme::text_semi(), REWARD_PX, UiTheme::AMBER, REWARD_AT_PX, "Reward");
}

ChallengeBanner* ChallengeBanner::build(Control& parent)
{
    return parent.add_child(std::make_unique<ChallengeBanner>());
}

// Both edges move by the same amount, so the strip shifts without changing size: at rest it spans
// 520 to 850 px.
void ChallengeBanner::place(glm::vec2 offset)
{
    set_offsets(offset.x, TOP + offset.y, offset.x, TOP + HEIGHT + offset.y);
}

glm::vec2 ChallengeBanner::shake_at(double age, bool shake_on)
{
    if (!shake_on || age >= SHAKE_SECONDS)
    {
        return glm::vec2(0.0F);
    }
    // The swing fades linearly to zero at SHAKE_SECONDS, so the strip settles without a jump. At
    // age 0 the offset is (0, 8) px, since the cosine starts at its peak and the vertical swing is
    // half of SHAKE_PX.
    const double size = static_cast<double>(SHAKE_PX) * (1.0 - age / SHAKE_SECONDS);
    return {static_cast<float>(std::sin(SHAKE_X_RATE * age) * size),
            static_cast<float>(std::cos(SHAKE_Y_RATE * age) * size * 0.5)};
}

// A call while the banner is up replaces its words and restarts both hold and shake. Only the
// first row is named; three rows add "  AND 2 MORE" to the reward.
void ChallengeBanner::announce(const std::vector<SaveState::Row>& done, bool reduced)
{
    if (done.empty())
    {
        return;
    }
    title->set_text(std::string(TITLE_WORDS));
    if (const Challenge* c = Challenges::get_challenge(done.front().id))
    {
        name_label->set_text(MenuLook::Caps::upper(c->name));
        std::string reward =
            format_text(REWARD_FORMAT, MenuLook::Caps::upper(GameSheets::part_name(c->part)).c_str());
        if (done.size() > 1)
        {
            reward += format_text(MORE_FORMAT, static_cast<int>(done.size() - 1));
        }
        reward_label->set_text(reward);
    }
    else
    {
        Log::error(format_text("ChallengeBanner: '%s' is no challenge, so the banner names none.",
                               done.front().id.c_str()));
        name_label->set_text("");
        reward_label->set_text("");
    }
    shake_on = !reduced;
    left = HOLD_SECONDS;
    _age = 0.0;
    place(shake_at(0.0, shake_on));
    set_visible(true);
    queue_redraw();
}

void ChallengeBanner::hide_now()
{
    left = 0.0;
    place(glm::vec2(0.0F));
    set_visible(false);
}

// The hold is checked before the shake, so the step that ends it puts the strip back at rest and
// hides it.
void ChallengeBanner::process(double dt)
{
    if (!is_visible_in_tree())
    {
        return; // hidden, by itself or under a sheet: its time stands
    }
    _age += dt;
    left -= dt;
    if (left <= 0.0)
    {
        hide_now();
        return;
    }
    place(shake_at(_age, shake_on));
    queue_redraw();
}

// Coordinates are local to the strip. The shake is already in its offsets, so nothing here adds
// it.
void ChallengeBanner::draw(DrawList& list)
{
    const float w = size().x;
    list.rect({0.0F, 0.0F}, {w, HEIGHT}, BAND);
    list.rect({0.0F, 0.0F}, {w, BAR_PX}, UiTheme::AMBER);
    list.rect({0.0F, HEIGHT - BAR_PX}, {w, BAR_PX}, UiTheme::AMBER);
    const glm::vec2 centre(MEDALLION_X_PX, HEIGHT / 2.0F);
    // The radii shrink from 78 to 18 px, so each circle is drawn over the larger one before it,
    // amber and dark in turn.
    for (std::size_t i = 0; i < 4; ++i)
    {
        list.circle(centre, MEDALLION_RADII_PX[i], i % 2 == 0 ? UiTheme::AMBER : MEDALLION_DARK, 48);
    }
}

} // namespace razebrook
