// An instanced layer: one mesh drawn from a fixed pool of instances, each with a transform and, when the
// layer has colours, an RGBA colour; only the first `visible_count` are drawn. Instances with a zero scale
// are skipped by culling, which is how a layer hides one without moving the others.
#pragma once

#include "engine/draw/mesh.h"
#include "engine/draw/resource.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace razebrook
{

class MultiMesh : public Resource
{
  public:
    MultiMesh() = default;
    MultiMesh(std::shared_ptr<Mesh> mesh, int instance_count, bool use_colors);

    [[nodiscard]] const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void set_mesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    // Resizes the pool; new instances have the identity transform and white.
    void set_instance_count(int count);
    [[nodiscard]] int instance_count() const { return static_cast<int>(_transforms.size()); }
    // How many of the first instances are drawn; -1 for all.
    void set_visible_count(int count) { _visible = count; }
    [[nodiscard]] int visible_count() const;
    [[nodiscard]] bool use_colors() const { return _use_colors; }

    void set_instance_transform(int index, const glm::mat4& transform);
    [[nodiscard]] glm::mat4 instance_transform(int index) const;
    void set_instance_color(int index, glm::vec4 color);
    [[nodiscard]] glm::vec4 instance_color(int index) const;

    [[nodiscard]] const std::vector<glm::mat4>& transforms() const { return _transforms; }
    [[nodiscard]] const std::vector<glm::vec4>& colors() const { return _colors; }

    // Instances face the camera and keep their own scale (for quads in the XY plane).
    bool billboard = false;

  private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<glm::mat4> _transforms;
    std::vector<glm::vec4> _colors;
    bool _use_colors = false;
    int _visible = -1;
};

} // namespace razebrook
