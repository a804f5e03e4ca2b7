// The GL ES 3.0 renderer: caches, programs, the shadow, background, 3D and 2D passes, resolve and read-back.
#include "engine/render/gl_renderer.h"

#include "engine/draw/draw_list.h"
#include "engine/draw/shader.h"
#include "engine/draw/text_3d.h"
#include "engine/platform/log.h"
#include "engine/render/canvas_geometry.h"
#include "engine/render/gl_shaders.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>
#include <unordered_map>

namespace razebrook
{

namespace
{

constexpr GLenum TIME_ELAPSED_EXT = 0x88BF;
constexpr GLenum GPU_DISJOINT_EXT = 0x8FBB;
constexpr GLenum TEXTURE_MAX_ANISOTROPY_EXT = 0x84FE;
constexpr GLenum MAX_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FF;

constexpr GLint UNIT_ALBEDO = 0;
constexpr GLint UNIT_NORMAL = 1;
constexpr GLint UNIT_SHADOW = 2;
constexpr GLint UNIT_SKY = 3;
constexpr GLint UNIT_CUSTOM = 4;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

glm::vec3 srgb_to_linear(glm::vec3 c)
{
    glm::vec3 out;
    for (int i = 0; i < 3; ++i)
    {
        out[i] = c[i] <= 0.04045F ? c[i] / 12.92F : std::pow((c[i] + 0.055F) / 1.055F, 2.4F);
    }
    return out;
}

void log_error(const std::string& line) { Log::error(line); }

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

GLuint compile_shader(GLenum type, const std::string& source, std::string& error)
{
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0)
    {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link_program(const std::string& vs, const std::string& fs, std::string& error)
{
    const GLuint v = compile_shader(GL_VERTEX_SHADER, vs, error);
    if (v == 0)
    {
        return 0;
    }
    const GLuint f = compile_shader(GL_FRAGMENT_SHADER, fs, error);
    if (f == 0)
    {
        glDeleteShader(v);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0)
    {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace

struct GlRenderer::Impl
{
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

    Impl()
    {
        const GLubyte* version = glGetString(GL_VERSION);
        if (version == nullptr)
        {
            log_error("GlRenderer: no current GL context; nothing will be drawn.");
            return;
        }
        const std::string v(reinterpret_cast<const char*>(version));
        int major = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        if (v.find("OpenGL ES") == std::string::npos || major < 3)
        {
            log_error("GlRenderer: the context is not GL ES 3.0 (" + v + "); nothing will be drawn.");
            return;
        }
        const GLubyte* renderer = glGetString(GL_RENDERER);
        device = renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "";
        GLint n = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &n);
        for (GLint i = 0; i < n; ++i)
        {
            const char* ext =
                reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (ext == nullptr)
            {
                continue;
            }
            if (std::strcmp(ext, "GL_EXT_disjoint_timer_query") == 0)
            {
                timer_queries = true;
            }
            if (std::strcmp(ext, "GL_EXT_texture_filter_anisotropic") == 0)
            {
                glGetFloatv(MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max_anisotropy);
            }
        }
        glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
        while (glGetError() != GL_NO_ERROR)
        {
        }
        white_tex = solid_texture(255, 255, 255, 255);
        flat_normal_tex = solid_texture(128, 128, 255, 255);
        glGenTextures(1, &black_float_tex);
        glBindTexture(GL_TEXTURE_2D, black_float_tex);
        const std::uint16_t zero[4] = {0, 0, 0, 0};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, 1, 1, 0, GL_RGBA, GL_HALF_FLOAT, zero);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenTextures(1, &dummy_depth_tex);
        glBindTexture(GL_TEXTURE_2D, dummy_depth_tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        set_shadow_sampling();
        glGenVertexArrays(1, &empty_vao);
        glGenBuffers(1, &stream_vbo);
        glGenVertexArrays(1, &canvas_vao);
        glGenBuffers(1, &canvas_vbo);
        glBindVertexArray(canvas_vao);
        glBindBuffer(GL_ARRAY_BUFFER, canvas_vbo);
        const auto stride = static_cast<GLsizei>(sizeof(CanvasVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(CanvasVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(CanvasVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(CanvasVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(CanvasVertex, mode)));
        glBindVertexArray(0);
        ready = true;
    }

    ~Impl()
    {
        if (!ready)
        {
            return;
        }
        for (auto& [key, p] : scene_programs)
        {
            glDeleteProgram(p.id);
        }
        for (auto& [key, p] : sky_programs)
        {
            glDeleteProgram(p.id);
        }
        for (auto& [key, p] : glow_programs)
        {
            glDeleteProgram(p.id);
        }
        glDeleteProgram(canvas_program.id);
        for (auto& [id, m] : meshes)
        {
            free_mesh(m);
        }
        for (auto& [id, t] : textures)
        {
            glDeleteTextures(1, &t.id);
        }
        for (auto& [key, t] : targets)
        {
            free_target(t);
        }
        const GLuint texs[] = {white_tex, flat_normal_tex, black_float_tex, dummy_depth_tex, shadow_tex};
        glDeleteTextures(5, texs);
        glDeleteFramebuffers(1, &shadow_fbo);
        glDeleteVertexArrays(1, &empty_vao);
        glDeleteVertexArrays(1, &canvas_vao);
        glDeleteBuffers(1, &stream_vbo);
        glDeleteBuffers(1, &canvas_vbo);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    static GLuint solid_texture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
    {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        const std::uint8_t px[4] = {r, g, b, a};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return t;
    }

    static void set_shadow_sampling()
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }

    static void free_mesh(GpuMesh& m)
    {
        for (GpuSurface& s : m.surfaces)
        {
            glDeleteVertexArrays(1, &s.vao);
            glDeleteBuffers(1, &s.vbo);
            glDeleteBuffers(1, &s.ibo);
        }
        m.surfaces.clear();
    }

    static void free_target(Target& t)
    {
        glDeleteFramebuffers(1, &t.final_fbo);
        glDeleteFramebuffers(1, &t.scene_fbo);
        glDeleteFramebuffers(1, &t.resolve_fbo);
        const GLuint texs[] = {t.final_tex, t.scene_color_tex, t.resolve_tex};
        glDeleteTextures(3, texs);
        const GLuint rbs[] = {t.scene_color_rb, t.scene_depth_rb};
        glDeleteRenderbuffers(2, rbs);
        if (t.queries[0] != 0)
        {
            glDeleteQueries(2, t.queries.data());
        }
        glDeleteTextures(2, t.glow_tex.data());
        glDeleteFramebuffers(2, t.glow_fbo.data());
        t = Target{};
    }

    // ---- [SECTION] caches ----------------------------------------------------------------------------

    void purge()
    {
        for (auto it = meshes.begin(); it != meshes.end();)
        {
            if (it->second.owner.expired())
            {
                free_mesh(it->second);
                it = meshes.erase(it);
            }
            else
            {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();)
        {
            if (it->second.owner.expired())
            {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }

    GpuMesh& gpu_mesh(const std::shared_ptr<Mesh>& mesh)
    {
        GpuMesh& g = meshes[mesh->resource_id()];
        if (g.version == mesh->version() && !g.owner.expired())
        {
            return g;
        }
        free_mesh(g);
        g.owner = mesh;
        g.version = mesh->version();
        for (const MeshSurface& s : mesh->surfaces())
        {
            GpuSurface gs;
            std::vector<float> data;
            data.reserve(s.positions.size() * 12U);
            for (std::size_t i = 0; i < s.positions.size(); ++i)
            {
                const glm::vec3 p = s.positions[i];
                const glm::vec3 n = i < s.normals.size() ? s.normals[i] : glm::vec3(0, 1, 0);
                const glm::vec2 uv = i < s.uvs.size() ? s.uvs[i] : glm::vec2(0.0F);
                const glm::vec4 c = i < s.colors.size() ? s.colors[i] : glm::vec4(1.0F);
                data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
            }
            glGenVertexArrays(1, &gs.vao);
            glGenBuffers(1, &gs.vbo);
            glGenBuffers(1, &gs.ibo);
            glBindVertexArray(gs.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gs.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                         GL_STATIC_DRAW);
            const GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(8 * sizeof(float)));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gs.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(s.indices.size() * sizeof(std::uint32_t)), s.indices.data(),
                         GL_STATIC_DRAW);
            glBindVertexArray(0);
            gs.index_count = static_cast<GLsizei>(s.indices.size());
            g.surfaces.push_back(gs);
        }
        return g;
    }

    GpuTexture* gpu_texture(const std::shared_ptr<const Texture>& texture)
    {
        if (!texture || texture->image().is_empty())
        {
            return nullptr;
        }
        GpuTexture& g = textures[texture->resource_id()];
        if (g.id != 0 && g.version == texture->version() && !g.owner.expired())
        {
            return &g;
        }
        if (g.id == 0)
        {
            glGenTextures(1, &g.id);
        }
        g.owner = texture;
        g.version = texture->version();
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const Image& image = texture->image();
        int levels = 1;
        if (image.format() == Image::Format::RGBAF)
        {
            // Half floats filter everywhere on ES 3.0 but cannot always be rendered to, so the mip chain is
            // made on the CPU.
            Image level = image;
            int lod = 0;
            while (true)
            {
                std::vector<std::uint16_t> half(level.floats().size());
                for (std::size_t i = 0; i < half.size(); ++i)
                {
                    half[i] = glm::packHalf1x16(level.floats()[i]);
                }
                glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA16F, level.width(), level.height(), 0, GL_RGBA,
                             GL_HALF_FLOAT, half.data());
                if (!texture->mipmaps || (level.width() == 1 && level.height() == 1))
                {
                    break;
                }
                level = level.halved();
                ++lod;
            }
            levels = lod + 1;
        }
        else
        {
            const GLenum internal = texture->srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), image.width(), image.height(), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, image.bytes().data());
            if (texture->mipmaps)
            {
                glGenerateMipmap(GL_TEXTURE_2D);
                levels = 1 + static_cast<int>(std::floor(std::log2(std::max(image.width(), image.height()))));
            }
        }
        g.max_lod = static_cast<float>(levels - 1);
        const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        const bool mips = texture->mipmaps && levels > 1;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        texture->filter_linear ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                                               : (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        texture->filter_linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
        if (max_anisotropy > 1.0F && mips)
        {
            glTexParameterf(GL_TEXTURE_2D, TEXTURE_MAX_ANISOTROPY_EXT,
                            std::clamp(texture->anisotropy, 1.0F, max_anisotropy));
        }
        return &g;
    }

    // Irradiance of the panorama over pi as nine spherical-harmonic coefficients, in the panorama's frame.
    std::array<glm::vec3, 9> sky_sh(const std::shared_ptr<Texture>& sky)
    {
        const auto key = std::make_pair(sky->resource_id(), sky->version());
        const auto found = sh_cache.find(key);
        if (found != sh_cache.end())
        {
            return found->second;
        }
        std::array<glm::vec3, 9> sh{};
        const Image& img = sky->image();
        const int step = std::max(1, img.width() / 128);
        const float pi = 3.14159265F;
        float total = 0.0F;
        for (int y = 0; y < img.height(); y += step)
        {
            const float theta = (static_cast<float>(y) + 0.5F) / static_cast<float>(img.height()) * pi;
            const float st = std::sin(theta);
            for (int x = 0; x < img.width(); x += step)
            {
                const float phi =
                    (static_cast<float>(x) + 0.5F) / static_cast<float>(img.width()) * 2.0F * pi;
                const glm::vec3 d(std::sin(phi) * st, std::cos(theta), -std::cos(phi) * st);
                glm::vec3 c = glm::vec3(img.pixel(x, y));
                if (img.format() == Image::Format::RGBA8 && sky->srgb)
                {
                    c = srgb_to_linear(c);
                }
                const float w = st;
                const float basis[9] = {0.282095F,
                                        0.488603F * d.y,
                                        0.488603F * d.z,
                                        0.488603F * d.x,
                                        1.092548F * d.x * d.y,
                                        1.092548F * d.y * d.z,
                                        0.315392F * (3.0F * d.z * d.z - 1.0F),
                                        1.092548F * d.x * d.z,
                                        0.546274F * (d.x * d.x - d.y * d.y)};
                for (int i = 0; i < 9; ++i)
                {
                    sh[static_cast<std::size_t>(i)] += c * basis[i] * w;
                }
                total += w;
            }
        }
        // Normalise the sum to the sphere's 4 pi, then convolve with the cosine lobe and divide by pi.
        const float norm = total > 0.0F ? 4.0F * pi / total : 0.0F;
        const float band[9] = {1.0F,  2.0F / 3.0F, 2.0F / 3.0F, 2.0F / 3.0F, 0.25F,
                               0.25F, 0.25F,       0.25F,       0.25F};
        for (int i = 0; i < 9; ++i)
        {
            sh[static_cast<std::size_t>(i)] *= norm * band[i];
        }
        sh_cache[key] = sh;
        return sh;
    }

    // ---- [SECTION] programs --------------------------------------------------------------------------

    static void bind_samplers(Program& p)
    {
        glUseProgram(p.id);
        glUniform1i(p.loc("u_albedo_tex"), UNIT_ALBEDO);
        glUniform1i(p.loc("u_normal_tex"), UNIT_NORMAL);
        glUniform1i(p.loc("u_shadow_map"), UNIT_SHADOW);
        glUniform1i(p.loc("u_sky"), UNIT_SKY);
        glUniform1i(p.loc("u_texture"), UNIT_ALBEDO);
    }

    Program* scene_program(std::uint32_t features, const Shader* custom)
    {
        const auto key = std::make_tuple(features, custom != nullptr ? custom->resource_id() : 0U,
                                         custom != nullptr ? custom->version() : 0U);
        auto found = scene_programs.find(key);
        if (found != scene_programs.end())
        {
            return found->second.id != 0 ? &found->second : nullptr;
        }
        std::string error;
        Program p;
        p.id = link_program(
            scene_vertex_source(features),
            scene_fragment_source(features, custom != nullptr ? custom->code() : std::string()), error);
        if ((features & FEATURE_DEPTH_ONLY) != 0U)
        {
            counts.mesh += 1;
        }
        else
        {
            counts.surface += 1;
        }
        if (p.id == 0)
        {
            log_error("GlRenderer: a 3D program did not build" +
                      (custom != nullptr ? " (shader \"" + custom->name() + "\")" : std::string()) +
                      "; its surfaces are not drawn: " + error);
        }
        else
        {
            bind_samplers(p);
        }
        auto [it, inserted] = scene_programs.emplace(key, std::move(p));
        return it->second.id != 0 ? &it->second : nullptr;
    }

    Program* sky_program(bool filmic, bool panorama)
    {
        const int key = (filmic ? 1 : 0) | (panorama ? 2 : 0);
        auto found = sky_programs.find(key);
        if (found == sky_programs.end())
        {
            std::string error;
            Program p;
            p.id = link_program(sky_vertex_source(), sky_fragment_source(filmic, panorama), error);
            counts.surface += 1;
            if (p.id == 0)
            {
                log_error("GlRenderer: the background program did not build; the background stays clear: " +
                          error);
            }
            else
            {
                bind_samplers(p);
            }
            found = sky_programs.emplace(key, std::move(p)).first;
        }
        return found->second.id != 0 ? &found->second : nullptr;
    }

    Program* canvas()
    {
        if (canvas_program.id == 0 && canvas_program.frame_serial == 0)
        {
            std::string error;
            canvas_program.id = link_program(canvas_vertex_source(), canvas_fragment_source(), error);
            canvas_program.frame_serial = 1;
            counts.canvas += 1;
            if (canvas_program.id == 0)
            {
                log_error("GlRenderer: the 2D program did not build; 2D layers are not drawn: " + error);
            }
            else
            {
                bind_samplers(canvas_program);
            }
        }
        return canvas_program.id != 0 ? &canvas_program : nullptr;
    }

    Program* glow_program(const char* pass)
    {
        auto found = glow_programs.find(pass);
        if (found == glow_programs.end())
        {
            std::string error;
            Program p;
            p.id = link_program(screen_vertex_source(), glow_fragment_source(pass), error);
            counts.canvas += 1;
            if (p.id == 0)
            {
                log_error("GlRenderer: a glow program did not build; the picture is shown without glow: " +
                          error);
            }
            else
            {
                glUseProgram(p.id);
                glUniform1i(p.loc("u_texture"), 0);
                glUniform1i(p.loc("u_glow"), 1);
            }
            found = glow_programs.emplace(pass, std::move(p)).first;
        }
        return found->second.id != 0 ? &found->second : nullptr;
    }

    // Bright pass at a quarter of the 3D size, blurred both ways, then laid over the picture while it is
    // scaled into the viewport's target. False (nothing drawn) when a program is missing.
    bool composite_with_glow(Target& t, GLuint source_tex, const Environment& env)
    {
        Program* bright = glow_program("bright");
        Program* blur = glow_program("blur");
        Program* composite = glow_program("composite");
        if (bright == nullptr || blur == nullptr || composite == nullptr)
        {
            return false;
        }
        const glm::ivec2 gs = glm::max(t.scene_size / 4, glm::ivec2(1));
        if (t.glow_size != gs)
        {
            glDeleteTextures(2, t.glow_tex.data());
            glDeleteFramebuffers(2, t.glow_fbo.data());
            glGenTextures(2, t.glow_tex.data());
            glGenFramebuffers(2, t.glow_fbo.data());
            for (int i = 0; i < 2; ++i)
            {
                glBindTexture(GL_TEXTURE_2D, t.glow_tex[static_cast<std::size_t>(i)]);
                glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, gs.x, gs.y);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glBindFramebuffer(GL_FRAMEBUFFER, t.glow_fbo[static_cast<std::size_t>(i)]);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                       t.glow_tex[static_cast<std::size_t>(i)], 0);
            }
            t.glow_size = gs;
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(empty_vao);
        auto pass = [this](Program& p, GLuint fbo, glm::ivec2 size, GLuint input, glm::vec2 step)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glViewport(0, 0, size.x, size.y);
            glUseProgram(p.id);
            glUniform2f(p.loc("u_step"), step.x, step.y);
            bind_texture(0, input);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            stats.draw_calls += 1;
            stats.primitives += 1;
        };
        const glm::vec2 texel = 1.0F / glm::vec2(t.scene_size);
        glUseProgram(bright->id);
        glUniform1f(bright->loc("u_threshold"), std::clamp(env.glow_threshold, 0.0F, 0.99F));
        pass(*bright, t.glow_fbo[0], gs, source_tex, texel);
        const glm::vec2 glow_texel = 1.0F / glm::vec2(gs);
        pass(*blur, t.glow_fbo[1], gs, t.glow_tex[0], glm::vec2(glow_texel.x, 0.0F));
        pass(*blur, t.glow_fbo[0], gs, t.glow_tex[1], glm::vec2(0.0F, glow_texel.y));
        glUseProgram(composite->id);
        glUniform1f(composite->loc("u_intensity"), std::max(env.glow_intensity, 0.0F));
        bind_texture(1, t.glow_tex[0]);
        pass(*composite, t.final_fbo, t.size, source_tex, glm::vec2(0.0F));
        bind_texture(1, 0);
        glBindVertexArray(0);
        return true;
    }

    // ---- [SECTION] targets ---------------------------------------------------------------------------

    Target& target(std::uint64_t key, glm::ivec2 size, glm::ivec2 scene_size, int samples)
    {
        Target& t = targets[key];
        if (t.size == size && t.scene_size == scene_size && t.samples == samples)
        {
            return t;
        }
        const auto queries = t.queries;
        const bool had_queries = queries[0] != 0;
        if (had_queries)
        {
            t.queries = {0, 0};
        }
        free_target(t);
        if (had_queries)
        {
            t.queries = queries;
        }
        else if (timer_queries)
        {
            glGenQueries(2, t.queries.data());
        }
        t.size = size;
        t.scene_size = scene_size;
        t.samples = samples;
        auto color_texture = [](glm::ivec2 s)
        {
            GLuint tex = 0;
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, s.x, s.y);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            return tex;
        };
        t.final_tex = color_texture(size);
        glGenFramebuffers(1, &t.final_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.final_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.final_tex, 0);

        glGenFramebuffers(1, &t.scene_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.scene_fbo);
        glGenRenderbuffers(1, &t.scene_depth_rb);
        glBindRenderbuffer(GL_RENDERBUFFER, t.scene_depth_rb);
        if (samples > 0)
        {
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, scene_size.x,
                                             scene_size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.scene_depth_rb);
            glGenRenderbuffers(1, &t.scene_color_rb);
            glBindRenderbuffer(GL_RENDERBUFFER, t.scene_color_rb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, scene_size.x, scene_size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      t.scene_color_rb);
            t.resolve_tex = color_texture(scene_size);
            glGenFramebuffers(1, &t.resolve_fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.resolve_fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolve_tex, 0);
        }
        else
        {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, scene_size.x, scene_size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.scene_depth_rb);
            t.scene_color_tex = color_texture(scene_size);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.scene_color_tex, 0);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            log_error("GlRenderer: a viewport's render target is incomplete; its picture will be wrong.");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return t;
    }

