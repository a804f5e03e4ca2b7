// The texture and sky makers as programs, each run in a folder of its own: their lines and exit codes, the
// patterns in the images they write, their failures, and fresh runs equal to the committed files.
#include "engine/draw/image.h"
#include "tools/tool_run.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace razebrook
{
namespace
{

namespace fs = std::filesystem;
using test::lines_of;
using test::read_file;
using test::run;
using test::ToolRun;

// A test here empties a directory with folder(), may plant input in it, runs a tool with that
// directory as its working one, and then checks the exit code, the printed lines and the decoded
// images. The pinned-sky test differs: it runs in the source tree and reads the committed sky.
// MadeTextures does the first steps in SetUp for the texture tests, while write_source and
// write_sky plant input for the sky tools. TEXTURES must keep the order in which make_textures
// prints its lines, because two tests pair names and lines by index.
const std::vector<std::string> TEXTURES = {
    "asphalt",          "flags",           "blockwork",    "concrete",    "brick", "glass",
    "blockwork_relief", "concrete_relief", "brick_relief", "glass_relief"};

// An empty folder for one test.
fs::path folder(const std::string& name)
{
    // The name has to be unique among tests, since a second call with the same name wipes what the
    // first caller put there.
    const fs::path dir = fs::path(RAZEBROOK_BUILD_DIR) / "yard_tools_tests" / name;
    // Files left by an earlier run go first; otherwise a tool that wrote nothing could pass on old
    // output. Removing a folder that does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

Image load(const fs::path& path)
{
    Image img;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
    // void. After a failed load the test is marked failed but goes on with whatever img holds, so
    // callers check the size before relying on pixels.
    EXPECT_EQ(Image::load(path.string(), img), ImageStatus::OK) << path;
    return img;
}

double channel(const Image& img, int x, int y, int c) { return static_cast<double>(img.pixel(x, y)[c]); }

// The mean step between two neighbouring columns (or rows) of the first channel.
double step_between(const Image& img, int a, int b, bool columns)
{
    // With columns true, a and b are x positions and i walks down the rows; otherwise a and b are
    // y positions and i walks along them. The 256 is the side of the textures, so an image of
    // another size does not fit here.
    double sum = 0.0;
    for (int i = 0; i < 256; ++i)
    {
        sum += columns ? std::abs(channel(img, b, i, 0) - channel(img, a, i, 0))
                       : std::abs(channel(img, i, b, 0) - channel(img, i, a, 0));
    }
    return sum / 256.0;
}

// Each test makes the textures in a folder of its own, so tests run side by side never share one.
class MadeTextures : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The running test's own name goes into the folder name, which keeps the folders apart
        // even when tests run in separate processes.
        dir = folder(std::string("textures_") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        first = run("make_textures", "", dir);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies may take it
        // that the tool succeeded and its images were written.
        ASSERT_EQ(first.code, 0) << first.out;
    }
    [[nodiscard]] Image texture(const std::string& name) const
    {
        return load(dir / "assets/textures/yard" / (name + ".png"));
    }

    fs::path dir;
    ToolRun first;
};

TEST_F(MadeTextures, TenLinesInOrderAndTwoRunsWriteTheSameBytesAsTheCommittedOnes)
{
    ASSERT_EQ(first.code, 0);
    const std::vector<std::string> lines = lines_of(first.out);
    ASSERT_EQ(lines.size(), TEXTURES.size());
    for (std::size_t i = 0; i < TEXTURES.size(); ++i)
    {
        EXPECT_EQ(lines[i], "make_textures: assets/textures/yard/" + TEXTURES[i] + ".png ok");
    }
    // A second folder, so the second run cannot overwrite the bytes it is compared with.
    const fs::path again = folder("textures_again");
    ASSERT_EQ(run("make_textures", "", again).code, 0);
    for (const std::string& name : TEXTURES)
    {
        const fs::path rel = fs::path("assets/textures/yard") / (name + ".png");
        const std::string bytes = read_file(dir / rel);
        // read_file gives an empty string for a file it cannot read, so two missing files would
        // compare equal; this check rules that out.
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, read_file(again / rel)) << name;
        EXPECT_EQ(bytes, read_file(fs::path(RAZEBROOK_SOURCE_DIR) / rel))
            << name << " differs from the committed one";
    }
}

TEST_F(MadeTextures, EveryTextureTilesWithSeamsNoRougherThanItsInterior)
{
    for (const std::string& name : TEXTURES)
    {
        SCOPED_TRACE(name);
        const Image img = texture(name);
        ASSERT_EQ(img.width(), 256);
        ASSERT_EQ(img.height(), 256);
        // True checks the seam between the right and left sides, false the one between bottom and
        // top.
        for (const bool columns : {true, false})
        {
            double roughest = 0.0;
            // Covers the 255 neighbouring pairs inside the image, 0|1 up to 254|255. The pair left
            // over, 255|0, is where two copies of the tile meet, and it is held against the
            // roughest of these with a tenth to spare.
            for (int i = 0; i + 1 < 256; ++i)
            {
                roughest = std::max(roughest, step_between(img, i, i + 1, columns));
            }
            // Neighbouring steps differ by their noise alone; a seam that broke the pattern would stand out.
            EXPECT_LE(step_between(img, 255, 0, columns), roughest * 1.1) << (columns ? "columns" : "rows");
        }
    }
}

TEST_F(MadeTextures, JointsRunAlongEachCellsLeftAndTopWithTheBondsHalfShifts)
{
    // Joints are darkened to 0.55 of the grey, far below any face.
    const auto joint = [](const Image& img, int x, int y) { return channel(img, x, y, 0) < 0.6; };
    // The points show the bond. For blockwork at y 30 there are joints at x 1 and 129, so cells
    // are 128 wide; at y 90 the joint is at 65 and not at 1, a shift of half a cell. Brick does
    // the same with a shift of 32 between y 10 and y 40. Flags have joints at both 1 and 65 on one
    // row, with no shift tested. The points at y 1 and 2 lie in joints along the top.
    const struct
    {
        const char* name;
        int x;
        int y;
        bool in_joint;
    } cases[] = {
        {"blockwork", 1, 30, true},  {"blockwork", 65, 30, false}, {"blockwork", 129, 30, true},
        {"blockwork", 65, 90, true}, {"blockwork", 1, 90, false},  {"blockwork", 193, 220, true},
        {"blockwork", 30, 2, true},  {"brick", 1, 10, true},       {"brick", 33, 10, false},
        {"brick", 33, 40, true},     {"brick", 1, 40, false},      {"brick", 33, 232, true},
        {"flags", 1, 90, true},      {"flags", 65, 90, true},      {"flags", 33, 90, false},
        {"flags", 33, 1, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(joint(texture(c.name), c.x, c.y), c.in_joint) << c.name << " " << c.x << " " << c.y;
    }
    // Asphalt and concrete have no cells: nothing as dark as a joint outside the asphalt's cracks.
    const Image concrete = texture("concrete");
    // The roughness test leans on this too: it sorts pixels by the same 0.6 limit, so concrete
    // must not have a pixel that dark.
    for (int y = 0; y < 256; ++y)
    {
        for (int x = 0; x < 256; ++x)
        {
            ASSERT_FALSE(joint(concrete, x, y)) << x << " " << y;
        }
    }
}

TEST_F(MadeTextures, GlassIsOnePaneAndAFrameWithFlatReliefExceptAtTheFrameEdges)
{
    // One step of an 8-bit channel, which leaves room for rounding when a value is stored.
    const double q = 1.0 / 255.0;
    const Image albedo = texture("glass");
    const Image relief = texture("glass_relief");
    std::set<std::uint8_t> greys;
    // Four bytes make a pixel, so this visits the first channel of each one. The set must equal
    // both greys exactly: 0.45 * 255 = 114.75 is stored as 115, and 1.0 as 255. A blended pixel at
    // the frame edge would add a third value.
    for (std::size_t i = 0; i < albedo.bytes().size(); i += 4)
    {
        greys.insert(albedo.bytes()[i]);
    }
    EXPECT_EQ(greys, (std::set<std::uint8_t>{115, 255}));
    // The frame covers only the left 13 columns and top 13 rows; when tiled, it also borders the
    // pane at columns and rows 255.
    const auto in_frame = [](int x, int y) { return x < 13 || y < 13; };
    for (int y = 0; y < 256; ++y)
    {
        for (int x = 0; x < 256; ++x)
        {
            const double v = channel(albedo, x, y, 0);
            ASSERT_NEAR(v, in_frame(x, y) ? 1.0 : 0.45, q) << x << " " << y;
            // The height steps by 1 between the pixels either side of a frame edge (12|13 and 255|0).
            const bool x_edge = y >= 13 && (x == 12 || x == 13 || x == 255 || x == 0);
            // The x >= 13 part leaves out the left strip, where the pixels above and below are
            // frame as well and the height does not change vertically. In the corner where both x
            // and y are under 13, neither edge applies and both slopes must be level.
            const bool y_edge = x >= 13 && (y == 12 || y == 13 || y == 255 || y == 0);
            const double red = channel(relief, x, y, 0);
            const double green = channel(relief, x, y, 1);
            if (x_edge)
            {
                // A level slope is stored as 0.5, so a full tilt is 0 or 1. Taking the distance
                // from 0.5 accepts either direction.
                ASSERT_NEAR(std::abs(red - 0.5), 0.5, q) << x << " " << y;
            }
            else
            {
                ASSERT_NEAR(red, 0.5, q) << x << " " << y;
            }
            if (y_edge)
            {
                ASSERT_NEAR(std::abs(green - 0.5), 0.5, q) << x << " " << y;
            }
            else
            {
                ASSERT_NEAR(green, 0.5, q) << x << " " << y;
            }
            ASSERT_NEAR(channel(relief, x, y, 2), 1.0, 1e-9);
            // The fourth channel holds roughness: 0.7 on the frame and 0.1 on the pane.
            ASSERT_NEAR(channel(relief, x, y, 3), in_frame(x, y) ? 0.7 : 0.1, q) << x << " " << y;
        }
    }
}

TEST_F(MadeTextures, RoughnessStaysInsideItsRangesAndJointEdgesTiltFully)
{
    // Half an 8-bit step, the most that rounding can move a stored value past the ends of a range.
    const double q = 0.5 / 255.0;
    const struct
    {
        const char* name;
        double face_lo;
        double face_hi;
        double joint_lo;
        double joint_hi;
    } cases[] = {
        {"concrete_relief", 0.85, 0.892, 0.85, 0.892},
        {"blockwork_relief", 0.8, 0.845, 0.9, 0.945},
        {"brick_relief", 0.8, 0.848, 0.9, 0.948},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Image relief = texture(c.name);
        // The part before the underscore names the matching albedo, so "blockwork_relief" leads to
        // "blockwork". Its grey decides whether the relief pixel at the same place is judged as
        // joint or face.
        const Image albedo = texture(std::string(c.name).substr(0, std::string(c.name).find('_')));
        for (int y = 0; y < 256; ++y)
        {
            for (int x = 0; x < 256; ++x)
            {
                const bool joint = channel(albedo, x, y, 0) < 0.6;
                const double rough = channel(relief, x, y, 3);
                ASSERT_GE(rough, (joint ? c.joint_lo : c.face_lo) - q) << x << " " << y;
                ASSERT_LE(rough, (joint ? c.joint_hi : c.face_hi) + q) << x << " " << y;
            }
        }
    }
    // Either side of the first blockwork cell's left joint (x 0..3) the slope is at or near full tilt, and
    // inside the joint it is level but for the noise.
    const Image block = texture("blockwork_relief");
    // The two sides of the joint tilt opposite ways: above 0.9 at columns 255 and 0, below 0.1 at
    // 3 and 4. Column 255 counts as the left neighbour because the slope wraps round the tile.
    EXPECT_GT(channel(block, 255, 30, 0), 0.9);
    EXPECT_GT(channel(block, 0, 30, 0), 0.9);
    EXPECT_LT(channel(block, 3, 30, 0), 0.1);
    EXPECT_LT(channel(block, 4, 30, 0), 0.1);
    EXPECT_NEAR(channel(block, 1, 30, 0), 0.5, 0.25);
}

TEST(MakeTextures, AFileWhereItsFolderShouldBeFailsEveryWriteAndExitsOne)
{
    const fs::path dir = folder("textures_blocked");
    fs::create_directories(dir / "assets/textures");
    // The stream is a temporary and closes at the end of this statement, so the file is on disk
    // before the tool starts. A plain file with the folder's name keeps the folder from being
    // made.
    std::ofstream(dir / "assets/textures/yard") << "in the way";
    const ToolRun r = run("make_textures", "", dir);
    EXPECT_EQ(r.code, 1);
    const std::vector<std::string> lines = lines_of(r.out);
    // One line for each texture shows that the tool goes on after a failed write and does not stop
    // at the first.
    ASSERT_EQ(lines.size(), TEXTURES.size());
    for (std::size_t i = 0; i < TEXTURES.size(); ++i)
    {
        EXPECT_EQ(lines[i], "make_textures: assets/textures/yard/" + TEXTURES[i] + ".png FAILED " +
                                std::to_string(static_cast<int>(ImageStatus::UNWRITABLE)));
    }
    EXPECT_EQ(run("make_textures", "extra", dir).code, 1);
}

TEST(MakeConcreteNormal, WritesAUnitNormalMapGreenUpEqualToTheCommittedOne)
{
    const fs::path dir = folder("concrete_normal");
    const ToolRun r = run("make_concrete_normal", "", dir);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "make_concrete_normal: assets/textures/yard/concrete_normal.png ok\n");
    const fs::path rel = "assets/textures/yard/concrete_normal.png";
    EXPECT_EQ(read_file(dir / rel), read_file(fs::path(RAZEBROOK_SOURCE_DIR) / rel));
    const Image n = load(dir / rel);
    ASSERT_EQ(n.width(), 256);
    // Every fifth pixel each way, 52 by 52 samples, is enough here because the byte comparison
    // above already covers the whole file.
    for (int y = 0; y < 256; y += 5)
    {
        for (int x = 0; x < 256; x += 5)
        {
            // Stored channels run from 0 to 1 and directions from -1 to 1, so (0.5, 0.5, 1.0)
            // becomes (0, 0, 1), straight out of the surface. Rounding to 8 bits shifts the length
            // slightly, hence the tolerance below.
            const glm::vec3 v = glm::vec3(n.pixel(x, y)) * 2.0F - 1.0F;
            ASSERT_NEAR(glm::length(v), 1.0F, 0.02F);
            ASSERT_GT(v.z, 0.9F); // concrete is gently rough
        }
    }
    // A file where the assets folder should be.
    const fs::path blocked = folder("concrete_normal_blocked");
    std::ofstream(blocked / "assets") << "in the way";
    const ToolRun failed = run("make_concrete_normal", "", blocked);
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "make_concrete_normal: assets/textures/yard/concrete_normal.png FAILED " +
                              std::to_string(static_cast<int>(ImageStatus::UNWRITABLE)) + "\n");
}

