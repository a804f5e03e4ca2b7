// Instance pool bookkeeping; out-of-range indices are programming errors that change nothing.
#include "engine/draw/multimesh.h"

#include "engine/platform/log.h"

#include <algorithm>

namespace razebrook
{

// Keeps a transform and a colour for each instance in two parallel arrays that are resized
// together, so a bounds check against the transform count covers both. Writes outside the pool are
// logged and dropped, while reads outside it quietly return the identity or white.
MultiMesh::MultiMesh(std::shared_ptr<Mesh> mesh, int instance_count, bool use_colors)
    : _mesh(std::move(mesh)), _use_colors(use_colors)
{
    set_instance_count(instance_count);
}

void MultiMesh::set_instance_count(int count)
{
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    // Shrinking discards the tail for good: going from 10 to 4 and back to 10 leaves slots 4 to 9
    // at identity and white.
    _transforms.resize(n, glm::mat4(1.0F));
    _colors.resize(n, glm::vec4(1.0F));
    mark_changed();
}

int MultiMesh::visible_count() const
{
    const int n = instance_count();
    // The limit is clamped here, not when stored, so a request for 5 gives 3 in a pool of 3 and 5
    // once the pool grows to 8.
    return _visible < 0 ? n : std::min(_visible, n);
}

void MultiMesh::set_instance_transform(int index, const glm::mat4& transform)
{
    if (index < 0 || index >= instance_count())
    {
        Log::error(format_text("MultiMesh: instance %d is outside the pool of %d; the transform is dropped.",
                               index, instance_count()));
        return;
    }
    _transforms[static_cast<std::size_t>(index)] = transform;
}

glm::mat4 MultiMesh::instance_transform(int index) const
{
    if (index < 0 || index >= instance_count())
    {
        return glm::mat4(1.0F);
    }
    return _transforms[static_cast<std::size_t>(index)];
}

void MultiMesh::set_instance_color(int index, glm::vec4 color)
{
    if (index < 0 || index >= instance_count())
    {
        Log::error(format_text("MultiMesh: instance %d is outside the pool of %d; the colour is dropped.",
                               index, instance_count()));
        return;
    }
    _colors[static_cast<std::size_t>(index)] = color;
}

glm::vec4 MultiMesh::instance_color(int index) const
{
    if (index < 0 || index >= instance_count())
    {
        return glm::vec4(1.0F);
    }
    return _colors[static_cast<std::size_t>(index)];
}

} // namespace razebrook
