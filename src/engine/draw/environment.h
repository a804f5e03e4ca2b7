// The world's look around the lit surfaces: background (flat colour or an equirectangular panorama turned
// about the vertical), ambient light, sky reflections, depth fog, tone mapping and glow.
#pragma once

#include "engine/draw/resource.h"
#include "engine/draw/texture.h"

#include <glm/glm.hpp>
#include <memory>

namespace razebrook
{

class Environment : public Resource
{
  public:
    enum class Background
    {
        COLOR,
        SKY,
    };
    enum class Ambient
    {
        COLOR,
        SKY,
    };
    enum class Tonemap
    {
        LINEAR,
        FILMIC,
    };

    Background background = Background::COLOR;
    glm::vec3 background_color{0.3F, 0.3F, 0.3F}; // sRGB, as picked, like every colour here
    // Equirectangular panorama in linear light: u = 0 looks down -z, u = 0.25 along +x, u = 0.5 along +z;
    // v runs from the zenith (0) to the nadir (1).
    std::shared_ptr<Texture> sky;
    float sky_energy = 1.0F;
    // The panorama turned about +y (right-handed, radians): a panorama direction d shows at yaw(d).
    float sky_yaw_rad = 0.0F;

    Ambient ambient_source = Ambient::COLOR;
    glm::vec3 ambient_color{0.0F}; // sRGB
    float ambient_energy = 1.0F;
    // With a sky source: the share of the sky in the ambient light; the rest comes from the colour.
    float ambient_sky_share = 1.0F;
    // Glossy surfaces mirror the panorama (needs a sky).
    bool reflections = true;

    // Depth fog: amount = density * clamp((d - begin) / (end - begin), 0, 1) ^ curve, d the distance from
    // the lens; the sky is never fogged.
    bool fog_enabled = false;
    glm::vec3 fog_color{0.5F, 0.6F, 0.7F}; // sRGB, as picked
    float fog_light_energy = 1.0F;
    float fog_density = 1.0F;
    float fog_begin_m = 10.0F;
    float fog_end_m = 100.0F;
    float fog_curve = 1.0F;

    Tonemap tonemap = Tonemap::LINEAR;
    // The linear value that filmic tone mapping maps to white.
    float tonemap_white = 1.0F;
    float exposure = 1.0F;

    // Bright parts bleed light into their surroundings. The glow works on the tone-mapped picture (8-bit
    // targets hold no light above white), so the threshold is a displayed brightness from 0 to 1.
    bool glow_enabled = false;
    float glow_threshold = 0.8F;
    float glow_intensity = 0.8F;
};

} // namespace razebrook