// Writes a source sky for shrink_sky into dir.
void write_source(const fs::path& dir, const Image& img)
{
    fs::create_directories(dir / "assets");
    ASSERT_EQ(img.save_hdr((dir / "assets/yard_sky_2k.hdr").string()), ImageStatus::OK);
}

Image uniform(int w, int h, glm::vec4 c)
{
    // Float pixels, since the skies hold values above 1 that an 8-bit image could not keep.
    Image img(w, h, Image::Format::RGBAF);
    img.fill(c);
    return img;
}

TEST(ShrinkSky, HalvesTheSourceByTwoByTwoMeansDroppingAnOddColumnOrRow)
{
    const struct
    {
        const char* what;
        int w;
        int h;
        int out_w;
        int out_h;
    } sizes[] = {{"2k", 2048, 1024, 1024, 512}, {"odd", 5, 3, 2, 1}, {"tiny", 2, 2, 1, 1}};
    for (const auto& s : sizes)
    {
        SCOPED_TRACE(s.what);
        const fs::path dir = folder(std::string("shrink_") + s.what);
        // A mean of equal pixels must give the same colour back. The channels are powers of two,
        // which the shared-exponent .hdr format stores exactly, so the output can be compared with
        // == and no tolerance.
        write_source(dir, uniform(s.w, s.h, {0.5F, 0.25F, 2.0F, 1.0F}));
        const ToolRun r = run("shrink_sky", "", dir);
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.out, "wrote assets/yard_sky_1k.exr " + std::to_string(s.out_w) + "x" +
                             std::to_string(s.out_h) + " err 0\n");
        const Image out = load(dir / "assets/yard_sky_1k.exr");
        ASSERT_EQ(out.width(), s.out_w);
        ASSERT_EQ(out.height(), s.out_h);
        ASSERT_EQ(out.format(), Image::Format::RGBAF);
        for (int y = 0; y < out.height(); y += 7)
        {
            for (int x = 0; x < out.width(); x += 7)
            {
                ASSERT_EQ(out.pixel(x, y), glm::vec4(0.5F, 0.25F, 2.0F, 1.0F)) << x << " " << y;
            }
        }
    }
    // One bright pixel becomes a quarter of itself in one output pixel; an odd last column is never read.
    const fs::path dir = folder("shrink_bright");
    Image src = uniform(5, 4, {0.0F, 0.0F, 0.0F, 1.0F});
    // Pixel (3, 2) lies in the block x 2..3, y 2..3, which becomes output pixel (1, 1). The other
    // three are black, so 64 / 4 = 16, 32 / 4 = 8 and 16 / 4 = 4.
    src.set_pixel(3, 2, {64.0F, 32.0F, 16.0F, 1.0F});
    // The fifth column has no partner. If it were read, its 1000 would show up in the top right
    // output pixel, which is expected to stay black.
    src.set_pixel(4, 0, {1000.0F, 1000.0F, 1000.0F, 1.0F});
    write_source(dir, src);
    ASSERT_EQ(run("shrink_sky", "", dir).code, 0);
    const Image out = load(dir / "assets/yard_sky_1k.exr");
    ASSERT_EQ(out.width(), 2);
    ASSERT_EQ(out.height(), 2);
    EXPECT_EQ(out.pixel(1, 1), glm::vec4(16.0F, 8.0F, 4.0F, 1.0F));
    EXPECT_EQ(out.pixel(0, 0), glm::vec4(0.0F, 0.0F, 0.0F, 1.0F));
    EXPECT_EQ(out.pixel(1, 0), glm::vec4(0.0F, 0.0F, 0.0F, 1.0F));
    EXPECT_EQ(out.pixel(0, 1), glm::vec4(0.0F, 0.0F, 0.0F, 1.0F));
}

