// glTF writing through tinygltf; the model is laid out by hand so the bytes depend on the meshes alone.
#include "engine/draw/gltf_writer.h"

#include "engine/platform/atomic_file.h"

#include <cstring>
#include <sstream>
#include <tiny_gltf.h>

namespace razebrook
{

namespace
{

// Appends raw values to the one buffer, four-byte aligned, as a buffer view and an accessor.
class Packer
{
  public:
    // The packer keeps a reference, so the model must outlive it. Buffer 0 is created here if
    // needed, because add writes to it without checking.
    explicit Packer(tinygltf::Model& m) : _m(m)
    {
        if (_m.buffers.empty())
        {
            _m.buffers.emplace_back();
        }
    }

    // Copies bytes from data to the end of buffer 0 and returns the new accessor's index, ready to
    // store in a primitive. The caller must keep bytes and count in agreement, as neither is
    // checked: three vec3 positions are 36 bytes with a count of 3.
    int add(const void* data, std::size_t bytes, std::size_t count, int component, int type, int target)
    {
        std::vector<unsigned char>& buf = _m.buffers[0].data;
        // glTF wants accessor data aligned to its component size, four bytes at most here. A
        // buffer of 30 bytes would grow to 32 before the new data.
        while (buf.size() % 4U != 0U)
        {
            buf.push_back(0);
        }
        tinygltf::BufferView view;
        view.buffer = 0;
        // The offset must be read after the padding and before the insert, so that it names the
        // first byte of the new data.
        view.byteOffset = buf.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buf.insert(buf.end(), p, p + bytes);
        _m.bufferViews.push_back(view);
        tinygltf::Accessor a;
        // Each call adds one view and one accessor, so the accessor's own byte offset stays zero
        // and the view alone locates the data.
        a.bufferView = static_cast<int>(_m.bufferViews.size() - 1U);
        a.componentType = component;
        a.type = type;
        a.count = count;
        _m.accessors.push_back(a);
        return static_cast<int>(_m.accessors.size() - 1U);
    }

  private:
    tinygltf::Model& _m;
};

// Gives the address of the first component, relying on glm vectors being plain consecutive floats.
// The vector must not be empty, as element 0 is accessed; callers ensure this by checking the
// positions first and then requiring equal sizes.
template <typename V> const float* floats_of(const std::vector<V>& v) { return &v[0][0]; }

} // namespace

std::vector<std::uint8_t> glb_bytes(const std::vector<GltfMeshEntry>& meshes)
{
    if (meshes.empty())
    {
        return {};
    }
    for (const GltfMeshEntry& e : meshes)
    {
        // One null mesh or one without surfaces refuses the whole list, before anything is built,
        // so no entry is silently left out of the result.
        if (!e.mesh || e.mesh->surfaces().empty())
        {
            return {};
        }
    }
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "razebrook";
    tinygltf::Material paint;
    paint.name = "paint";
    paint.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
    m.materials.push_back(paint);
    Packer pack(m);
    tinygltf::Scene scene;
    for (const GltfMeshEntry& e : meshes)
    {
        tinygltf::Mesh mesh;
        mesh.name = e.name;
        for (const MeshSurface& s : e.mesh->surfaces())
        {
            // A surface without vertices or indices has nothing to draw, and the code below reads
            // positions[0], so it is skipped.
            if (s.positions.empty() || s.indices.empty())
            {
                continue;
            }
            tinygltf::Primitive prim;
            prim.mode = TINYGLTF_MODE_TRIANGLES;
            // Index 0 is the paint material added above, the only one in the model; the surface's
            // own material is not written.
            prim.material = 0;
            const int pos =
                pack.add(floats_of(s.positions), s.positions.size() * sizeof(glm::vec3), s.positions.size(),
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
            // glTF requires the minimum and maximum on position accessors. Both start from the
            // first vertex so that no artificial zero enters the range: (0,2,0) and (1,-1,0) give
            // (0,-1,0) and (1,2,0).
            glm::vec3 lo = s.positions[0];
            glm::vec3 hi = s.positions[0];
            for (const glm::vec3& p : s.positions)
            {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            m.accessors[static_cast<std::size_t>(pos)].minValues = {lo.x, lo.y, lo.z};
            m.accessors[static_cast<std::size_t>(pos)].maxValues = {hi.x, hi.y, hi.z};
            prim.attributes["POSITION"] = pos;
            // glTF requires all attributes of a primitive to have the same count, so normals, UVs
            // and colours are written only when there is one for each position.
            if (s.normals.size() == s.positions.size())
            {
                prim.attributes["NORMAL"] =
                    pack.add(floats_of(s.normals), s.normals.size() * sizeof(glm::vec3), s.normals.size(),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
            }
            if (s.uvs.size() == s.positions.size())
            {
                prim.attributes["TEXCOORD_0"] =
                    pack.add(floats_of(s.uvs), s.uvs.size() * sizeof(glm::vec2), s.uvs.size(),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
            }
            if (s.colors.size() == s.positions.size())
            {
                prim.attributes["COLOR_0"] =
                    pack.add(floats_of(s.colors), s.colors.size() * sizeof(glm::vec4), s.colors.size(),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
            }
            // Indices are stored as 32-bit values whatever the vertex count, which matches the
            // vector's element type and needs no conversion.
            prim.indices = pack.add(s.indices.data(), s.indices.size() * sizeof(std::uint32_t),
                                    s.indices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                    TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            mesh.primitives.push_back(prim);
        }
        m.meshes.push_back(mesh);
        tinygltf::Node node;
        node.name = e.name;
        // The mesh was just added, so the last index is the right one. Nodes get no transform,
        // which glTF reads as identity.
        node.mesh = static_cast<int>(m.meshes.size() - 1U);
        m.nodes.push_back(node);
        scene.nodes.push_back(static_cast<int>(m.nodes.size() - 1U));
    }
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    try
    {
        tinygltf::TinyGLTF writer;
        std::stringstream out;
        // The two flags ask for no pretty printing and for the binary container, so the stream
        // receives .glb bytes instead of JSON text.
        if (!writer.WriteGltfSceneToStream(&m, out, false, true))
        {
            return {};
        }
        const std::string s = out.str();
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }
    catch (...)
    {
        return {};
    }
}

GltfWriteStatus save_glb(const std::string& path, const std::vector<GltfMeshEntry>& meshes)
{
    // The bytes are complete in memory before the file is opened, so refused input never touches
    // the path.
    const std::vector<std::uint8_t> bytes = glb_bytes(meshes);
    if (bytes.empty())
    {
        return GltfWriteStatus::EMPTY;
    }
    AtomicFile file;
    if (file.open(path) != FileStatus::OK)
    {
        return GltfWriteStatus::UNWRITABLE;
    }
    if (!file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    {
        // A failed write is given up explicitly and never reaches commit.
        file.abort();
        return GltfWriteStatus::UNWRITABLE;
    }
    // Success is reported only after commit, since until then the new content is not in place
    // under the path.
    return file.commit() == FileStatus::OK ? GltfWriteStatus::OK : GltfWriteStatus::UNWRITABLE;
}

} // namespace razebrook
