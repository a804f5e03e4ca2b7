// The strip that announces finished challenges across the upper screen during a job's closing beat: a dark
// band with amber bars and a medallion, "CHALLENGE COMPLETE", the challenge's name and what it earned. It
// shakes briefly as it rises (not under reduced motion) and takes itself down after its hold; its clock runs
// only while it is shown, so a sheet over it holds its time.
#pragma once

#include "engine/ui/control.h"
#include "sim/save_state.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class Label;

class ChallengeBanner : public Control
{
  public:
    static constexpr float TOP = 520.0F;    // px, the strip's top edge
    static constexpr float HEIGHT = 330.0F; // px
    static constexpr double HOLD_SECONDS = 3.4;
    static constexpr double SHAKE_SECONDS = 0.45;
    static constexpr float SHAKE_PX = 16.0F;
    static constexpr double SHAKE_X_RATE = 95.0; // rad/s
    static constexpr double SHAKE_Y_RATE = 83.0; // rad/s
    static constexpr float LABEL_LEFT_PX = 230.0F;
    static constexpr float LABEL_RIGHT_PX = 40.0F;
    static constexpr float TITLE_AT_PX = 36.0F;
    static constexpr int TITLE_PX = 78;
    static constexpr float NAME_AT_PX = 140.0F;
    static constexpr int NAME_PX = 50;
    static constexpr float REWARD_AT_PX = 250.0F;
    static constexpr int REWARD_PX = 44;
    static constexpr glm::vec4 BAND{0.05F, 0.05F, 0.06F, 0.88F};
    static constexpr float BAR_PX = 8.0F;
    static constexpr float MEDALLION_X_PX = 120.0F;
    static constexpr glm::vec4 MEDALLION_DARK{0.16F, 0.12F, 0.05F, 1.0F};
    static constexpr float MEDALLION_RADII_PX[4] = {78.0F, 62.0F, 46.0F, 18.0F};
    static constexpr std::string_view TITLE_WORDS = "CHALLENGE COMPLETE";
    static constexpr const char* REWARD_FORMAT = "EARNED: %s";
    static constexpr const char* MORE_FORMAT = "  AND %d MORE";

    explicit ChallengeBanner(std::string name = "ChallengeBanner");

    // Makes the banner, adds it to `parent` (the HUD's root control) and returns it.
    static ChallengeBanner* build(Control& parent);

    // Raises the banner for the challenges just finished (the rows the career's tally returned); nothing
    // when there are none.
    void announce(const std::vector<SaveState::Row>& done, bool reduced);
    // Takes it down at once.
    void hide_now();

    double left = 0.0;    // s of its hold left
    bool shake_on = true; // false under reduced motion
    Label* title = nullptr;
    Label* name_label = nullptr;
    Label* reward_label = nullptr;
    [[nodiscard]] double age() const { return _age; }

    // The shake's offset from the strip's rest place at an age, for a shake allowed or not.
    [[nodiscard]] static glm::vec2 shake_at(double age, bool shake_on);

    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return true; }

  protected:
    void process(double dt) override;

  private:
    void place(glm::vec2 offset);

    double _age = 0.0;
};

} // namespace razebrook