TEST(ShrinkSky, AMissingSourceExitsOneAndANarrowOneWritesNothing)
{
    const fs::path dir = folder("shrink_missing");
    ToolRun r = run("shrink_sky", "", dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "cannot load assets/yard_sky_2k.hdr\n");
    EXPECT_FALSE(fs::exists(dir / "assets/yard_sky_1k.exr"));
    // Halving a width of 1 leaves 0 columns, so there is no image to save. The tool still prints
    // its line, and its exit code is the image status itself, not a plain 1.
    write_source(dir, uniform(1, 4, {1.0F, 1.0F, 1.0F, 1.0F}));
    r = run("shrink_sky", "", dir);
    const int empty = static_cast<int>(ImageStatus::EMPTY);
    EXPECT_EQ(r.code, empty);
    EXPECT_EQ(r.out, "wrote assets/yard_sky_1k.exr 0x0 err " + std::to_string(empty) + "\n");
    EXPECT_FALSE(fs::exists(dir / "assets/yard_sky_1k.exr"));
}

// Writes a 1k sky for sky_sun into dir.
void write_sky(const fs::path& dir, const Image& img)
{
    fs::create_directories(dir / "assets");
    ASSERT_EQ(img.save_exr((dir / "assets/yard_sky_1k.exr").string()), ImageStatus::OK);
}

