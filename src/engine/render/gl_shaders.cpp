// Shader sources. Lighting is done in linear light; tone mapping and the sRGB encoding happen at the end of
// every 3D program, since the render targets are 8-bit (float targets are not guaranteed on phones).
#include "engine/render/gl_shaders.h"

namespace razebrook
{

namespace
{

// Builds the GLSL ES 3.00 text for the scene, sky, canvas and glow programs; nothing is compiled
// here. Scene programs are variants of one source: a feature mask becomes a block of #define
// lines, and the #ifdef branches in the shader text pick the code. The vertex and fragment halves
// of a program are joined by the names and types of their in and out variables, so both must
// change together. The scene and sky programs share the TONEMAP text, which gives them the same
// exposure, curve and encoding.
std::string defines(std::uint32_t f)
{
    struct Name
    {
        std::uint32_t bit;
        const char* name;
    };
    // These names must match the words tested in the shader text exactly. A misspelt one raises no
    // error, because #ifdef just takes the other branch.
    static constexpr Name NAMES[] = {
        {FEATURE_ALBEDO_TEXTURE, "ALBEDO_TEXTURE"},
        {FEATURE_NORMAL_MAP, "NORMAL_MAP"},
        {FEATURE_TRIPLANAR, "TRIPLANAR"},
        {FEATURE_VERTEX_COLOR_ALBEDO, "VERTEX_COLOR_ALBEDO"},
        {FEATURE_UNSHADED, "UNSHADED"},
        {FEATURE_BILLBOARD, "BILLBOARD"},
        {FEATURE_SUN, "SUN"},
        {FEATURE_SHADOWS, "SHADOWS"},
        {FEATURE_POINT_LIGHT, "POINT_LIGHT"},
        {FEATURE_SKY_AMBIENT, "SKY_AMBIENT"},
        {FEATURE_SKY_REFLECTION, "SKY_REFLECTION"},
        {FEATURE_FOG, "FOG"},
        {FEATURE_FILMIC, "FILMIC"},
        {FEATURE_TEXT, "TEXT"},
        {FEATURE_CUSTOM, "CUSTOM"},
        {FEATURE_DEPTH_ONLY, "DEPTH_ONLY"},
    };
    std::string out;
    // Output follows the table's order, so equal masks give identical text. A mask of FEATURE_SUN
    // and FEATURE_FOG gives "#define SUN" and then "#define FOG", each on its own line.
    for (const Name& n : NAMES)
    {
        if ((f & n.bit) != 0U)
        {
            out += "#define ";
            out += n.name;
            out += "\n";
        }
    }
    return out;
}

// Declares its own uniforms, so a shader that includes it must not declare u_exposure or u_white
// again. The filmic curve is divided by its value at u_white, so an exposed colour equal to
// u_white comes out as exactly 1.0. The curve is 0 at 0, which is why white is held at 0.001 or
// more. The sRGB step uses the straight segment below 0.0031308 and the power curve above it:
// linear 0.5 encodes to about 0.735.
const char* const TONEMAP = R"(
uniform float u_exposure;
uniform float u_white;
vec3 linear_to_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
vec3 filmic_curve(vec3 x) {
    const float A = 0.22 * 4.0;
    const float B = 0.30 * 2.0;
    const float C = 0.10;
    const float D = 0.20;
    const float E = 0.01;
    const float F = 0.30;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}
vec3 tonemap(vec3 c) {
    c *= u_exposure;
#ifdef FILMIC
    float w = max(u_white, 0.001);
    c = filmic_curve(max(c, vec3(0.0))) / filmic_curve(vec3(w)).x;
#endif
    return linear_to_srgb(c);
}
)";

} // namespace