    void ensure_shadow_map(glm::ivec2 size)
    {
        if (shadow_size == size && shadow_tex != 0)
        {
            return;
        }
        if (shadow_tex != 0)
        {
            glDeleteTextures(1, &shadow_tex);
            glDeleteFramebuffers(1, &shadow_fbo);
        }
        shadow_size = size;
        glGenTextures(1, &shadow_tex);
        glBindTexture(GL_TEXTURE_2D, shadow_tex);
        // 16-bit depth: the sun's box is at most a few hundred metres deep, and it halves the fill cost.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size.x, size.y);
        set_shadow_sampling();
        glGenFramebuffers(1, &shadow_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // ---- [SECTION] drawing ---------------------------------------------------------------------------

    void set_frame_uniforms(Program& p)
    {
        if (p.frame_serial == serial)
        {
            return;
        }
        p.frame_serial = serial;
        glUniformMatrix4fv(p.loc("u_view_proj"), 1, GL_FALSE, glm::value_ptr(fu.view_proj));
        glUniform3fv(p.loc("u_camera_pos"), 1, glm::value_ptr(fu.camera_pos));
        glUniform3fv(p.loc("u_camera_forward"), 1, glm::value_ptr(fu.camera_forward));
        glUniform3fv(p.loc("u_cam_right"), 1, glm::value_ptr(fu.cam_right));
        glUniform3fv(p.loc("u_cam_up"), 1, glm::value_ptr(fu.cam_up));
        if (fu.depth_only)
        {
            return;
        }
        const Environment* env = fu.env;
        glUniform1f(p.loc("u_exposure"), env != nullptr ? env->exposure : 1.0F);
        glUniform1f(p.loc("u_white"), env != nullptr ? env->tonemap_white : 1.0F);
        if (fu.sun != nullptr)
        {
            const glm::vec3 to_light = -glm::normalize(fu.sun->direction);
            glUniform3fv(p.loc("u_sun_dir"), 1, glm::value_ptr(to_light));
            const glm::vec3 radiance = fu.sun->color * fu.sun->energy;
            glUniform3fv(p.loc("u_sun_radiance"), 1, glm::value_ptr(radiance));
            glUniform1f(p.loc("u_shadow_bias"), fu.sun->shadow_bias * 10.0F);
        }
        if (fu.plan != nullptr && !fu.plan->splits.empty())
        {
            const int splits = static_cast<int>(fu.plan->splits.size());
            glm::mat4 mats[2]{glm::mat4(1.0F), glm::mat4(1.0F)};
            float fars[2] = {0.0F, 0.0F};
            float texels[2] = {0.0F, 0.0F};
            for (int i = 0; i < splits; ++i)
            {
                const ShadowSplit& s = fu.plan->splits[static_cast<std::size_t>(i)];
                // Clip space to the split's tile of the atlas.
                glm::mat4 bias(1.0F);
                bias = glm::translate(
                    bias, glm::vec3((static_cast<float>(i) + 0.5F) / static_cast<float>(splits), 0.5F, 0.5F));
                bias = glm::scale(bias, glm::vec3(0.5F / static_cast<float>(splits), 0.5F, 0.5F));
                mats[i] = bias * s.view_projection;
                fars[i] = s.far_m;
                texels[i] = s.texel_world;
            }
            glUniformMatrix4fv(p.loc("u_shadow_mat[0]"), 2, GL_FALSE, glm::value_ptr(mats[0]));
            glUniform1fv(p.loc("u_split_far[0]"), 2, fars);
            glUniform1fv(p.loc("u_shadow_texel[0]"), 2, texels);
            glUniform1i(p.loc("u_splits"), splits);
            glUniform2f(p.loc("u_shadow_map_px"), static_cast<float>(shadow_size.x),
                        static_cast<float>(shadow_size.y));
        }
        if (fu.point != nullptr)
        {
            glUniform3fv(p.loc("u_point_pos"), 1, glm::value_ptr(fu.point->position));
            const glm::vec3 radiance = fu.point->color * fu.point->energy;
            glUniform3fv(p.loc("u_point_radiance"), 1, glm::value_ptr(radiance));
            glUniform1f(p.loc("u_point_range"), fu.point->range_m);
            glUniform1f(p.loc("u_point_atten"), fu.point->attenuation);
        }
        glm::vec3 ambient(0.0F);
        float share = 0.0F;
        if (env != nullptr)
        {
            const bool sky_ambient = (fu.features & FEATURE_SKY_AMBIENT) != 0U;
            share = sky_ambient ? std::clamp(env->ambient_sky_share, 0.0F, 1.0F) : 0.0F;
            ambient = srgb_to_linear(env->ambient_color) * env->ambient_energy * (1.0F - share);
        }
        glUniform3fv(p.loc("u_ambient"), 1, glm::value_ptr(ambient));
        glUniform1f(p.loc("u_sky_share"), share);
        glUniform3fv(p.loc("u_sh[0]"), 9, glm::value_ptr(fu.sh[0]));
        const glm::mat3 sky_rot =
            env != nullptr ? glm::mat3(glm::rotate(glm::mat4(1.0F), -env->sky_yaw_rad, glm::vec3(0, 1, 0)))
                           : glm::mat3(1.0F);
        glUniformMatrix3fv(p.loc("u_sky_rot"), 1, GL_FALSE, glm::value_ptr(sky_rot));
        glUniform1f(p.loc("u_sky_energy"), env != nullptr ? env->sky_energy : 1.0F);
        glUniform1f(p.loc("u_sky_max_lod"), fu.sky_max_lod);
        if (env != nullptr && env->fog_enabled)
        {
            const glm::vec3 fog = srgb_to_linear(env->fog_color) * env->fog_light_energy;
            glUniform3fv(p.loc("u_fog_color"), 1, glm::value_ptr(fog));
            glUniform4f(p.loc("u_fog"), env->fog_density, env->fog_begin_m, env->fog_end_m, env->fog_curve);
        }
    }

    void bind_texture(GLint unit, GLuint id)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, id);
    }

