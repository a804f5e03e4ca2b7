// glTF reading through tinygltf; any library exception is caught here and reported as MALFORMED.
#include "engine/draw/gltf_loader.h"

#include "engine/draw/material.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <optional>
#include <tiny_gltf.h>

namespace razebrook
{

namespace
{

// An accessor with its buffer view and the bytes of its buffer.
struct AccessorData
{
    // These are references into the tinygltf model, so an AccessorData must not outlive the model
    // it was made from.
    const tinygltf::Accessor& accessor;
    const tinygltf::BufferView& view;
    const std::vector<unsigned char>& data;
};

// Accessor `index` and what it reads from; nothing when any index on the way is out of range.
std::optional<AccessorData> accessor_data(const tinygltf::Model& m, int index)
{
    // tinygltf marks an absent reference with -1, so the sign is tested before the cast; a cast -1
    // would become a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size())
    {
        return std::nullopt;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    // An accessor without a buffer view also ends here, so callers treat it the same way as one
    // that points out of range.
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size())
    {
        return std::nullopt;
    }
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= m.buffers.size())
    {
        return std::nullopt;
    }
    // Aggregate initialisation binds the three references directly, so neither the accessor nor
    // the buffer bytes are copied.
    return AccessorData{a, view, m.buffers[static_cast<std::size_t>(view.buffer)].data};
}

// Reads accessor `index` as floats, `comps` per element (normalised integers become 0..1).
bool read_floats(const tinygltf::Model& m, int index, int comps, std::vector<float>& out)
{
    const std::optional<AccessorData> found = accessor_data(m, index);
    if (!found)
    {
        return false;
    }
    const auto& [a, view, data] = *found;
    // The component count and size come from tinygltf, which gives a negative value for types it
    // does not know; the check below stops those before they enter the offset arithmetic.
    const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (have <= 0 || size <= 0)
    {
        return false;
    }
    // A byteStride of zero means the elements are tightly packed, so the step is the element's own
    // size: a VEC3 of floats advances 3 * 4 = 12 bytes. A nonzero stride skips over other
    // attributes interleaved in the same view.
    const std::size_t stride = view.byteStride > 0 ? view.byteStride : static_cast<std::size_t>(have * size);
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The fill value is what remains when the accessor has fewer components than asked for. Four
    // components are asked for only for colours, so an RGB colour keeps an alpha of 1 and reads as
    // opaque.
    out.assign(a.count * static_cast<std::size_t>(comps), comps == 4 ? 1.0F : 0.0F);
    for (std::size_t i = 0; i < a.count; ++i)
    {
        // Surplus components in the file are skipped, since the stride and not this loop moves to
        // the next element.
        for (int c = 0; c < std::min(have, comps); ++c)
        {
            // With a start of 12, a stride of 24 and float components, component 1 of element 2
            // lies at 12 + 2 * 24 + 1 * 4 = 64. The check that follows needs all four of its
            // bytes, up to 68, to be inside the buffer.
            const std::size_t at = start + i * stride + static_cast<std::size_t>(c * size);
            if (at + static_cast<std::size_t>(size) > data.size())
            {
                return false;
            }
            const unsigned char* p = data.data() + at;
            float v = 0.0F;
            switch (a.componentType)
            {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copying by memcpy avoids a misaligned read, because the byte offset comes from
                // the file and need not suit a float.
                std::memcpy(&v, p, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // Unsigned integers are scaled by their largest value whatever the accessor's
                // normalized flag says, so a byte of 51 becomes 0.2.
                v = static_cast<float>(*p) / 255.0F;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            {
                std::uint16_t s = 0;
                std::memcpy(&s, p, 2);
                v = static_cast<float>(s) / 65535.0F;
                break;
            }
            default:
                // Signed and 32-bit integer components are refused. A false return can leave out
                // partly filled, so callers must use it only after true.
                return false;
            }
            out[i * static_cast<std::size_t>(comps) + static_cast<std::size_t>(c)] = v;
        }
    }
    return true;
}

// Reads accessor `index` as vertex indices, widening 8-bit and 16-bit values to 32 bits without
// scaling. The accessor's type is not looked at: one component is taken per element. On false, out
// may be partly filled. The values are not compared with the vertex count here; convert does that
// once the positions are known.
bool read_indices(const tinygltf::Model& m, int index, std::vector<std::uint32_t>& out)
{
    const std::optional<AccessorData> found = accessor_data(m, index);
    if (!found)
    {
        return false;
    }
    const auto& [a, view, data] = *found;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (size <= 0)
    {
        return false;
    }
    const std::size_t stride = view.byteStride > 0 ? view.byteStride : static_cast<std::size_t>(size);
    const std::size_t start = view.byteOffset + a.byteOffset;
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i)
    {
        const std::size_t at = start + i * stride;
        // The whole index has to fit in the buffer, so the copies below cannot read past its end.
        if (at + static_cast<std::size_t>(size) > data.size())
        {
            return false;
        }
        std::uint32_t v = 0;
        if (size == 1)
        {
            v = data[at];
        }
        else if (size == 2)
        {
            // The two bytes go through a 16-bit variable so that the value is widened by
            // assignment and not by leaving half of v unwritten.
            std::uint16_t s = 0;
            std::memcpy(&s, data.data() + at, 2);
            v = s;
        }
        else
        {
            std::memcpy(&v, data.data() + at, 4);
        }
        out[i] = v;
    }
    return true;
}

// A node gives its transform either as a full matrix or as separate translation, rotation and
// scale. The matrix wins when it has 16 values; otherwise each part that is absent or has the
// wrong length keeps its identity value, so a node with none of them gives the identity matrix.
glm::mat4 local_of(const tinygltf::Node& n)
{
    if (n.matrix.size() == 16)
    {
        glm::mat4 m(1.0F);
        for (int i = 0; i < 16; ++i)
        {
            // glTF and glm both store matrices column by column, so the values are copied in order
            // with no transpose.
            glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
        }
        return m;
    }
    glm::vec3 t(0.0F);
    glm::quat r(1.0F, 0.0F, 0.0F, 0.0F);
    glm::vec3 s(1.0F);
    if (n.translation.size() == 3)
    {
        t = glm::vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                      static_cast<float>(n.translation[2]));
    }
    if (n.rotation.size() == 4)
    {
        // glTF stores a quaternion as x, y, z, w while this glm constructor takes w first, hence
        // element 3 in front.
        r = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
    }
    if (n.scale.size() == 3)
    {
        s = glm::vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                      static_cast<float>(n.scale[2]));
    }
    // The result equals translation * rotation * scale. Scaling the columns of the rotation matrix
    // applies the scale first, along the node's own axes, and writing the last column adds the
    // translation unscaled.
    glm::mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t, 1.0F);
    return m;
}