std::string scene_vertex_source(std::uint32_t features)
{
    // GLSL wants #version before anything else, so the defines follow it. The three instance
    // vectors are the rows of a 3 by 4 matrix with the translation in w, and they are turned into
    // columns here. Dividing the normal by the squared scale before applying the model matrix
    // gives the right direction under uneven scale: with scale (2, 1, 1), normal (1, 1, 0) becomes
    // (0.25, 1, 0) and then (0.5, 1, 0) before normalizing. The 1e-12 floor and the upward
    // fallback cover axes scaled to zero. BILLBOARD keeps position and scale but drops the
    // rotation.
    return "#version 300 es\n" + defines(features) + R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_inst0;
layout(location = 5) in vec4 a_inst1;
layout(location = 6) in vec4 a_inst2;
layout(location = 7) in vec4 a_inst_color;
uniform mat4 u_view_proj;
uniform mat4 u_model;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform vec3 u_camera_pos;
out vec3 v_world_pos;
out vec3 v_world_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_box_pos;
out vec3 v_box_normal;
void main() {
    mat4 inst = mat4(vec4(a_inst0.x, a_inst1.x, a_inst2.x, 0.0),
                     vec4(a_inst0.y, a_inst1.y, a_inst2.y, 0.0),
                     vec4(a_inst0.z, a_inst1.z, a_inst2.z, 0.0),
                     vec4(a_inst0.w, a_inst1.w, a_inst2.w, 1.0));
    mat4 model = u_model * inst;
    vec3 scale = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
#ifdef BILLBOARD
    vec3 wp = model[3].xyz + u_cam_right * (a_position.x * scale.x) + u_cam_up * (a_position.y * scale.y);
    vec3 wn = normalize(u_camera_pos - model[3].xyz);
#else
    vec3 wp = (model * vec4(a_position, 1.0)).xyz;
    vec3 safe = max(scale * scale, vec3(1e-12));
    vec3 wn = mat3(model) * (a_normal / safe);
    wn = length(wn) > 0.0 ? normalize(wn) : vec3(0.0, 1.0, 0.0);
#endif
    v_world_pos = wp;
    v_world_normal = wn;
    v_uv = a_uv;
    v_color = a_color * a_inst_color;
    v_box_pos = a_position * scale;
    v_box_normal = a_normal;
    gl_Position = u_view_proj * vec4(wp, 1.0);
}
)";
}

// Pieces are joined in the order GLSL needs: defines, tone mapping, SurfaceData and helpers, then
// uniforms and lighting, then custom code, and main last. Custom code can therefore call
// everything above it, but it must not define those names again.
std::string scene_fragment_source(std::uint32_t features, const std::string& custom_code)
{
    // sampler2DShadow has no default precision in GLSL ES, so it must be stated. perturb_normal
    // needs no tangent attribute, since it derives both tangent directions from how position and
    // UV change between neighbouring pixels. Where the UV is constant those directions are zero,
    // and the 1e-20 floor avoids a division by zero.
    std::string s = "#version 300 es\n" + defines(features) + R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world_pos;
in vec3 v_world_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_box_pos;
in vec3 v_box_normal;
out vec4 frag_color;
uniform vec3 u_camera_pos;
uniform vec3 u_camera_forward;
)" + TONEMAP + R"(
struct SurfaceData {
    vec3 albedo;
    float alpha;
    float roughness;
    float metallic;
    float specular;
    vec3 normal;
    vec3 emission;
};
vec3 srgb_to_linear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
// Bends `n` by a tangent-space normal `tn` along the UV directions found from screen derivatives.
vec3 perturb_normal(vec3 n, vec3 pos, vec2 uv, vec3 tn) {
    vec3 dp1 = dFdx(pos);
    vec3 dp2 = dFdy(pos);
    vec2 duv1 = dFdx(uv);
    vec2 duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n);
    vec3 dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float invmax = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    vec3 r = t * invmax * tn.x + b * invmax * tn.y + n * tn.z;
    return length(r) > 0.0 ? normalize(r) : n;
}
)";
    // The depth-only variant stops before the material uniforms and custom code. It never
    // discards, so a surface writes depth over its whole shape whatever its texture's alpha.
    if ((features & FEATURE_DEPTH_ONLY) != 0U)
    {
        s += "void main() { frag_color = vec4(1.0); }\n";
        return s;
    }
    // shadow_factor picks the split by distance along the camera's forward axis, shifts the point
    // 1.5 shadow texels along the normal to limit self-shadowing, and averages four filtered
    // comparisons. Shadows fade over the last tenth of the range: with split ends at 20 and 100,
    // depth 95 uses split 1 and gets a fade of 0.5, which halves the shadow. Beyond the last split
    // all is lit. In pano_uv, -z maps to u = 0, +x to 0.25 and -x to -0.25, which floor wraps to
    // 0.75; straight up is v = 0.
    s += R"(
