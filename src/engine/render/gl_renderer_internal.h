// The insides of the GL ES 3.0 renderer that its files share: the GPU-side records and caches and the one
// Impl that holds them. Each gl_renderer_*.cpp defines the members of one concern, named beside them here.
#pragma once

#include "engine/draw/shader.h"
#include "engine/platform/log.h"
#include "engine/render/gl_renderer.h"

#include <GLES3/gl3.h>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace razebrook
{

struct GlRenderer::Impl
{
    static constexpr GLenum TIME_ELAPSED_EXT = 0x88BF;
    static constexpr GLenum GPU_DISJOINT_EXT = 0x8FBB;
    static constexpr GLenum TEXTURE_MAX_ANISOTROPY_EXT = 0x84FE;
    static constexpr GLenum MAX_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FF;
    static constexpr GLint UNIT_ALBEDO = 0;
    static constexpr GLint UNIT_NORMAL = 1;
    static constexpr GLint UNIT_SHADOW = 2;
    static constexpr GLint UNIT_SKY = 3;
    static constexpr GLint UNIT_CUSTOM = 4;
    // Uploads bind here, a unit no program samples, so a texture uploaded mid-draw never replaces one
    // already bound for that draw.
    static constexpr GLint UNIT_UPLOAD = 15;

    using Clock = std::chrono::steady_clock;

    struct Program
    {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> locations;
        std::uint64_t frame_serial = 0; // the pass whose shared uniforms are already set

        GLint loc(const std::string& name)
        {
            const auto found = locations.find(name);
            if (found != locations.end())
            {
                return found->second;
            }
            const GLint l = glGetUniformLocation(id, name.c_str());
            locations.emplace(name, l);
            return l;
        }
    };

    struct GpuSurface
    {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei index_count = 0;
    };

    struct GpuMesh
    {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        std::vector<GpuSurface> surfaces;
    };

    struct GpuTexture
    {
        std::weak_ptr<const Texture> owner;
        std::uint64_t version = 0;
        GLuint id = 0;
        float max_lod = 0.0F;
    };

    struct Target
    {
        glm::ivec2 size{0};
        glm::ivec2 scene_size{0};
        int samples = -1;
        GLuint final_fbo = 0;
        GLuint final_tex = 0;
        GLuint scene_fbo = 0;
        GLuint scene_color_rb = 0;
        GLuint scene_color_tex = 0;
        GLuint scene_depth_rb = 0;
        GLuint resolve_fbo = 0;
        GLuint resolve_tex = 0;
        std::array<GLuint, 2> queries{0, 0};
        std::array<bool, 2> query_pending{false, false};
        int query_index = 0;
        double last_gpu_ms = 0.0;
        bool has_picture = false;
        glm::ivec2 glow_size{0};
        std::array<GLuint, 2> glow_tex{0, 0};
        std::array<GLuint, 2> glow_fbo{0, 0};
    };

    bool ready = false;
    bool timer_queries = false;
    float max_anisotropy = 0.0F;
    int max_samples = 0;
    std::string device;
    CompileCounts counts;
    std::uint64_t serial = 0;

    std::map<std::tuple<std::uint32_t, std::uint64_t, std::uint64_t>, Program> scene_programs;
    std::map<int, Program> sky_programs;
    std::map<std::string, Program> glow_programs;
    Program canvas_program;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, Target> targets;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::array<glm::vec3, 9>> sh_cache;

    GLuint white_tex = 0;
    GLuint flat_normal_tex = 0;
    GLuint black_float_tex = 0;
    GLuint dummy_depth_tex = 0;
    GLuint empty_vao = 0;
    GLuint stream_vbo = 0;
    GLuint canvas_vao = 0;
    GLuint canvas_vbo = 0;
    GLuint shadow_tex = 0;
    GLuint shadow_fbo = 0;
    glm::ivec2 shadow_size{0};

    // Per-frame values the programs read.
    struct FrameUniforms
    {
        glm::mat4 view_proj{1.0F};
        glm::vec3 camera_pos{0.0F};
        glm::vec3 camera_forward{0, 0, -1};
        glm::vec3 cam_right{1, 0, 0};
        glm::vec3 cam_up{0, 1, 0};
        std::uint32_t features = 0;
        const Environment* env = nullptr;
        const DirectionalLight* sun = nullptr;
        const PointLight* point = nullptr;
        const FramePlan* plan = nullptr;
        std::array<glm::vec3, 9> sh{};
        GLuint sky_tex = 0;
        float sky_max_lod = 0.0F;
        bool depth_only = false;
    } fu;

    FrameStats stats;

    static void log_error(const std::string& line) { Log::error(line); }
    static glm::vec3 srgb_to_linear(glm::vec3 c);

    // [SECTION] gl_renderer.cpp: setup, teardown and the frame
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    FrameStats render(std::uint64_t key, const RenderFrame& frame);

    // [SECTION] gl_renderer_resources.cpp: uploads and their caches
    static GLuint solid_texture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    static void free_mesh(GpuMesh& m);
    void purge();
    GpuMesh& gpu_mesh(const std::shared_ptr<Mesh>& mesh);
    GpuTexture* gpu_texture(const std::shared_ptr<const Texture>& texture);
    // Irradiance of the panorama over pi as nine spherical-harmonic coefficients, in the panorama's frame.
    std::array<glm::vec3, 9> sky_sh(const std::shared_ptr<Texture>& sky);

    // [SECTION] gl_renderer_programs.cpp: programs
    static void bind_samplers(Program& p);
    Program* scene_program(std::uint32_t features, const Shader* custom);
    Program* sky_program(bool filmic, bool panorama);
    Program* canvas();
    Program* glow_program(const char* pass);

    // [SECTION] gl_renderer_targets.cpp: off-screen targets and read-back
    Target& target(std::uint64_t key, glm::ivec2 size, glm::ivec2 scene_size, int samples);
    static void free_target(Target& t);
    Image read_back(std::uint64_t key) const;
    void present(std::uint64_t key, glm::ivec2 window_size);

    // [SECTION] gl_renderer_shadow.cpp: the shadow map and its pass
    static void set_shadow_sampling();
    void ensure_shadow_map(glm::ivec2 size);
    // Shadow pass: each split into its tile of the atlas.
    void shadow_pass(const RenderFrame& frame, const FramePlan& plan);

    // [SECTION] gl_renderer_scene.cpp: the 3D pass
    void set_frame_uniforms(Program& p);
    void bind_texture(GLint unit, GLuint id);
    void set_custom_params(Program& p, const ShaderMaterial& m);
    std::uint32_t material_features(const Material* material, bool billboard);
    // Appends one instance (the affine rows of its matrix, then its colour in linear light) to `data`.
    static void pack_instance(std::vector<float>& data, const glm::mat4& m, glm::vec4 colour);
    // Draws the bound surface once per packed instance.
    void draw_instanced(const std::vector<float>& data, GLsizei index_count, std::size_t count);
    void draw_item(const RenderFrame& frame, const PlanItem& item);
    void draw_background(const RenderFrame& frame);
    void render_3d(const RenderFrame& frame, const FramePlan& plan, Target& t);

    // [SECTION] gl_renderer_glow.cpp: glow
    // Bright pass at a quarter of the 3D size, blurred both ways, then laid over the picture while it is
    // scaled into the viewport's target. False (nothing drawn) when a program is missing.
    bool composite_with_glow(Target& t, GLuint source_tex, const Environment& env);

    // [SECTION] gl_renderer_canvas.cpp: the 2D layers
    void draw_canvas(const RenderFrame& frame);
};

} // namespace razebrook
