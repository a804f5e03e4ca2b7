// The start screen's title sign: a yellow site sign drawn in code, hanging on two chains from a point above
// the screen's top edge and swinging slowly, with two hazard-striped bands, the game's two-word title and
// four bolts.
#pragma once

#include "engine/draw/draw_list.h"
#include "engine/ui/control.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class Font;

class TitleArt : public Control
{
  public:
    static constexpr float HEIGHT = 600.0F; // px, the control's height on the start screen
    static constexpr glm::vec4 INK{0.09F, 0.08F, 0.06F, 1.0F};
    static constexpr glm::vec4 SHADOW{0.0F, 0.0F, 0.0F, 0.45F};
    static constexpr float PIVOT_ABOVE_PX = 260.0F;
    static constexpr glm::vec2 PLATE_SIZE{840.0F, 440.0F};
    static constexpr float PLATE_TOP_PX = 70.0F;
    static constexpr glm::vec2 SHADOW_OFFSET{14.0F, 18.0F};
    static constexpr float OUTLINE_PX = 10.0F;
    static constexpr float BAND_INSET_PX = 18.0F;
    static constexpr float BAND_HEIGHT_PX = 50.0F;
    static constexpr float STRIPE_EVERY_PX = 56.0F;
    static constexpr float STRIPE_WIDTH_PX = 28.0F;
    static constexpr float CHAIN_TOP_SIDE_PX = 300.0F;
    static constexpr float CHAIN_FOOT_SIDE_PX = 330.0F;
    static constexpr float CHAIN_FOOT_DROP_PX = 34.0F;
    static constexpr float LINK_PX = 26.0F;
    static constexpr float LINK_SQUARE_PX = 18.0F;
    static constexpr float LINK_ALONG_PX = 24.0F;
    static constexpr float LINK_ACROSS_PX = 18.0F;
    static constexpr float LINK_LINE_PX = 6.0F;
    static constexpr glm::vec4 LINK_SQUARE{0.16F, 0.16F, 0.17F, 1.0F};
    static constexpr glm::vec4 LINK_ALONG{0.42F, 0.42F, 0.44F, 1.0F};
    static constexpr glm::vec4 LINK_ACROSS{0.3F, 0.3F, 0.32F, 1.0F};
    static constexpr std::string_view FIRST_WORD = "OSTREL";
    static constexpr float FIRST_BASELINE_PX = 236.0F;
    static constexpr int FIRST_SIZE_PX = 168;
    static constexpr float FIRST_SPACING_PX = 40.0F;
    static constexpr std::string_view SECOND_WORD = "GANTROW";
    static constexpr float SECOND_BASELINE_PX = 360.0F;
    static constexpr int SECOND_SIZE_PX = 132;
    static constexpr float SECOND_SPACING_PX = 6.0F;
    static constexpr float BOLT_INSET_PX = 34.0F;
    static constexpr float BOLT_RADIUS_PX = 13.0F;
    static constexpr float BOLT_SHINE_RADIUS_PX = 6.0F;
    static constexpr float BOLT_SHINE_SHIFT_PX = 3.0F;
    static constexpr float BOLT_SHINE_LIGHTEN = 0.35F;
    static constexpr double SWING_RATE = 0.9;  // rad/s of the swing's phase
    static constexpr double SWING_RAD = 0.018; // the swing's size

    explicit TitleArt(std::string name = "TitleArt");

    // The sign's angle (rad) at t seconds: at most about a degree either way, one swing in about 7 s.
    [[nodiscard]] static double swing_at(double t);

    // The share of the swing drawn: the shell sets it from the root's title motion (0 under reduced motion).
    double motion = 1.0;
    [[nodiscard]] double shown_seconds() const { return _t; }

    // The plate, in the control's own (unrotated) frame, for a control `width` px wide.
    [[nodiscard]] static Rect2 plate(float width);
    // The two hazard bands inside a plate.
    [[nodiscard]] static Rect2 top_band(const Rect2& plate);
    [[nodiscard]] static Rect2 bottom_band(const Rect2& plate);
    // The stripes of a band: slanted quadrilaterals clipped to it (each a convex polygon inside the band).
    [[nodiscard]] static std::vector<std::vector<glm::vec2>> stripes(const Rect2& band);
    // The part of a convex polygon inside an axis-aligned rectangle.
    [[nodiscard]] static std::vector<glm::vec2> clip_to(const std::vector<glm::vec2>& polygon,
                                                        const Rect2& r);

    void draw(DrawList& list) override;
    [[nodiscard]] bool draws_something() const override { return true; }

  protected:
    void on_ready() override;
    void process(double dt) override;

  private:
    // Rebuilds the bands' stripes and the words' runs when the width or the face has changed since.
    void build_for(float width);
    void draw_band(DrawList& list, const Rect2& band,
                   const std::vector<std::vector<glm::vec2>>& band_stripes) const;
    void draw_chain(DrawList& list, glm::vec2 a, glm::vec2 b) const;
    [[nodiscard]] std::optional<DrawGlyphRun> spaced_run(std::string_view text, glm::vec2 centre_baseline,
                                                         int size_px, float spacing_px) const;

    double _t = 0.0;
    std::shared_ptr<const Font> _font;
    // What the swing leaves alone, kept between frames: it depends only on the width and the face.
    std::optional<float> _built_width;
    const Font* _built_font = nullptr;
    std::array<std::vector<std::vector<glm::vec2>>, 2> _band_stripes; // top, bottom
    std::vector<DrawGlyphRun> _word_runs;
};

} // namespace razebrook