    void set_custom_params(Program& p, const ShaderMaterial& m)
    {
        std::map<std::string, const ShaderParam*> all;
        if (m.shader())
        {
            for (const auto& [name, value] : m.shader()->defaults())
            {
                all[name] = &value;
            }
        }
        for (const auto& [name, value] : m.params())
        {
            all[name] = &value;
        }
        GLint unit = UNIT_CUSTOM;
        for (const auto& [name, value] : all)
        {
            const GLint l = p.loc(name);
            if (l < 0)
            {
                continue;
            }
            if (const auto* f = std::get_if<float>(value))
            {
                glUniform1f(l, *f);
            }
            else if (const auto* v2 = std::get_if<glm::vec2>(value))
            {
                glUniform2fv(l, 1, glm::value_ptr(*v2));
            }
            else if (const auto* v3 = std::get_if<glm::vec3>(value))
            {
                glUniform3fv(l, 1, glm::value_ptr(*v3));
            }
            else if (const auto* v4 = std::get_if<glm::vec4>(value))
            {
                glUniform4fv(l, 1, glm::value_ptr(*v4));
            }
            else if (const auto* t = std::get_if<std::shared_ptr<Texture>>(value))
            {
                const GpuTexture* g = gpu_texture(*t);
                bind_texture(unit, g != nullptr ? g->id : white_tex);
                glUniform1i(l, unit);
                ++unit;
            }
        }
    }

