// Texture loading helpers.
#include "engine/draw/texture.h"

namespace razebrook
{

// Wraps images in shared textures; loading reports its status on success and failure alike when
// given a pointer, and makes a texture only for an OK result.
std::shared_ptr<Texture> Texture::load(const std::string& path, ImageStatus* status)
{
    Image image;
    const ImageStatus result = Image::load(path, image);
    if (status != nullptr)
    {
        *status = result;
    }
    if (result != ImageStatus::OK)
    {
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Texture> Texture::from_image(Image image)
{
    return std::make_shared<Texture>(std::move(image));
}

} // namespace razebrook