// Builds the engine's model in the order materials, meshes, nodes, roots, bounds, since each step
// looks up indices into what an earlier one made. Work goes into a local model that is moved to
// out only at the end, so a MALFORMED return leaves the caller's model as it was.
GltfStatus convert(const tinygltf::Model& m, GltfModel& out)
{
    GltfModel model;
    std::vector<std::shared_ptr<Material>> materials;
    for (const tinygltf::Material& mat : m.materials)
    {
        // One material is made for each glTF material, in the same order, so that prim.material
        // can index this vector directly. Primitives with the same index share one object.
        auto sm = std::make_shared<StandardMaterial>();
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        // A factor that does not have four values leaves the material's own default colour in
        // place.
        if (f.size() == 4)
        {
            sm->albedo_color = glm::vec4(static_cast<float>(f[0]), static_cast<float>(f[1]),
                                         static_cast<float>(f[2]), static_cast<float>(f[3]));
        }
        sm->roughness = static_cast<float>(mat.pbrMetallicRoughness.roughnessFactor);
        sm->metallic = static_cast<float>(mat.pbrMetallicRoughness.metallicFactor);
        sm->alpha_blend = mat.alphaMode == "BLEND";
        sm->double_sided = mat.doubleSided;
        materials.push_back(sm);
    }
    for (const tinygltf::Mesh& mesh : m.meshes)
    {
        auto out_mesh = std::make_shared<Mesh>();
        for (const tinygltf::Primitive& prim : mesh.primitives)
        {
            if (prim.mode != TINYGLTF_MODE_TRIANGLES)
            {
                // Points, lines, strips and fans are left out without failing the load, so a mesh
                // can end up with no surfaces.
                continue;
            }
            MeshSurface s;
            std::vector<float> v;
            const auto pos = prim.attributes.find("POSITION");
            // Positions are the one required attribute: without them the whole load fails. The
            // other attributes are optional, and one that is absent or unreadable is simply left
            // empty.
            if (pos == prim.attributes.end() || !read_floats(m, pos->second, 3, v))
            {
                return GltfStatus::MALFORMED;
            }
            for (std::size_t i = 0; i + 2 < v.size(); i += 3)
            {
                s.positions.emplace_back(v[i], v[i + 1], v[i + 2]);
            }
            const auto nor = prim.attributes.find("NORMAL");
            // The vector v is reused for each attribute; read_floats reassigns its size and
            // contents before it reads, so nothing carries over from the positions.
            if (nor != prim.attributes.end() && read_floats(m, nor->second, 3, v))
            {
                for (std::size_t i = 0; i + 2 < v.size(); i += 3)
                {
                    s.normals.emplace_back(v[i], v[i + 1], v[i + 2]);
                }
            }
            const auto uv = prim.attributes.find("TEXCOORD_0");
            if (uv != prim.attributes.end() && read_floats(m, uv->second, 2, v))
            {
                for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                {
                    s.uvs.emplace_back(v[i], v[i + 1]);
                }
            }
            const auto col = prim.attributes.find("COLOR_0");
            if (col != prim.attributes.end() && read_floats(m, col->second, 4, v))
            {
                for (std::size_t i = 0; i + 3 < v.size(); i += 4)
                {
                    s.colors.emplace_back(v[i], v[i + 1], v[i + 2], v[i + 3]);
                }
            }
            if (prim.indices >= 0)
            {
                if (!read_indices(m, prim.indices, s.indices))
                {
                    return GltfStatus::MALFORMED;
                }
            }
            else
            {
                // A primitive without indices uses its vertices in order, so it gets 0, 1, 2 and
                // so on, and the code below can rely on indices being present.
                for (std::size_t i = 0; i < s.positions.size(); ++i)
                {
                    s.indices.push_back(static_cast<std::uint32_t>(i));
                }
            }
            // Each index must name an existing position. The normal computation below indexes the
            // positions without a check of its own, so this loop has to come first.
            for (const std::uint32_t i : s.indices)
            {
                if (i >= s.positions.size())
                {
                    return GltfStatus::MALFORMED;
                }
            }
            // True when normals are absent or unreadable, and also when their count differs from
            // the positions; partial normals are discarded and all are computed again.
            if (s.normals.size() != s.positions.size())
            {
                // Flat normals from the faces.
                s.normals.assign(s.positions.size(), glm::vec3(0.0F));
                for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3)
                {
                    const glm::vec3 a = s.positions[s.indices[t]];
                    const glm::vec3 b = s.positions[s.indices[t + 1]];
                    const glm::vec3 c = s.positions[s.indices[t + 2]];
                    // The cross product's length is twice the triangle's area, so larger faces
                    // weigh more in a shared vertex's sum. Counter-clockwise corners (0,0,0),
                    // (1,0,0), (0,1,0) give (0,0,1), facing the side from which they appear
                    // counter-clockwise.
                    const glm::vec3 n = glm::cross(b - a, c - a);
                    for (int k = 0; k < 3; ++k)
                    {
                        s.normals[s.indices[t + static_cast<std::size_t>(k)]] += n;
                    }
                }
                for (glm::vec3& n : s.normals)
                {
                    // A vertex that no triangle uses, or whose faces have no area or cancel out,
                    // has a zero sum; normalising that would give NaN, so it points up instead.
                    n = glm::length(n) > 0.0F ? glm::normalize(n) : glm::vec3(0, 1, 0);
                }
            }
            if (prim.material >= 0 && static_cast<std::size_t>(prim.material) < materials.size())
            {
                s.material = materials[static_cast<std::size_t>(prim.material)];
                if (!s.colors.empty())
                {
                    // The cast holds because the materials vector is filled only with
                    // StandardMaterial objects above.
                    static_cast<StandardMaterial*>(s.material.get())->vertex_color_is_albedo = true;
                }
            }
            out_mesh->add_surface(std::move(s));
        }
        // The mesh is added even when all its primitives were skipped, which keeps positions in
        // model.meshes equal to the glTF mesh indices that nodes use.
        model.meshes.push_back(out_mesh);
    }
    for (const tinygltf::Node& n : m.nodes)
    {
        GltfNode node;
        node.name = n.name;
        node.local = local_of(n);
        // An out-of-range mesh becomes -1, so later code needs to test only the sign before
        // indexing.
        node.mesh = n.mesh >= 0 && static_cast<std::size_t>(n.mesh) < model.meshes.size() ? n.mesh : -1;
        for (const int c : n.children)
        {
            // Bad child indices are dropped here, which is what lets walk index model.nodes
            // without checking.
            if (c >= 0 && static_cast<std::size_t>(c) < m.nodes.size())
            {
                node.children.push_back(c);
            }
        }
        model.nodes.push_back(std::move(node));
    }
    // Without a declared default scene the first one is used.
    const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (static_cast<std::size_t>(scene) < m.scenes.size())
    {
        for (const int r : m.scenes[static_cast<std::size_t>(scene)].nodes)
        {
            if (r >= 0 && static_cast<std::size_t>(r) < model.nodes.size())
            {
                model.roots.push_back(r);
            }
        }
    }
    else
    {
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
        {
            model.roots.push_back(static_cast<int>(i));
        }
    }
    bool first = true;
    // Visits a node and its children, carrying the parent's world matrix down. It is a
    // std::function because a lambda needs a name for itself in order to recurse. The depth limit
    // ends the descent when children lead back to an ancestor.
    std::function<void(int, const glm::mat4&, int)> walk = [&](int index, const glm::mat4& parent, int depth)
    {
        if (depth > 64)
        {
            return; // a cycle in a broken file
        }
        const GltfNode& node = model.nodes[static_cast<std::size_t>(index)];
        const glm::mat4 world = parent * node.local;
        // Meshes without surfaces are passed over so that an empty box does not take part in the
        // bounds.
        if (node.mesh >= 0 && !model.meshes[static_cast<std::size_t>(node.mesh)]->surfaces().empty())
        {
            const Aabb box = model.meshes[static_cast<std::size_t>(node.mesh)]->bounds().transformed(world);
            // The first box replaces the default bounds instead of being merged with them, so the
            // result comes from placed meshes alone. If no mesh is placed, the bounds keep their
            // default value.
            model.bounds = first ? box : model.bounds.merged(box);
            first = false;
        }
        for (const int c : node.children)
        {
            walk(c, world, depth + 1);
        }
    };
    for (const int r : model.roots)
    {
        walk(r, glm::mat4(1.0F), 0);
    }
    out = std::move(model);
    return GltfStatus::OK;
}

} // namespace

