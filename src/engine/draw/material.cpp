// Material parameter look-up.
#include "engine/draw/material.h"

#include "engine/draw/shader.h"

namespace razebrook
{

// Looks a name up among the values set on the material, then, if it has a shader, among that
// shader's defaults; nullptr means neither holds it.
const ShaderParam* ShaderMaterial::param(const std::string& name) const
{
    const auto found = _params.find(name);
    if (found != _params.end())
    {
        return &found->second;
    }
    if (_shader)
    {
        const auto fallback = _shader->defaults().find(name);
        if (fallback != _shader->defaults().end())
        {
            return &fallback->second;
        }
    }
    return nullptr;
}

} // namespace razebrook