uniform vec4 u_albedo;
uniform sampler2D u_albedo_tex;
uniform sampler2D u_normal_tex;
uniform vec3 u_uv_scale;
uniform vec3 u_uv_offset;
uniform float u_roughness;
uniform float u_metallic;
uniform float u_specular;
uniform float u_normal_strength;
uniform float u_triplanar_sharpness;
uniform vec4 u_outline_color;

uniform vec3 u_sun_dir;      // toward the light
uniform vec3 u_sun_radiance; // colour times energy
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_mat[2];
uniform float u_split_far[2];
uniform int u_splits;
uniform float u_shadow_texel[2];
uniform vec2 u_shadow_map_px;
uniform float u_shadow_bias;

uniform vec3 u_point_pos;
uniform vec3 u_point_radiance;
uniform float u_point_range;
uniform float u_point_atten;

uniform vec3 u_ambient;       // flat part of the ambient light
uniform float u_sky_share;    // sky part
uniform vec3 u_sh[9];         // sky irradiance / pi, panorama frame
uniform mat3 u_sky_rot;       // world direction to panorama direction
uniform sampler2D u_sky;
uniform float u_sky_energy;
uniform float u_sky_max_lod;

uniform vec3 u_fog_color;     // linear, times its energy
uniform vec4 u_fog;           // density, begin, end, curve

const float PI = 3.14159265;

