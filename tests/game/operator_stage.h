// A scene tree for the game's render tests: its root viewport at a canvas size with a camera at an
// operator's pose, drawn off screen by the GL renderer, and the lens's own projection to compare with.
#pragma once

#include "engine/app/gl_scene_renderer.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "game/operator_camera.h"
#include "game/scene_box.h"

#include <memory>
#include <utility>

namespace razebrook::test
{

struct OperatorStage
{
    SceneTree tree;
    Viewport* root = nullptr;
    Camera3D* camera = nullptr;
    GlSceneRenderer renderer;
    Transform3D xf;
    glm::ivec2 size;

    OperatorStage(glm::ivec2 canvas, const CameraPose& pose) : size(canvas)
    {
        root = tree.root();
        root->set_size(size);
        xf = OperatorCamera::transform(pose.eye, pose.focus);
        camera = root->add_child(std::make_unique<Camera3D>("Camera"));
        camera->set_fov_deg(static_cast<float>(pose.fov));
        camera->set_keep_width(true);
        camera->set_far(static_cast<float>(OperatorCamera::FAR_M));
        camera->set_transform(xf);
        camera->make_current();
    }

    Image frame()
    {
        renderer.render(*root);
        return renderer.read_back(*root);
    }

    [[nodiscard]] glm::dvec2 project(glm::dvec3 p) const
    {
        return OperatorCamera::project(xf, OperatorCamera::FOV, p, glm::dvec2(size));
    }

    // The canvas rectangle holding a box's eight corners.
    [[nodiscard]] std::pair<glm::dvec2, glm::dvec2> projected(const SceneBox& box) const
    {
        glm::dvec2 lo(1e9);
        glm::dvec2 hi(-1e9);
        for (int i = 0; i < 8; ++i)
        {
            const glm::dvec3 corner =
                box.position + box.size * glm::dvec3((i & 1) != 0 ? 1.0 : 0.0, (i & 2) != 0 ? 1.0 : 0.0,
                                                     (i & 4) != 0 ? 1.0 : 0.0);
            const glm::dvec2 p = project(corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return {lo, hi};
    }
};

} // namespace razebrook::test