// The lines that begin with `prefix`.
std::vector<std::string> lines_starting(const std::string& out, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines_of(out))
    {
        // Starting rfind at position 0 lets it match only at the beginning of the line.
        if (line.rfind(prefix, 0) == 0)
        {
            found.push_back(line);
        }
    }
    return found;
}

TEST(SkySun, ASyntheticSkyGivesItsPeakTheHorizonAndTheZenithInOrder)
{
    const fs::path dir = folder("sky_sun_synthetic");
    Image sky = uniform(1024, 512, {0.2F, 0.3F, 0.4F, 1.0F});
    // The sun is the brightest pixel, reported at its centre: (614 + 0.5) / 1024 = 0.60010 and
    // (148 + 0.5) / 512 = 0.29004. The elevation follows from the row: (0.5 - 0.29004) * 180 =
    // 37.79 degrees.
    sky.set_pixel(614, 148, {100.0F, 100.0F, 100.0F, 1.0F});
    // Differs from the sky around it, so the zenith line shows that this pixel was read and not a
    // mean of the neighbours.
    sky.set_pixel(512, 2, {0.1F, 0.2F, 0.6F, 1.0F});
    write_sky(dir, sky);
    const ToolRun r = run("sky_sun", "", dir);
    ASSERT_EQ(r.code, 0);
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[0], "SKY assets/yard_sky_1k.exr 1024x512 format 1");
    EXPECT_EQ(lines[1], "SUN uv (0.60010, 0.29004) peak 100.0 elevation 37.79 deg");
    EXPECT_EQ(lines[2], "pinned SKY_SUN_UV (0.59985, 0.28955)");
    EXPECT_EQ(lines[3].rfind("sky yaw -29.05 deg, sun dir (", 0), 0U);
    // The energy is the largest channel, 0.4. Dividing by it gives (0.5, 0.75, 1.0), and the sRGB
    // curve turns that into (0.735, 0.881, 1.000).
    EXPECT_EQ(lines[4],
              "HORIZON linear (0.2000, 0.3000, 0.4000) -> HAZE Color(0.735, 0.881, 1.000) HAZE_ENERGY 0.400");
    EXPECT_EQ(lines[5], "ZENITH linear (0.1000, 0.2000, 0.6000)");
    EXPECT_TRUE(fs::exists(dir / "assets/yard_sky_1k.exr"));
}