vec3 sh_irradiance(vec3 n) {
    vec3 d = u_sky_rot * n;
    return max(u_sh[0] * 0.282095
        + u_sh[1] * 0.488603 * d.y + u_sh[2] * 0.488603 * d.z + u_sh[3] * 0.488603 * d.x
        + u_sh[4] * 1.092548 * d.x * d.y + u_sh[5] * 1.092548 * d.y * d.z
        + u_sh[6] * 0.315392 * (3.0 * d.z * d.z - 1.0) + u_sh[7] * 1.092548 * d.x * d.z
        + u_sh[8] * 0.546274 * (d.x * d.x - d.y * d.y), vec3(0.0));
}
vec2 pano_uv(vec3 d) {
    float u = atan(d.x, -d.z) / (2.0 * PI);
    u = u - floor(u);
    float v = acos(clamp(d.y, -1.0, 1.0)) / PI;
    return vec2(u, v);
}
vec3 env_brdf(vec3 f0, float roughness, float nv) {
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
    return f0 * ab.x + ab.y;
}
vec3 brdf(SurfaceData s, vec3 n, vec3 v, vec3 l, vec3 radiance) {
    float nl = max(dot(n, l), 0.0);
    if (nl <= 0.0) return vec3(0.0);
    vec3 h = normalize(l + v);
    float nv = max(dot(n, v), 1e-4);
    float nh = max(dot(n, h), 0.0);
    float vh = max(dot(v, h), 0.0);
    float a = max(s.roughness * s.roughness, 0.002);
    float a2 = a * a;
    float dd = nh * nh * (a2 - 1.0) + 1.0;
    float D = a2 / (PI * dd * dd);
    float k = a * 0.5;
    float vis = 0.25 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k));
    vec3 f0 = mix(vec3(0.16 * s.specular * s.specular), s.albedo, s.metallic);
    vec3 F = f0 + (1.0 - f0) * pow(1.0 - vh, 5.0);
    vec3 diffuse = s.albedo * (1.0 - s.metallic) / PI;
    return (diffuse * (1.0 - F) + D * vis * F) * radiance * nl;
}
float shadow_factor(vec3 n) {
#ifdef SHADOWS
    float depth = dot(v_world_pos - u_camera_pos, u_camera_forward);
    int split = depth < u_split_far[0] ? 0 : 1;
    if (split >= u_splits || depth > u_split_far[u_splits - 1]) return 1.0;
    float texel = split == 0 ? u_shadow_texel[0] : u_shadow_texel[1];
    vec3 p = v_world_pos + n * texel * 1.5;
    vec4 c = (split == 0 ? u_shadow_mat[0] : u_shadow_mat[1]) * vec4(p, 1.0);
    vec3 sc = c.xyz / c.w;
    sc.z -= u_shadow_bias * 0.002;
    vec2 o = 1.0 / u_shadow_map_px;
    float sum = texture(u_shadow_map, vec3(sc.xy + vec2(-0.5, -0.5) * o, sc.z))
              + texture(u_shadow_map, vec3(sc.xy + vec2(0.5, -0.5) * o, sc.z))
              + texture(u_shadow_map, vec3(sc.xy + vec2(-0.5, 0.5) * o, sc.z))
              + texture(u_shadow_map, vec3(sc.xy + vec2(0.5, 0.5) * o, sc.z));
    float lit = sum * 0.25;
    float last = u_split_far[u_splits - 1];
    float fade = clamp((depth - last * 0.9) / (last * 0.1), 0.0, 1.0);
    return mix(lit, 1.0, fade);
#else
    return 1.0;
#endif
}
vec4 sample_albedo(vec3 n) {
#ifdef TRIPLANAR
    vec3 w = pow(abs(n), vec3(max(u_triplanar_sharpness, 0.01)));
    w /= max(w.x + w.y + w.z, 1e-5);
    vec3 p = v_world_pos * u_uv_scale + u_uv_offset;
    return texture(u_albedo_tex, p.zy) * w.x + texture(u_albedo_tex, p.xz) * w.y + texture(u_albedo_tex, p.xy) * w.z;
#else
    return texture(u_albedo_tex, v_uv * u_uv_scale.xy + u_uv_offset.xy);
#endif
}
vec3 sample_normal(vec3 n) {
#ifdef TRIPLANAR
    vec3 w = pow(abs(n), vec3(max(u_triplanar_sharpness, 0.01)));
    w /= max(w.x + w.y + w.z, 1e-5);
    vec3 p = v_world_pos * u_uv_scale + u_uv_offset;
    vec3 tx = texture(u_normal_tex, p.zy).xyz * 2.0 - 1.0;
    vec3 ty = texture(u_normal_tex, p.xz).xyz * 2.0 - 1.0;
    vec3 tz = texture(u_normal_tex, p.xy).xyz * 2.0 - 1.0;
    // Each projection's tangent-space normal swizzled onto its axis (whiteout-style blend).
    vec3 sx = sign(n);
    vec3 nx = vec3(tx.z * sx.x, tx.y, tx.x);
    vec3 ny = vec3(ty.x, ty.z * sx.y, ty.y);
    vec3 nz = vec3(tz.x, tz.y, tz.z * sx.z);
    vec3 blended = normalize(nx * w.x + ny * w.y + nz * w.z);
    return normalize(mix(n, blended, clamp(u_normal_strength, 0.0, 1.0)));
#else
    vec3 tn = texture(u_normal_tex, v_uv * u_uv_scale.xy + u_uv_offset.xy).xyz * 2.0 - 1.0;
    tn.xy *= u_normal_strength;
    return perturb_normal(n, v_world_pos, v_uv * u_uv_scale.xy, normalize(tn));
#endif
}
)";
    // The custom code must define surface() with an inout SurfaceData parameter, or its changes
    // never reach main. It starts from the defaults set there, with albedo and alpha taken from
    // the vertex colour.
    if ((features & FEATURE_CUSTOM) != 0U)
    {
        s += "\n// ---- custom shader ----\n" + custom_code + "\n// ---- end ----\n";
    }
    // TEXT lays the fill (red) over the outline (green): fill 0.5 over outline 1.0 gives alpha 1.0
    // and an even mix. That mix is done on encoded colours and then made linear, because tonemap
    // encodes again at the end. Point light reaches zero at its range: distance 5 of 10 with
    // attenuation 2 gives 0.25. Fog is mixed in linear light before tone mapping and also covers
    // unshaded surfaces: density 0.8 from 10 to 110 with curve 1 gives 0.4 at distance 60.
    s += R"(
