// glTF node hierarchy to scene nodes.
#include "engine/scene_3d/gltf_scene.h"

#include "engine/scene_3d/mesh_instance_3d.h"

#include <functional>

namespace razebrook
{

// Builds a Node3D tree from the model's root indices by depth-first recursion and returns it under
// one extra root node that the caller owns. A glTF node with a mesh becomes a MeshInstance3D
// itself, with its children placed below it.
std::unique_ptr<Node3D> instantiate_gltf(const GltfModel& model, std::string name)
{
    auto root = std::make_unique<Node3D>(std::move(name));
    std::function<void(Node3D&, int, int)> add = [&](Node3D& parent, int index, int depth)
    {
        // Indices outside the node list are skipped, and the depth limit ends the recursion if
        // child lists form a loop.
        if (depth > 64 || index < 0 || static_cast<std::size_t>(index) >= model.nodes.size())
        {
            return;
        }
        const GltfNode& g = model.nodes[static_cast<std::size_t>(index)];
        std::unique_ptr<Node3D> node;
        if (g.mesh >= 0)
        {
            node = std::make_unique<MeshInstance3D>(g.name.empty() ? "Mesh" : g.name,
                                                    model.meshes[static_cast<std::size_t>(g.mesh)]);
        }
        else
        {
            node = std::make_unique<Node3D>(g.name.empty() ? "Node" : g.name);
        }
        // The first three columns of the 4x4 matrix hold rotation and scale, the fourth the
        // translation; set_transform splits them.
        node->set_transform(Transform3D{glm::mat3(g.local), glm::vec3(g.local[3])});
        // The move empties `node`, so the children are attached through the returned pointer.
        Node3D* placed = parent.add_child(std::move(node));
        for (const int c : g.children)
        {
            add(*placed, c, depth + 1);
        }
    };
    for (const int r : model.roots)
    {
        add(*root, r, 0);
    }
    return root;
}

} // namespace razebrook
