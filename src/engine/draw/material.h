// Materials as plain descriptions: the standard surface material and materials of a custom shader with
// named parameters. Changing a parameter needs no upload; the renderer reads them at every draw.
#pragma once

#include "engine/draw/resource.h"
#include "engine/draw/texture.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace razebrook
{

class Shader;

class Material : public Resource
{
  public:
    enum class Kind
    {
        STANDARD,
        SHADER,
    };

    [[nodiscard]] virtual Kind kind() const = 0;

    // Whether surfaces drawn with this material throw shadows (the draw's own flag must agree).
    bool cast_shadow = true;
    // Drawn after the opaque surfaces, back to front, blended by alpha, without writing depth.
    bool alpha_blend = false;
    bool depth_test = true;
    bool double_sided = false;
};

class StandardMaterial : public Material
{
  public:
    [[nodiscard]] Kind kind() const override { return Kind::STANDARD; }

    glm::vec4 albedo_color{1.0F};
    std::shared_ptr<Texture> albedo_texture;
    // Repeats of the texture across the UV range, or metres per repeat inverted for triplanar mapping.
    glm::vec3 uv_scale{1.0F};
    glm::vec3 uv_offset{0.0F};
    // The vertex colours (and per-instance colours, which always tint) become the albedo.
    bool vertex_color_is_albedo = false;
    float roughness = 1.0F;
    float metallic = 0.0F;
    float specular = 0.5F;
    std::shared_ptr<Texture> normal_texture; // tangent-space, OpenGL convention (green up)
    float normal_strength = 1.0F;
    // Maps the textures by world position along the three axes instead of the mesh's UVs, so that scaled
    // boxes keep their texel size.
    bool triplanar = false;
    float triplanar_sharpness = 1.0F;
    // Colour only, no lighting, fog still applies.
    bool unshaded = false;
    // Faces the camera while keeping the instance's scale (for quads in the XY plane).
    bool billboard = false;
};

using ShaderParam = std::variant<float, glm::vec2, glm::vec3, glm::vec4, std::shared_ptr<Texture>>;

class ShaderMaterial : public Material
{
  public:
    ShaderMaterial() = default;
    explicit ShaderMaterial(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {}

    [[nodiscard]] Kind kind() const override { return Kind::SHADER; }
    [[nodiscard]] const std::shared_ptr<Shader>& shader() const { return _shader; }
    void set_shader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }

    // Sets a uniform of the shader by its name; names the shader does not declare are ignored when drawn.
    void set_param(const std::string& name, ShaderParam value) { _params[name] = std::move(value); }
    [[nodiscard]] const ShaderParam* param(const std::string& name) const;
    [[nodiscard]] const std::map<std::string, ShaderParam>& params() const { return _params; }

  private:
    std::shared_ptr<Shader> _shader;
    std::map<std::string, ShaderParam> _params;
};

} // namespace razebrook