void main() {
    vec3 n = normalize(v_world_normal);
    if (!gl_FrontFacing) n = -n;
    SurfaceData s;
    s.albedo = vec3(1.0);
    s.alpha = 1.0;
    s.roughness = 1.0;
    s.metallic = 0.0;
    s.specular = 0.5;
    s.normal = n;
    s.emission = vec3(0.0);
#if defined(TEXT)
    vec4 t = texture(u_albedo_tex, v_uv);
    vec4 fill = u_albedo;
    vec4 line = u_outline_color;
    float fa = t.r * fill.a;
    float oa = t.g * line.a;
    float alpha = fa + oa * (1.0 - fa);
    if (alpha <= 0.003) discard;
    vec3 col = (fill.rgb * fa + line.rgb * oa * (1.0 - fa)) / max(alpha, 1e-4);
    s.albedo = srgb_to_linear(col);
    s.alpha = alpha;
#elif defined(CUSTOM)
    s.albedo = v_color.rgb;
    s.alpha = v_color.a;
    surface(s);
#else
    vec4 base = u_albedo * v_color;
#ifdef ALBEDO_TEXTURE
    base *= sample_albedo(n);
#endif
    s.albedo = base.rgb;
    s.alpha = base.a;
    s.roughness = u_roughness;
    s.metallic = u_metallic;
    s.specular = u_specular;
#ifdef NORMAL_MAP
    s.normal = sample_normal(n);
#endif
#endif
    vec3 color;
#if defined(UNSHADED) || defined(TEXT)
    color = s.albedo + s.emission;
#else
    vec3 v = normalize(u_camera_pos - v_world_pos);
    vec3 nn = normalize(s.normal);
    float nv = max(dot(nn, v), 1e-4);
    vec3 f0 = mix(vec3(0.16 * s.specular * s.specular), s.albedo, s.metallic);
    vec3 ambient = u_ambient;
#ifdef SKY_AMBIENT
    ambient += u_sky_share * u_sky_energy * sh_irradiance(nn);
#endif
    vec3 spec_env = env_brdf(f0, s.roughness, nv);
    color = s.albedo * (1.0 - s.metallic) * ambient * (1.0 - spec_env);
#ifdef SKY_REFLECTION
    vec3 r = reflect(-v, nn);
    vec3 refl = textureLod(u_sky, pano_uv(u_sky_rot * r), s.roughness * u_sky_max_lod).rgb * u_sky_energy;
    color += refl * spec_env;
#else
    color += ambient * spec_env;
#endif
#ifdef SUN
    color += brdf(s, nn, v, u_sun_dir, u_sun_radiance) * shadow_factor(normalize(v_world_normal));
#endif
#ifdef POINT_LIGHT
    vec3 to_light = u_point_pos - v_world_pos;
    float dist = length(to_light);
    float fall = pow(max(1.0 - dist / max(u_point_range, 1e-3), 0.0), max(u_point_atten, 0.01));
    color += brdf(s, nn, v, to_light / max(dist, 1e-4), u_point_radiance * fall);
#endif
    color += s.emission;
#endif
#ifdef FOG
    float dist_fog = length(v_world_pos - u_camera_pos);
    float span = max(u_fog.z - u_fog.y, 1e-3);
    float amount = u_fog.x * pow(clamp((dist_fog - u_fog.y) / span, 0.0, 1.0), max(u_fog.w, 0.01));
    color = mix(color, u_fog_color, clamp(amount, 0.0, 1.0));
#endif
    frag_color = vec4(tonemap(color), s.alpha);
}
)";
    return s;
}

std::string sky_vertex_source()
{
    // Draw this with three vertices and no attributes. Vertex ids 0, 1 and 2 give (-1, -1), (3,
    // -1) and (-1, 3), one triangle that covers the whole screen. Depth is exactly 1.0, the far
    // plane, so against a depth buffer cleared to 1.0 the test must accept equal values.
    return R"(#version 300 es
precision highp float;
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

std::string sky_fragment_source(bool filmic, bool panorama)
{
    std::string s = "#version 300 es\n";
    // This is the same word that TONEMAP tests, so the filmic choice here should match the scene's
    // FEATURE_FILMIC, or sky and objects get different curves.
    if (filmic)
    {
        s += "#define FILMIC\n";
    }
    if (panorama)
    {
        s += "#define PANORAMA\n";
    }
    // The view direction runs from the unprojected near point to the far point, so the camera's
    // position cancels out and both perspective and orthographic projections work. The mapping to
    // u and v repeats pano_uv in the scene shader; change both together, or reflections will no
    // longer line up with the visible sky. Level 0 is read explicitly because u jumps from 1 to 0
    // at the wrap, and automatic mip selection would draw a seam there. Without PANORAMA the
    // result is the flat u_color, still tone mapped.
    s += R"(
precision highp float;
in vec2 v_ndc;
out vec4 frag_color;
uniform mat4 u_inv_view_proj;
uniform mat3 u_sky_rot;
uniform sampler2D u_sky;
uniform float u_sky_energy;
uniform vec3 u_color;
)" + std::string(TONEMAP) +
         R"(
const float PI = 3.14159265;
void main() {
#ifdef PANORAMA
    vec4 far_p = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec4 near_p = u_inv_view_proj * vec4(v_ndc, -1.0, 1.0);
    vec3 dir = normalize(far_p.xyz / far_p.w - near_p.xyz / near_p.w);
    vec3 d = u_sky_rot * dir;
    float u = atan(d.x, -d.z) / (2.0 * PI);
    u = u - floor(u);
    float v = acos(clamp(d.y, -1.0, 1.0)) / PI;
    vec3 c = textureLod(u_sky, vec2(u, v), 0.0).rgb * u_sky_energy;
#else
    vec3 c = u_color;
#endif
    frag_color = vec4(tonemap(c), 1.0);
}
)";
    return s;
}