TEST(SkySun, SkiesWithoutAReadingSayWhichAndExitOne)
{
    const struct
    {
        const char* what;
        Image sky; // empty: no file
        const char* last;
    } cases[] = {
        {"missing", Image(), "SKY cannot load assets/yard_sky_1k.exr"},
        {"one row", uniform(8, 1, {1, 1, 1, 1}), "SUN none: the sky has no upper half"},
        {"black", uniform(64, 32, {0, 0, 0, 1}),
         "HORIZON linear (0.0000, 0.0000, 0.0000) has no positive channel, so no haze"},
    };
    // Each case stops the tool at a later stage: no file, no rows above the middle, then no light
    // at the horizon. Only the last line is compared, as earlier ones may come before it. The
    // space in "one row" is harmless because run() quotes the folder.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path dir = folder(std::string("sky_sun_") + c.what);
        if (!c.sky.is_empty())
        {
            write_sky(dir, c.sky);
        }
        const ToolRun r = run("sky_sun", "", dir);
        EXPECT_EQ(r.code, 1);
        const std::vector<std::string> lines = lines_of(r.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.last);
    }
}

TEST(SkySun, OurSkyHoldsThePinnedSunAndHaze)
{
    const ToolRun r = run("sky_sun", "", fs::path(RAZEBROOK_SOURCE_DIR));
    ASSERT_EQ(r.code, 0);
    double u = 0.0;
    double v = 0.0;
    double pu = 0.0;
    double pv = 0.0;
    // Checked before the first element is taken, as indexing an empty vector is undefined.
    ASSERT_EQ(lines_starting(r.out, "SUN uv").size(), 1U);
    ASSERT_EQ(std::sscanf(lines_starting(r.out, "SUN uv")[0].c_str(), "SUN uv (%lf, %lf)", &u, &v), 2);
    ASSERT_EQ(
        std::sscanf(lines_starting(r.out, "pinned")[0].c_str(), "pinned SKY_SUN_UV (%lf, %lf)", &pu, &pv), 2);
    // On a 1024x512 sky, 0.002 is about two pixels across and one down.
    EXPECT_NEAR(u, pu, 0.002);
    EXPECT_NEAR(v, pv, 0.002);
    double hr = 0.0;
    double hg = 0.0;
    double hb = 0.0;
    double energy = 0.0;
    double lr = 0.0;
    double lg = 0.0;
    double lb = 0.0;
    // The linear colour comes first in the line, so lr, lg and lb are filled before the haze
    // values. The result 7 means that all the numbers were read.
    ASSERT_EQ(std::sscanf(lines_starting(r.out, "HORIZON")[0].c_str(),
                          "HORIZON linear (%lf, %lf, %lf) -> HAZE Color(%lf, %lf, %lf) HAZE_ENERGY %lf", &lr,
                          &lg, &lb, &hr, &hg, &hb, &energy),
              7);
    EXPECT_NEAR(hr, 0.922, 0.01);
    EXPECT_NEAR(hg, 0.958, 0.01);
    EXPECT_NEAR(hb, 1.0, 0.01);
    // The same as the blue linear value below, since blue is the largest channel and the haze
    // colour is scaled by it.
    EXPECT_NEAR(energy, 0.316, 0.01);
    EXPECT_NEAR(lr, 0.263, 0.01);
    EXPECT_NEAR(lg, 0.287, 0.01);
    EXPECT_NEAR(lb, 0.316, 0.01);
    EXPECT_EQ(lines_starting(r.out, "ZENITH").size(), 1U);
}

