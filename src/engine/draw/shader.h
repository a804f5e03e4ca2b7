// A custom surface shader: GLSL ES 3.00 code that declares its own uniforms and defines
//     void surface(inout SurfaceData s)
// which the renderer calls between reading the mesh and lighting it. The code can read the varyings
// v_world_pos, v_world_normal, v_uv, v_color (vertex times instance colour), v_box_pos (the vertex in the
// object's frame, in metres) and v_box_normal, and the uniform u_camera_pos. SurfaceData holds albedo,
// alpha, roughness, metallic, specular, normal (world, unit) and emission. Defaults stand in for any
// parameter a material does not set (GLSL ES cannot initialise uniforms).
#pragma once

#include "engine/draw/material.h"

#include <map>
#include <string>

namespace razebrook
{

class Shader : public Resource
{
  public:
    Shader() = default;
    Shader(std::string name, std::string code) : _name(std::move(name)), _code(std::move(code)) {}

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] const std::string& code() const { return _code; }
    void set_code(std::string code)
    {
        _code = std::move(code);
        mark_changed();
    }
    void set_default(const std::string& name, ShaderParam value) { _defaults[name] = std::move(value); }
    [[nodiscard]] const std::map<std::string, ShaderParam>& defaults() const { return _defaults; }

  private:
    std::string _name;
    std::string _code;
    std::map<std::string, ShaderParam> _defaults;
};

} // namespace razebrook