std::string canvas_vertex_source()
{
    // Positions are in units of u_size with the origin at the top left and y pointing down, hence
    // the flipped y. With u_size 800 by 600, (400, 150) becomes (0, 0.5). Neither part of u_size
    // may be zero.
    return R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_size;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = vec4(a_position.x / u_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_size.y * 2.0, 0.0, 1.0);
}
)";
}

std::string canvas_fragment_source()
{
    // The mode arrives as an interpolated float, so it is compared at 0.5 and 1.5, and a
    // triangle's three vertices must carry the same value. Mode 0 draws the texture times the
    // colour, mode 1 uses red as coverage and mode 2 uses green, the same fill and outline
    // channels as the scene's TEXT variant. u_encode_srgb affects mode 0 only and encodes the
    // texture before it is tinted. Nothing here is tone mapped.
    return R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
out vec4 frag_color;
uniform sampler2D u_texture;
uniform bool u_encode_srgb;
vec3 linear_to_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
    vec4 t = texture(u_texture, v_uv);
    if (v_mode > 1.5) {
        frag_color = vec4(v_color.rgb, v_color.a * t.g);
    } else if (v_mode > 0.5) {
        frag_color = vec4(v_color.rgb, v_color.a * t.r);
    } else {
        if (u_encode_srgb) t.rgb = linear_to_srgb(t.rgb);
        frag_color = v_color * t;
    }
}
)";
}

std::string screen_vertex_source()
{
    // The same three-vertex triangle as the sky's, with a UV for reading a texture. The corners
    // get UVs (0, 0), (2, 0) and (0, 2), so the visible part spans exactly 0 to 1.
    return R"(#version 300 es
precision highp float;
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

std::string glow_fragment_source(const char* pass)
{
    // The pass name becomes a macro: "bright" and "blur" pick their branches, and another
    // identifier falls through to the final mix. With threshold 0.8, a luminance of 0.9 keeps half
    // its colour. The blur reads nine taps along u_step, so a round blur takes one run across and
    // one down; its weights add up to about 1, which keeps brightness steady. The mix adds glow
    // only into the room left below white: base 0.8 with glow 0.5 gives 0.9. The base's alpha is
    // kept.
    return std::string("#version 300 es\n#define ") + pass + R"(
precision highp float;
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_texture;
uniform sampler2D u_glow;
uniform vec2 u_step;
uniform float u_threshold;
uniform float u_intensity;
void main() {
#if defined(bright)
    // Four taps average the picture down; only what stands above the threshold glows.
    vec3 c = (texture(u_texture, v_uv + vec2(-u_step.x, -u_step.y)).rgb + texture(u_texture, v_uv + vec2(u_step.x, -u_step.y)).rgb
            + texture(u_texture, v_uv + vec2(-u_step.x, u_step.y)).rgb + texture(u_texture, v_uv + vec2(u_step.x, u_step.y)).rgb) * 0.25;
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    frag_color = vec4(c * clamp((l - u_threshold) / max(1.0 - u_threshold, 1e-3), 0.0, 1.0), 1.0);
#elif defined(blur)
    const float w[5] = float[5](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(u_texture, v_uv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(u_texture, v_uv + u_step * float(i)).rgb * w[i];
        c += texture(u_texture, v_uv - u_step * float(i)).rgb * w[i];
    }
    frag_color = vec4(c, 1.0);
#else
    vec4 base = texture(u_texture, v_uv);
    vec3 g = texture(u_glow, v_uv).rgb * u_intensity;
    frag_color = vec4(base.rgb + g * (1.0 - base.rgb), base.a);
#endif
}
)";
}

} // namespace razebrook
