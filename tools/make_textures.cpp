// make_textures: writes the yard's ten tiling textures (six grey surfaces, four relief maps) into
// assets/textures/yard/ from fixed seeds, so every run writes the same bytes. Run from the project folder;
// takes no arguments. Exits 0 when all ten were written, 1 when any write failed.
#include "engine/platform/files.h"
#include "game/yard_surfaces.h"

#include <cstdio>
#include <string>

namespace
{

using razebrook::Image;
using razebrook::ImageStatus;
using razebrook::YardSurfaces;

bool write(const char* name, const Image& img)
{
    const std::string path = std::string(YardSurfaces::OUT) + name + ".png";
    const ImageStatus status = img.save_png(path);
    if (status == ImageStatus::OK)
    {
        std::printf("make_textures: %s ok\n", path.c_str());
    }
    else
    {
        std::printf("make_textures: %s FAILED %d\n", path.c_str(), static_cast<int>(status));
    }
    return status == ImageStatus::OK;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
    {
        std::fprintf(stderr, "make_textures: takes no arguments, got %s\n", argv[1]);
        return 1;
    }
    // A folder that cannot be made shows up as failed writes.
    (void)razebrook::Files::make_dirs(YardSurfaces::OUT);
    YardSurfaces::Surface asphalt = YardSurfaces::surface(YardSurfaces::ASPHALT);
    YardSurfaces::weather_asphalt(asphalt.albedo, YardSurfaces::WEATHER_SEED);
    YardSurfaces::Surface flags = YardSurfaces::surface(YardSurfaces::FLAGS);
    YardSurfaces::tone_cells(flags.albedo, YardSurfaces::TONE_CELL, YardSurfaces::TONE_AMOUNT,
                             YardSurfaces::TONE_SEED);
    bool ok = write("asphalt", asphalt.albedo);
    ok = write("flags", flags.albedo) && ok;
    const YardSurfaces::Surface blockwork = YardSurfaces::surface(YardSurfaces::BLOCKWORK);
    const YardSurfaces::Surface concrete = YardSurfaces::surface(YardSurfaces::CONCRETE);
    const YardSurfaces::Surface brick = YardSurfaces::surface(YardSurfaces::BRICK);
    const YardSurfaces::Surface glass = YardSurfaces::surface(YardSurfaces::GLASS);
    ok = write("blockwork", blockwork.albedo) && ok;
    ok = write("concrete", concrete.albedo) && ok;
    ok = write("brick", brick.albedo) && ok;
    ok = write("glass", glass.albedo) && ok;
    ok = write("blockwork_relief", YardSurfaces::relief(blockwork, YardSurfaces::BLOCKWORK_RELIEF)) && ok;
    ok = write("concrete_relief", YardSurfaces::relief(concrete, YardSurfaces::CONCRETE_RELIEF)) && ok;
    ok = write("brick_relief", YardSurfaces::relief(brick, YardSurfaces::BRICK_RELIEF)) && ok;
    ok = write("glass_relief", YardSurfaces::relief(glass, YardSurfaces::GLASS_RELIEF)) && ok;
    return ok ? 0 : 1;
}
