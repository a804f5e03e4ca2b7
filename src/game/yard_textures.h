// The yard's images by project path, each loaded once for the whole run; a file that does not load is named
// in one log line and its materials draw untextured.
#pragma once

#include "engine/draw/texture.h"

#include <memory>
#include <string>

namespace razebrook
{

class YardTextures
{
  public:
    YardTextures() = delete;

    // The image at a project-relative path ("assets/textures/yard/asphalt.png"); colour images are sRGB,
    // data (normal maps, relief) linear. nullptr when it does not load, logged the first time.
    [[nodiscard]] static std::shared_ptr<Texture> get(const std::string& path, bool srgb = true);
};

} // namespace razebrook
