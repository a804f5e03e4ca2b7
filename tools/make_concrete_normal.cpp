// make_concrete_normal: writes the yard concrete's heights (the texture maker's concrete surface) as a
// tangent-space normal map, green up, at assets/textures/yard/concrete_normal.png. Run from the project
// folder; takes no arguments. Exits 0 when written, 1 when not.
#include "engine/platform/files.h"
#include "game/yard_surfaces.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using razebrook::ImageStatus;
    using razebrook::YardSurfaces;
    if (argc > 1)
    {
        std::fprintf(stderr, "make_concrete_normal: takes no arguments, got %s\n", argv[1]);
        return 1;
    }
    (void)razebrook::Files::make_dirs(YardSurfaces::OUT);
    const YardSurfaces::Surface concrete = YardSurfaces::surface(YardSurfaces::CONCRETE);
    const ImageStatus status = YardSurfaces::normal_map(concrete, YardSurfaces::CONCRETE_NORMAL_STRENGTH)
                                   .save_png(YardSurfaces::CONCRETE_NORMAL);
    if (status != ImageStatus::OK)
    {
        std::printf("make_concrete_normal: %s FAILED %d\n", YardSurfaces::CONCRETE_NORMAL,
                    static_cast<int>(status));
        return 1;
    }
    std::printf("make_concrete_normal: %s ok\n", YardSurfaces::CONCRETE_NORMAL);
    return 0;
}