// Multiplies the local matrices from the node up to its top ancestor. An index out of range gives
// the identity matrix. The children lists are the only record of parenthood, so every step scans
// all nodes.
glm::mat4 GltfModel::global_transform(int index) const
{
    // Walk up by searching parents; models are small.
    glm::mat4 m(1.0F);
    int current = index;
    // The guard bounds the climb to 64 nodes, so a cycle among the children cannot loop forever.
    for (int guard = 0; guard < 64 && current >= 0 && static_cast<std::size_t>(current) < nodes.size();
         ++guard)
    {
        // The parent's matrix goes on the left: for node C under B under A, the product grows from
        // C to B * C to A * B * C.
        m = nodes[static_cast<std::size_t>(current)].local * m;
        int parent = -1;
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            for (const int c : nodes[i].children)
            {
                if (c == current)
                {
                    // The search does not stop at a match, so if several nodes list the same
                    // child, the last of them counts as the parent. With no match, parent stays -1
                    // and ends the outer loop.
                    parent = static_cast<int>(i);
                }
            }
        }
        current = parent;
    }
    return m;
}

GltfStatus load_glb_memory(const std::vector<std::uint8_t>& bytes, GltfModel& out)
{
    // The conversion runs inside the try block too, so an allocation that throws because of a
    // large accessor count is also reported as MALFORMED.
    try
    {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string err;
        std::string warn;
        // The loader's error and warning texts are dropped; callers get only the status.
        if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                         static_cast<unsigned int>(bytes.size())))
        {
            return GltfStatus::MALFORMED;
        }
        return convert(model, out);
    }
    catch (...)
    {
        return GltfStatus::MALFORMED;
    }
}

GltfStatus load_glb(const std::string& path, GltfModel& out)
{
    std::ifstream in(path, std::ios::binary);
    // MISSING stands for any failure to open the path, not just for an absent file.
    if (!in)
    {
        return GltfStatus::MISSING;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return load_glb_memory(bytes, out);
}

} // namespace razebrook