TEST(SkyTools, AFreshSkyShrinksToTheCommittedOneByteForByte)
{
    const fs::path dir = folder("sky_fresh");
    const ToolRun made = run("make_sky", "", dir);
    ASSERT_EQ(made.code, 0);
    EXPECT_EQ(made.out, "make_sky: assets/yard_sky_2k.hdr ok\n");
    const Image source = load(dir / "assets/yard_sky_2k.hdr");
    EXPECT_EQ(source.width(), 2048);
    EXPECT_EQ(source.height(), 1024);
    // Has to run after make_sky and in the same folder, because its source is the file that run
    // left there. The 2k sky is thus compared with the committed data only through its shrunken
    // form.
    const ToolRun shrunk = run("shrink_sky", "", dir);
    ASSERT_EQ(shrunk.code, 0);
    EXPECT_EQ(shrunk.out, "wrote assets/yard_sky_1k.exr 1024x512 err 0\n");
    const std::string fresh = read_file(dir / "assets/yard_sky_1k.exr");
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(fresh, read_file(fs::path(RAZEBROOK_SOURCE_DIR) / "assets/yard_sky_1k.exr"));
    // An argument is refused even though the folder is writable, as the run above showed.
    EXPECT_EQ(run("make_sky", "extra", dir).code, 1);
}

} // namespace
} // namespace razebrook
