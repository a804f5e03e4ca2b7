// The GL renderer's uploads: meshes and textures sent on first use and again when their version moves,
// dropped when their owner goes, and the sky's irradiance as spherical harmonics.

#include "engine/render/gl_renderer_internal.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/packing.hpp>

namespace razebrook
{

// Makes a single texel, so a shader reads the same colour at every coordinate. The texture is left
// bound on whichever unit is active, and the caller owns the returned name.
GLuint GlRenderer::Impl::solid_texture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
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

// Releases the GL objects but leaves the cache entry itself, so gpu_mesh can refill the same entry
// after a version change. It does nothing for an entry with no surfaces, as a new one has.
void GlRenderer::Impl::free_mesh(GpuMesh& m)
{
    for (GpuSurface& s : m.surfaces)
    {
        glDeleteVertexArrays(1, &s.vao);
        glDeleteBuffers(1, &s.vbo);
        glDeleteBuffers(1, &s.ibo);
    }
    m.surfaces.clear();
}

// An expired owner means the last shared pointer to the mesh or texture is gone. The GL names live
// only in the cache entry, so they are deleted before it is erased. References and pointers handed
// out by gpu_mesh and gpu_texture for such entries are dead after this.
void GlRenderer::Impl::purge()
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

GlRenderer::Impl::GpuMesh& GlRenderer::Impl::gpu_mesh(const std::shared_ptr<Mesh>& mesh)
{
    GpuMesh& g = meshes[mesh->resource_id()];
    // A new entry has an empty owner, which counts as expired, so it is uploaded even if its
    // initial version happens to equal the mesh's.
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
        // Each vertex is 12 floats, 48 bytes: position at byte 0, normal at 12, uv at 24 and
        // colour at 32. The attribute pointers below repeat this layout, so the two must change
        // together.
        data.reserve(s.positions.size() * 12U);
        for (std::size_t i = 0; i < s.positions.size(); ++i)
        {
            const glm::vec3 p = s.positions[i];
            // Normals, uvs and colours may be shorter than the positions. Vertices past their end
            // get an upward normal, a zero uv and white, so the buffer keeps the same stride for
            // every mesh.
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
        // The vertex array records the element buffer bound while it is active. The index buffer
        // is therefore bound before the array is released, and draws need only bind the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gs.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(s.indices.size() * sizeof(std::uint32_t)), s.indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        gs.index_count = static_cast<GLsizei>(s.indices.size());
        // Surfaces without indices are stored too, with a count of 0, so that a surface's position
        // here matches its position in the mesh. draw_item indexes by that position and skips the
        // empty ones.
        g.surfaces.push_back(gs);
    }
    return g;
}

// Returns null for a missing texture or an empty image, and callers then put a fallback in its
// place. A changed version refills the same GL name, so the id stays the same for the entry's
// life.
GlRenderer::Impl::GpuTexture* GlRenderer::Impl::gpu_texture(const std::shared_ptr<const Texture>& texture)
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
    // The active unit is left at UNIT_UPLOAD. Code that binds for drawing goes through
    // bind_texture, which selects its own unit, so an upload has to come before that bind and not
    // between it and other GL texture calls.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(UNIT_UPLOAD));
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are handed over tightly packed, and an alignment of 1 tells GL to expect no padding
    // between them.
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
            // Without mipmaps only level 0 is sent. Otherwise halving goes on until both sides are
            // 1: a 4 by 2 image gives 4x2, 2x1 and 1x1, so lod ends at 2 and levels is 3.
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
        // With the sRGB format the GPU decodes to linear when sampling, so shaders get linear
        // colour without converting it. Float images above are stored as they are.
        const GLenum internal = texture->srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), image.width(), image.height(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, image.bytes().data());
        if (texture->mipmaps)
        {
            glGenerateMipmap(GL_TEXTURE_2D);
            // The longer side sets the length of the chain: for 300 by 200, log2(300) is about
            // 8.2, so there are 9 levels and max_lod is 8.
            levels = 1 + static_cast<int>(std::floor(std::log2(std::max(image.width(), image.height()))));
        }
    }
    g.max_lod = static_cast<float>(levels - 1);
    const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // A chain of one level, as for a 1 by 1 image, takes the plain filters. The maximum level set
    // below matches what was really uploaded, which keeps the texture complete when there are no
    // mipmaps.
    const bool mips = texture->mipmaps && levels > 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    texture->filter_linear ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                                           : (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->filter_linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    if (max_anisotropy > 1.0F && mips)
    {
        glTexParameterf(GL_TEXTURE_2D, TEXTURE_MAX_ANISOTROPY_EXT,
                        std::clamp(texture->anisotropy, 1.0F, max_anisotropy));
    }
    return &g;
}

// Projects the panorama onto nine spherical harmonics, one colour each, and caches the result by
// id and version because the loop reads pixels on the CPU. The sky must not be null. The order of
// the nine is fixed by basis, and the shader's u_sh array receives them in that order.
std::array<glm::vec3, 9> GlRenderer::Impl::sky_sh(const std::shared_ptr<Texture>& sky)
{
    const auto key = std::make_pair(sky->resource_id(), sky->version());
    const auto found = sh_cache.find(key);
    if (found != sh_cache.end())
    {
        return found->second;
    }
    std::array<glm::vec3, 9> sh{};
    const Image& img = sky->image();
    // Samples about 128 columns whatever the size: a width of 1024 steps by 8, and a width below
    // 256 reads every pixel.
    const int step = std::max(1, img.width() / 128);
    const float pi = 3.14159265F;
    float total = 0.0F;
    for (int y = 0; y < img.height(); y += step)
    {
        const float theta = (static_cast<float>(y) + 0.5F) / static_cast<float>(img.height()) * pi;
        const float st = std::sin(theta);
        for (int x = 0; x < img.width(); x += step)
        {
            const float phi = (static_cast<float>(x) + 0.5F) / static_cast<float>(img.width()) * 2.0F * pi;
            // The top row points to +y. The left edge looks along -z, a quarter of the way across
            // is +x and the middle is +z.
            const glm::vec3 d(std::sin(phi) * st, std::cos(theta), -std::cos(phi) * st);
            glm::vec3 c = glm::vec3(img.pixel(x, y));
            // Only 8-bit sRGB images need decoding, since the sum has to be taken in linear light.
            if (img.format() == Image::Format::RGBA8 && sky->srgb)
            {
                c = srgb_to_linear(c);
            }
            // Rows near the poles cover less of the sphere, by the sine of theta. Without this
            // weight the zenith and the ground would count far too much.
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
    // The factors are 1, 2/3 and 1/4 for the three bands. For a uniform sky of 1 the first sum
    // becomes 0.282 times 4 pi, about 3.545; multiplied by its basis value 0.282 again, it returns
    // 1, so a constant sky lights a surface with its own colour.
    const float band[9] = {1.0F, 2.0F / 3.0F, 2.0F / 3.0F, 2.0F / 3.0F, 0.25F, 0.25F, 0.25F, 0.25F, 0.25F};
    for (int i = 0; i < 9; ++i)
    {
        sh[static_cast<std::size_t>(i)] *= norm * band[i];
    }
    sh_cache[key] = sh;
    return sh;
}

} // namespace razebrook
