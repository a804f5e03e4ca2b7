// The building shader's code: box mapping in the piece's own metres (so textures keep their size on every
// piece), relief from the slope map, the street-side cut-away around the aim and the aim mark.
#include "engine/render/building_kit.h"

namespace razebrook
{

namespace
{

// Defines the surface shader of the building pieces and hands out one shared instance with
// defaults for a plain look. surface first discards fragments in the cut-away: with open_amount 1,
// a point 2 units on the street side goes if it lies within 1.2 + 0.7 = 1.9 of the axis. It then
// drops the box axis the normal points along, divides the other two coordinates by tile and
// samples both images there. An instance alpha within 0.1 of 0.5 adds the aim colour and glow.
constexpr const char* CODE = R"(
uniform sampler2D detail;
uniform sampler2D relief;
uniform vec2 tile;
uniform float roughness_value;
uniform float metallic_value;
uniform float specular_value;
uniform vec4 tint;
uniform float open_amount;
uniform vec3 open_at;
uniform vec3 open_n;

void surface(inout SurfaceData s) {
    if (open_amount > 0.0) {
        vec3 d = v_world_pos - open_at;
        float street = dot(d, open_n);
        float across = length(d - open_n * street);
        // Everything on the street side of the aimed face, inside a widening cylinder, is cut away.
        if (street > 0.06 && across < open_amount * (1.2 + street * 0.35)) discard;
    }
    vec3 an = abs(v_box_normal);
    vec2 uv = an.x > 0.5 ? v_box_pos.zy : (an.y > 0.5 ? v_box_pos.xz : v_box_pos.xy);
    uv /= max(tile, vec2(0.01));
    float g = texture(detail, uv).r;
    vec4 r = texture(relief, uv);
    vec3 base = v_color.rgb * tint.rgb;
    s.albedo = base * (0.55 + 0.9 * g);
    s.alpha = 1.0;
    s.roughness = clamp(roughness_value * (0.8 + 0.4 * r.a), 0.04, 1.0);
    s.metallic = metallic_value;
    s.specular = specular_value;
    vec3 tn = normalize(vec3((r.rg - 0.5) * 1.2, 1.0));
    s.normal = perturb_normal(s.normal, v_world_pos, uv, tn);
    if (abs(v_color.a - 0.5) < 0.1) {
        s.albedo = mix(s.albedo, vec3(1.0, 0.72, 0.2), 0.45);
        s.emission = vec3(0.18, 0.11, 0.02);
    }
}
)";

} // namespace

std::shared_ptr<Shader> building_kit_shader()
{
    // Static, so the lambda runs on the first call alone and later calls return the same object.
    static const std::shared_ptr<Shader> shader = []
    {
        auto s = std::make_shared<Shader>("building_kit", CODE);
        s->set_default("tint", glm::vec4(1.0F));
        s->set_default("tile", glm::vec2(1.0F));
        s->set_default("roughness_value", 0.9F);
        s->set_default("metallic_value", 0.0F);
        s->set_default("specular_value", 0.5F);
        // Zero skips the cut-away branch, the only place where open_at and open_n are read.
        s->set_default("open_amount", 0.0F);
        s->set_default("open_n", glm::vec3(0.0F, 0.0F, 1.0F));
        // Without images the pieces are plain: mid-grey detail, flat relief.
        auto flat = [](glm::vec4 rgba)
        {
            Image image(1, 1);
            image.set_pixel(0, 0, rgba);
            auto t = std::make_shared<Texture>(std::move(image));
            // The pixels hold data and not colours: an sRGB conversion would turn the neutral 0.5
            // of the relief into a slope.
            t->srgb = false;
            t->mipmaps = false;
            return t;
        };
        // Grey 0.5 gives the factor 0.55 + 0.9 * 0.5 = 1.0, so the base colour comes through
        // unchanged.
        s->set_default("detail", flat(glm::vec4(0.5F, 0.5F, 0.5F, 1.0F)));
        s->set_default("relief", flat(glm::vec4(0.5F, 0.5F, 1.0F, 1.0F)));
        return s;
    }();
    return shader;
}

} // namespace razebrook
