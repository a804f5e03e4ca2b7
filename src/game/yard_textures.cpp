// One cache of the yard's images for the whole run.
#include "game/yard_textures.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"

#include <map>
#include <set>
#include <utility>

namespace razebrook
{

std::shared_ptr<Texture> YardTextures::get(const std::string& path, bool srgb)
{
    static std::map<std::pair<std::string, bool>, std::shared_ptr<Texture>> cache;
    static std::set<std::string> reported; // one line per missing file, whichever way it was asked for
    const auto key = std::make_pair(path, srgb);
    const auto found = cache.find(key);
    if (found != cache.end())
    {
        return found->second;
    }
    std::shared_ptr<Texture> texture;
    const auto host = Files::resolve(std::string(Files::PROJECT_SCHEME) + path);
    if (host)
    {
        texture = Texture::load(host->string());
    }
    if (texture)
    {
        texture->srgb = srgb;
    }
    else if (reported.insert(path).second)
    {
        Log::error(format_text("Yard texture %s is missing; its material draws untextured.", path.c_str()));
    }
    cache.emplace(key, texture);
    return texture;
}

} // namespace razebrook
