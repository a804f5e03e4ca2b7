// WCAG 2 relative luminance and contrast ratio.
#include "game/contrast.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

double Contrast::_linear(double channel)
{
    // Clamped first: a channel below -0.055 would make the power below a NaN.
    const double c = std::isnan(channel) ? 0.0 : std::clamp(channel, 0.0, 1.0);
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Contrast::luminance(glm::vec4 colour)
{
    return 0.2126 * _linear(static_cast<double>(colour.r)) + 0.7152 * _linear(static_cast<double>(colour.g)) +
           0.0722 * _linear(static_cast<double>(colour.b));
}

double Contrast::ratio(glm::vec4 a, glm::vec4 b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace razebrook
