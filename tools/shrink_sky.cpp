// shrink_sky: halves our 2k sky (assets/yard_sky_2k.hdr, from make_sky) into the 1k EXR the game loads
// (assets/yard_sky_1k.exr), each pixel the mean of a 2 x 2 block, an odd last column or row dropped, no
// clamping. Run from the project folder; takes no arguments. Exits with the writer's error code (0 when
// written), 1 when the source does not load.
#include "engine/draw/image.h"
#include "game/daylight.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using razebrook::Image;
    using razebrook::ImageStatus;
    static constexpr const char* SOURCE = "assets/yard_sky_2k.hdr";
    if (argc > 1)
    {
        std::fprintf(stderr, "shrink_sky: takes no arguments, got %s\n", argv[1]);
        return 1;
    }
    Image source;
    if (Image::load(SOURCE, source) != ImageStatus::OK)
    {
        std::printf("cannot load %s\n", SOURCE);
        return 1;
    }
    source = source.converted(Image::Format::RGBAF);
    // Halving a source narrower than two pixels would stretch its one column or row; it gives nothing.
    const Image out = source.width() >= 2 && source.height() >= 2 ? source.halved() : Image();
    const ImageStatus status = out.save_exr(razebrook::Daylight::SKY_PATH);
    std::printf("wrote %s %dx%d err %d\n", razebrook::Daylight::SKY_PATH, out.width(), out.height(),
                static_cast<int>(status));
    return static_cast<int>(status);
}