    std::uint32_t material_features(const Material* material, bool billboard)
    {
        std::uint32_t f = 0;
        if (material != nullptr && material->kind() == Material::Kind::STANDARD)
        {
            const auto* m = static_cast<const StandardMaterial*>(material);
            if (m->albedo_texture)
            {
                f |= FEATURE_ALBEDO_TEXTURE;
            }
            if (m->normal_texture && !m->unshaded)
            {
                f |= FEATURE_NORMAL_MAP;
            }
            if (m->triplanar)
            {
                f |= FEATURE_TRIPLANAR;
            }
            if (m->vertex_color_is_albedo)
            {
                f |= FEATURE_VERTEX_COLOR_ALBEDO;
            }
            if (m->unshaded)
            {
                f |= FEATURE_UNSHADED;
            }
            if (m->billboard)
            {
                f |= FEATURE_BILLBOARD;
            }
        }
        else if (material != nullptr && material->kind() == Material::Kind::SHADER)
        {
            f |= FEATURE_CUSTOM | FEATURE_VERTEX_COLOR_ALBEDO;
        }
        if (billboard)
        {
            f |= FEATURE_BILLBOARD;
        }
        if ((f & FEATURE_UNSHADED) == 0U)
        {
            f |= fu.features;
        }
        else
        {
            f |= fu.features & (FEATURE_FOG | FEATURE_FILMIC);
        }
        return f;
    }

