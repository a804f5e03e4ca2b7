// The WCAG 2 contrast arithmetic that holds the theme's colours to the AA level for normal text: relative
// luminance of a colour and the contrast ratio of two colours.
#pragma once

#include <glm/glm.hpp>

namespace razebrook
{

class Contrast
{
  public:
    // The WCAG AA minimum for normal text.
    static constexpr double AA_NORMAL = 4.5;

    // Relative luminance in [0, 1] of an sRGB colour; channels are clamped to 0..1 and alpha plays no part.
    [[nodiscard]] static double luminance(glm::vec4 colour);
    // The contrast ratio in [1, 21]; the same either way round.
    [[nodiscard]] static double ratio(glm::vec4 a, glm::vec4 b);

  private:
    [[nodiscard]] static double _linear(double channel);
};

} // namespace razebrook
