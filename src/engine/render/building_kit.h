// The custom surface shader of the building's box pieces. Uniforms: "detail" and "relief" (greyscale detail
// image and its relief map: slope in red and green, roughness in alpha), "tile" (metres per repeat),
// "roughness_value", "metallic_value", "specular_value", "tint" (multiplies the instance colour; white by
// default), and the cut-away "open_amount" (0 shut .. 1 open), "open_at" (scene point) and "open_n" (unit
// normal toward the street). Pieces whose instance alpha is 0.5 are marked as aimed at.
#pragma once

#include "engine/draw/shader.h"

#include <memory>

namespace razebrook
{

// One shared shader; every building material refers to it.
[[nodiscard]] std::shared_ptr<Shader> building_kit_shader();

} // namespace razebrook