    void draw_item(const RenderFrame& frame, const PlanItem& item)
    {
        std::shared_ptr<Mesh> mesh;
        glm::mat4 model(1.0F);
        bool billboard = false;
        const MultiMesh* mm = nullptr;
        const Text3D* text = nullptr;
        switch (item.kind)
        {
        case PlanItem::Kind::MESH:
        {
            const MeshDraw& d = frame.meshes[static_cast<std::size_t>(item.draw)];
            mesh = d.mesh;
            model = d.transform;
            break;
        }
        case PlanItem::Kind::MULTIMESH:
        {
            const MultiMeshDraw& d = frame.multimeshes[static_cast<std::size_t>(item.draw)];
            mm = d.multimesh.get();
            mesh = mm->mesh();
            model = d.transform;
            billboard = mm->billboard;
            break;
        }
        case PlanItem::Kind::TEXT:
        {
            const TextDraw& d = frame.texts[static_cast<std::size_t>(item.draw)];
            text = d.text.get();
            mesh = text->mesh();
            model = d.transform;
            break;
        }
        }
        if (!mesh || static_cast<std::size_t>(item.surface) >= mesh->surfaces().size())
        {
            return;
        }
        GpuMesh& gm = gpu_mesh(mesh);
        const GpuSurface& gs = gm.surfaces[static_cast<std::size_t>(item.surface)];
        if (gs.index_count == 0)
        {
            return;
        }
        const Material* material = item.material;
        std::uint32_t features = 0;
        const Shader* custom = nullptr;
        if (fu.depth_only)
        {
            features = FEATURE_DEPTH_ONLY;
            if (billboard || (material != nullptr && material->kind() == Material::Kind::STANDARD &&
                              static_cast<const StandardMaterial*>(material)->billboard))
            {
                features |= FEATURE_BILLBOARD;
            }
        }
        else if (text != nullptr)
        {
            features = FEATURE_TEXT | (fu.features & (FEATURE_FOG | FEATURE_FILMIC));
        }
        else
        {
            features = material_features(material, billboard);
            if ((features & FEATURE_CUSTOM) != 0U)
            {
                custom = static_cast<const ShaderMaterial*>(material)->shader().get();
                if (custom == nullptr)
                {
                    features &= ~FEATURE_CUSTOM;
                }
            }
        }
        Program* p = scene_program(features, custom);
        if (p == nullptr)
        {
            return;
        }
        glUseProgram(p->id);
        set_frame_uniforms(*p);
        glUniformMatrix4fv(p->loc("u_model"), 1, GL_FALSE, glm::value_ptr(model));

        bool blended = false;
        bool depth_test = true;
        bool double_sided = billboard || (features & FEATURE_BILLBOARD) != 0U;
        if (!fu.depth_only)
        {
            if (text != nullptr)
            {
                blended = true;
                depth_test = text->depth_test;
                double_sided = true;
                const GpuTexture* atlas = gpu_texture(text->atlas());
                bind_texture(UNIT_ALBEDO, atlas != nullptr ? atlas->id : white_tex);
                glUniform4fv(p->loc("u_albedo"), 1, glm::value_ptr(text->modulate));
                glUniform4fv(p->loc("u_outline_color"), 1, glm::value_ptr(text->outline_modulate));
            }
            else if (material != nullptr)
            {
                blended = material->alpha_blend;
                depth_test = material->depth_test;
                double_sided = double_sided || material->double_sided;
                if (material->kind() == Material::Kind::STANDARD)
                {
                    const auto* m = static_cast<const StandardMaterial*>(material);
                    // Colours are picked in sRGB; lighting works in linear light.
                    const glm::vec4 albedo(srgb_to_linear(glm::vec3(m->albedo_color)), m->albedo_color.a);
                    glUniform4fv(p->loc("u_albedo"), 1, glm::value_ptr(albedo));
                    glUniform3fv(p->loc("u_uv_scale"), 1, glm::value_ptr(m->uv_scale));
                    glUniform3fv(p->loc("u_uv_offset"), 1, glm::value_ptr(m->uv_offset));
                    glUniform1f(p->loc("u_roughness"), m->roughness);
                    glUniform1f(p->loc("u_metallic"), m->metallic);
                    glUniform1f(p->loc("u_specular"), m->specular);
                    glUniform1f(p->loc("u_normal_strength"), m->normal_strength);
                    glUniform1f(p->loc("u_triplanar_sharpness"), m->triplanar_sharpness);
                    const GpuTexture* albedo_tex = gpu_texture(m->albedo_texture);
                    bind_texture(UNIT_ALBEDO, albedo_tex != nullptr ? albedo_tex->id : white_tex);
                    const GpuTexture* normal_tex = gpu_texture(m->normal_texture);
                    bind_texture(UNIT_NORMAL, normal_tex != nullptr ? normal_tex->id : flat_normal_tex);
                }
                else
                {
                    set_custom_params(*p, *static_cast<const ShaderMaterial*>(material));
                }
            }
        }
        if (blended)
        {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        else
        {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (depth_test)
        {
            glEnable(GL_DEPTH_TEST);
        }
        else
        {
            glDisable(GL_DEPTH_TEST);
        }
        if (double_sided || fu.depth_only)
        {
            glDisable(GL_CULL_FACE);
        }
        else
        {
            glEnable(GL_CULL_FACE);
        }

        glBindVertexArray(gs.vao);
        const auto index_count = gs.index_count;
        if (mm != nullptr)
        {
            // Only the instances that survived culling go to the GPU, packed for this pass.
            std::vector<float> data;
            data.reserve(item.instances.size() * 16U);
            for (const int i : item.instances)
            {
                const glm::mat4& m = mm->transforms()[static_cast<std::size_t>(i)];
                const glm::vec4 c =
                    mm->use_colors() ? mm->colors()[static_cast<std::size_t>(i)] : glm::vec4(1.0F);
                const glm::vec4 color(srgb_to_linear(glm::vec3(c)), c.a);
                for (int r = 0; r < 3; ++r)
                {
                    data.insert(data.end(), {m[0][r], m[1][r], m[2][r], m[3][r]});
                }
                data.insert(data.end(), {color.r, color.g, color.b, color.a});
            }
            glBindBuffer(GL_ARRAY_BUFFER, stream_vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                         GL_STREAM_DRAW);
            for (GLuint a = 0; a < 4; ++a)
            {
                glEnableVertexAttribArray(4 + a);
                glVertexAttribPointer(
                    4 + a, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a) * 4U * sizeof(float)));
                glVertexAttribDivisor(4 + a, 1);
            }
            glDrawElementsInstanced(GL_TRIANGLES, index_count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(item.instances.size()));
        }
        else
        {
            for (GLuint a = 0; a < 4; ++a)
            {
                glDisableVertexAttribArray(4 + a);
            }
            glVertexAttrib4f(4, 1, 0, 0, 0);
            glVertexAttrib4f(5, 0, 1, 0, 0);
            glVertexAttrib4f(6, 0, 0, 1, 0);
            glVertexAttrib4f(7, 1, 1, 1, 1);
            glDrawElements(GL_TRIANGLES, index_count, GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
        stats.draw_calls += 1;
        stats.primitives += item.triangles;
        if (fu.depth_only)
        {
            stats.shadow_draw_calls += 1;
        }
        else
        {
            stats.objects += 1;
            stats.visible_instances += mm != nullptr ? static_cast<std::int64_t>(item.instances.size()) : 1;
        }
    }

    void draw_background(const RenderFrame& frame)
    {
        const Environment* env = frame.environment.get();
        const bool filmic = env != nullptr && env->tonemap == Environment::Tonemap::FILMIC;
        GpuTexture* sky = nullptr;
        if (env != nullptr && env->background == Environment::Background::SKY)
        {
            sky = gpu_texture(env->sky);
        }
        Program* p = sky_program(filmic && env != nullptr, sky != nullptr);
        if (p == nullptr)
        {
            return;
        }
        glUseProgram(p->id);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        const glm::mat4 inv = glm::inverse(fu.view_proj);
        glUniformMatrix4fv(p->loc("u_inv_view_proj"), 1, GL_FALSE, glm::value_ptr(inv));
        const glm::mat3 sky_rot =
            env != nullptr ? glm::mat3(glm::rotate(glm::mat4(1.0F), -env->sky_yaw_rad, glm::vec3(0, 1, 0)))
                           : glm::mat3(1.0F);
        glUniformMatrix3fv(p->loc("u_sky_rot"), 1, GL_FALSE, glm::value_ptr(sky_rot));
        glUniform1f(p->loc("u_sky_energy"), env != nullptr ? env->sky_energy : 1.0F);
        glUniform1f(p->loc("u_exposure"), env != nullptr ? env->exposure : 1.0F);
        glUniform1f(p->loc("u_white"), env != nullptr ? env->tonemap_white : 1.0F);
        const glm::vec3 color =
            srgb_to_linear(env != nullptr ? env->background_color : glm::vec3(frame.settings.clear_color));
        glUniform3fv(p->loc("u_color"), 1, glm::value_ptr(color));
        bind_texture(UNIT_SKY, sky != nullptr ? sky->id : black_float_tex);
        glBindVertexArray(empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        stats.draw_calls += 1;
        stats.primitives += 1;
    }

    void draw_canvas(const RenderFrame& frame)
    {
        std::vector<const CanvasDraw*> layers;
        for (const CanvasDraw& c : frame.canvas)
        {
            if (c.list)
            {
                layers.push_back(&c);
            }
        }
        if (layers.empty())
        {
            return;
        }
        std::stable_sort(layers.begin(), layers.end(),
                         [](const CanvasDraw* a, const CanvasDraw* b) { return a->layer < b->layer; });
        CanvasGeometry geometry;
        for (const CanvasDraw* c : layers)
        {
            tessellate(*c->list, c->transform, frame.size, geometry);
        }
        if (geometry.batches.empty())
        {
            return;
        }
        Program* p = canvas();
        if (p == nullptr)
        {
            return;
        }
        glUseProgram(p->id);
        glUniform2f(p->loc("u_size"), static_cast<float>(frame.size.x), static_cast<float>(frame.size.y));
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(canvas_vao);
        glBindBuffer(GL_ARRAY_BUFFER, canvas_vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(CanvasVertex)),
                     geometry.vertices.data(), GL_STREAM_DRAW);
        for (const CanvasBatch& b : geometry.batches)
        {
            const GpuTexture* t = gpu_texture(b.texture);
            bind_texture(UNIT_ALBEDO, t != nullptr ? t->id : white_tex);
            const bool encode =
                b.texture && (b.texture->srgb || b.texture->image().format() == Image::Format::RGBAF);
            glUniform1i(p->loc("u_encode_srgb"), encode ? 1 : 0);
            if (b.scissor)
            {
                const glm::ivec4 s = *b.scissor;
                glEnable(GL_SCISSOR_TEST);
                glScissor(s.x, frame.size.y - (s.y + s.w), std::max(s.z, 0), std::max(s.w, 0));
            }
            else
            {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            stats.draw_calls += 1;
            stats.primitives += static_cast<std::int64_t>(b.count / 3U);
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    FrameStats render(std::uint64_t key, const RenderFrame& frame)
    {
        stats = FrameStats{};
        if (!ready)
        {
            return stats;
        }
        const auto t0 = Clock::now();
        const CompileCounts before = counts;
        ++serial;
        purge();
        const glm::ivec2 size = glm::max(frame.size, glm::ivec2(1));
        const float scale = std::clamp(frame.settings.scale_3d, 0.05F, 4.0F);
        const glm::ivec2 scene_size =
            glm::max(glm::ivec2(static_cast<int>(std::lround(static_cast<float>(size.x) * scale)),
                                static_cast<int>(std::lround(static_cast<float>(size.y) * scale))),
                     glm::ivec2(1));
        const int samples = std::clamp(frame.settings.msaa_samples, 0, max_samples);
        Target& t = target(key, size, scene_size, samples);

        // The previous frame's GPU time, if the timer has it.
        const bool measure = frame.settings.measure_render_time;
        if (timer_queries && t.query_pending[static_cast<std::size_t>(1 - t.query_index)])
        {
            const std::size_t q = static_cast<std::size_t>(1 - t.query_index);
            GLuint available = 0;
            glGetQueryObjectuiv(t.queries[q], GL_QUERY_RESULT_AVAILABLE, &available);
            if (available != 0)
            {
                GLuint ns = 0;
                glGetQueryObjectuiv(t.queries[q], GL_QUERY_RESULT, &ns);
                GLint disjoint = 0;
                glGetIntegerv(GPU_DISJOINT_EXT, &disjoint);
                if (disjoint == 0)
                {
                    t.last_gpu_ms = static_cast<double>(ns) / 1.0e6;
                }
                t.query_pending[q] = false;
            }
        }
        const bool timing =
            measure && timer_queries && !t.query_pending[static_cast<std::size_t>(t.query_index)];
        if (timing)
        {
            glBeginQuery(TIME_ELAPSED_EXT, t.queries[static_cast<std::size_t>(t.query_index)]);
        }

        const FramePlan plan = plan_frame(frame);
        if (plan.has_3d)
        {
            render_3d(frame, plan, t);
        }
        else
        {
            glBindFramebuffer(GL_FRAMEBUFFER, t.final_fbo);
            glViewport(0, 0, size.x, size.y);
            const glm::vec4 c = frame.settings.clear_color;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.final_fbo);
        glViewport(0, 0, size.x, size.y);
        draw_canvas(frame);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        t.has_picture = true;

        if (timing)
        {
            glEndQuery(TIME_ELAPSED_EXT);
            t.query_pending[static_cast<std::size_t>(t.query_index)] = true;
            t.query_index = 1 - t.query_index;
        }
        stats.compilations.canvas = counts.canvas - before.canvas;
        stats.compilations.mesh = counts.mesh - before.mesh;
        stats.compilations.surface = counts.surface - before.surface;
        stats.cpu_ms = ms_since(t0);
        if (measure)
        {
            if (timer_queries)
            {
                stats.gpu_ms = t.last_gpu_ms;
            }
            else
            {
                glFinish();
                stats.gpu_ms = ms_since(t0);
            }
        }
        return stats;
    }

    void render_3d(const RenderFrame& frame, const FramePlan& plan, Target& t)
    {
        const CameraView& cam = *frame.camera;
        const Environment* env = frame.environment.get();
        fu = FrameUniforms{};
        fu.env = env;
        fu.plan = &plan;
        fu.sun = frame.sun ? &*frame.sun : nullptr;
        fu.point = frame.point_light ? &*frame.point_light : nullptr;
        std::uint32_t features = 0;
        if (fu.sun != nullptr)
        {
            features |= FEATURE_SUN;
        }
        if (!plan.splits.empty())
        {
            features |= FEATURE_SHADOWS;
        }
        if (fu.point != nullptr)
        {
            features |= FEATURE_POINT_LIGHT;
        }
        if (env != nullptr)
        {
            const GpuTexture* sky = gpu_texture(env->sky);
            if (sky != nullptr)
            {
                if (env->ambient_source == Environment::Ambient::SKY)
                {
                    features |= FEATURE_SKY_AMBIENT;
                    fu.sh = sky_sh(env->sky);
                }
                if (env->reflections)
                {
                    features |= FEATURE_SKY_REFLECTION;
                }
                fu.sky_tex = sky->id;
                fu.sky_max_lod = sky->max_lod;
            }
            if (env->fog_enabled)
            {
                features |= FEATURE_FOG;
            }
            if (env->tonemap == Environment::Tonemap::FILMIC)
            {
                features |= FEATURE_FILMIC;
            }
        }

        // Shadow pass: each split into its tile of the atlas.
        if (!plan.splits.empty())
        {
            const int tile = plan.shadow_tile_px;
            ensure_shadow_map(glm::ivec2(tile * static_cast<int>(plan.splits.size()), tile));
            glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
            glViewport(0, 0, shadow_size.x, shadow_size.y);
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5F, 2.0F);
            fu.depth_only = true;
            for (std::size_t s = 0; s < plan.splits.size(); ++s)
            {
                ++serial;
                glViewport(static_cast<GLint>(s) * tile, 0, tile, tile);
                fu.view_proj = plan.splits[s].view_projection;
                for (const PlanItem& item : plan.splits[s].casters)
                {
                    draw_item(frame, item);
                }
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
            fu.depth_only = false;
            ++serial;
        }

        fu.features = features;
        fu.view_proj = cam.view_projection();
        fu.camera_pos = cam.position();
        const glm::mat4& cw = cam.camera_to_world();
        fu.camera_forward = -glm::normalize(glm::vec3(cw[2]));
        fu.cam_right = glm::normalize(glm::vec3(cw[0]));
        fu.cam_up = glm::normalize(glm::vec3(cw[1]));

        glBindFramebuffer(GL_FRAMEBUFFER, t.scene_fbo);
        glViewport(0, 0, t.scene_size.x, t.scene_size.y);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_background(frame);
        bind_texture(UNIT_SHADOW, plan.splits.empty() ? dummy_depth_tex : shadow_tex);
        bind_texture(UNIT_SKY, fu.sky_tex != 0 ? fu.sky_tex : black_float_tex);
        for (const PlanItem& item : plan.opaque)
        {
            draw_item(frame, item);
        }
        for (const PlanItem& item : plan.blended)
        {
            draw_item(frame, item);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);

        // Resolve at the same size, then scale to the viewport.
        GLuint source = t.scene_fbo;
        if (t.samples > 0)
        {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, t.scene_fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolve_fbo);
            glBlitFramebuffer(0, 0, t.scene_size.x, t.scene_size.y, 0, 0, t.scene_size.x, t.scene_size.y,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            source = t.resolve_fbo;
        }
        const GLuint source_tex = t.samples > 0 ? t.resolve_tex : t.scene_color_tex;
        if (env != nullptr && env->glow_enabled && composite_with_glow(t, source_tex, *env))
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.final_fbo);
        glBlitFramebuffer(0, 0, t.scene_size.x, t.scene_size.y, 0, 0, t.size.x, t.size.y, GL_COLOR_BUFFER_BIT,
                          t.scene_size == t.size ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    Image read_back(std::uint64_t key) const
    {
        const auto found = targets.find(key);
        if (!ready || found == targets.end() || !found->second.has_picture)
        {
            return Image();
        }
        const Target& t = found->second;
        Image image(t.size.x, t.size.y, Image::Format::RGBA8);
        std::vector<std::uint8_t> rows(image.bytes().size());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.final_fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.size.x, t.size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        const std::size_t stride = static_cast<std::size_t>(t.size.x) * 4U;
        for (int y = 0; y < t.size.y; ++y)
        {
            std::memcpy(image.bytes().data() + static_cast<std::size_t>(y) * stride,
                        rows.data() + static_cast<std::size_t>(t.size.y - 1 - y) * stride, stride);
        }
        return image;
    }

    void present(std::uint64_t key, glm::ivec2 window_size)
    {
        const auto found = targets.find(key);
        if (!ready || found == targets.end())
        {
            return;
        }
        const Target& t = found->second;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.final_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, t.size.x, t.size.y, 0, 0, window_size.x, window_size.y, GL_COLOR_BUFFER_BIT,
                          t.size == window_size ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::ready() const { return _impl->ready; }

std::string GlRenderer::device_name() const { return _impl->device; }

bool GlRenderer::has_timer_queries() const { return _impl->timer_queries; }

FrameStats GlRenderer::render(std::uint64_t target, const RenderFrame& frame)
{
    return _impl->render(target, frame);
}

Image GlRenderer::read_back(std::uint64_t target) const { return _impl->read_back(target); }

void GlRenderer::present(std::uint64_t target, glm::ivec2 window_size)
{
    _impl->present(target, window_size);
}

void GlRenderer::release_target(std::uint64_t target)
{
    const auto found = _impl->targets.find(target);
    if (found != _impl->targets.end())
    {
        Impl::free_target(found->second);
        _impl->targets.erase(found);
    }
}

CompileCounts GlRenderer::compilations() const { return _impl->counts; }

} // namespace razebrook
