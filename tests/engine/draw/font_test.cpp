// The four committed faces through FreeType: family names, coverage of every character the game's texts
// use, metrics and widths at a size, glyph atlases kept as CPU images, and files that do not load.
#include "engine/draw/font.h"
#include "engine/draw/texture.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace razebrook
{
namespace
{

// Loads the faces listed in FACES from the source tree and checks their names, character coverage,
// measurements and glyph pixels on the CPU. Each row goes through load(), which records a failure
// if the status is not OK and hands the font back to the test. Lookups on one font share its
// state: the size set on the face, the glyph cache and the atlas. Several tests therefore ask
// twice, with other requests in between, to show that earlier answers still hold.
std::string lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower is undefined for a negative value, which a
    // plain char above 0x7F can become.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The family and style are written in lower case and the style without spaces, because the names
// read from the font are brought to that form before they are compared.
struct Face
{
    const char* path;
    const char* family;
    const char* style;
};

constexpr Face FACES[] = {
    {"assets/fonts/Oswald/Oswald-Bold.ttf", "oswald", "bold"},
    {"assets/fonts/Oswald/Oswald-SemiBold.ttf", "oswald", "semibold"},
    {"assets/fonts/Barlow/Barlow-Regular.ttf", "barlow", "regular"},
    {"assets/fonts/Barlow/Barlow-SemiBold.ttf", "barlow", "semibold"},
};

// Status starts as MISSING, so a load that never wrote it would fail the check. The check does not
// stop the test, which is why callers assert the pointer before using it.
std::shared_ptr<Font> load(const Face& f)
{
    FontStatus status = FontStatus::MISSING;
    auto font = Font::load(std::string(RAZEBROOK_SOURCE_DIR) + "/" + f.path, &status);
    EXPECT_EQ(status, FontStatus::OK) << f.path;
    return font;
}

TEST(Font, TheFourFacesLoadWithTheirFamilyNames)
{
    for (const Face& f : FACES)
    {
        SCOPED_TRACE(f.path);
        const auto font = load(f);
        ASSERT_TRUE(font);
        // A search rather than an equality, so a family name that also carries the weight, such as
        // "Oswald SemiBold", still matches "oswald".
        EXPECT_NE(lower(font->family_name()).find(f.family), std::string::npos) << font->family_name();
        std::string style = lower(font->style_name());
        // Drops the spaces, so "semi bold" and "semibold" count as the same style.
        style.erase(std::remove(style.begin(), style.end(), ' '), style.end());
        EXPECT_EQ(style, f.style);
    }
}

TEST(Font, EveryFaceDrawsPrintableAsciiAndTheMiddleDot)
{
    for (const Face& f : FACES)
    {
        SCOPED_TRACE(f.path);
        const auto font = load(f);
        ASSERT_TRUE(font);
        // Runs from the space to the tilde, 0x7E; 0x7F is a control character and has no glyph to
        // ask for.
        for (char32_t c = 0x20; c < 0x7F; ++c)
        {
            EXPECT_TRUE(font->has_char(c)) << static_cast<unsigned>(c);
        }
        EXPECT_TRUE(font->has_char(U'\u00B7'));
        // The negative case shows that has_char() does not simply agree to everything.
        EXPECT_FALSE(font->has_char(U'\U0001F600'));
    }
}

TEST(Font, MetricsAndWidthsScaleWithTheSize)
{
    const auto font = load(FACES[2]);
    ASSERT_TRUE(font);
    const Font::Metrics m45 = font->metrics(45);
    const Font::Metrics m90 = font->metrics(90);
    EXPECT_GT(m45.ascent, 0.0F);
    EXPECT_GT(m45.descent, 0.0F);
    EXPECT_NEAR(m90.ascent + m90.descent, 2.0F * (m45.ascent + m45.descent), 2.0F);
    const float w45 = font->string_width("Settings", 45);
    EXPECT_GT(w45, 100.0F);
    EXPECT_NEAR(font->string_width("Settings", 90), 2.0F * w45, 4.0F);
    float sum = 0.0F;
    for (const char c : std::string("Settings"))
    {
        sum += font->advance(static_cast<char32_t>(c), 45);
    }
    // The width is the plain sum of the advances. Kerning between pairs of letters would break
    // this equality.
    EXPECT_FLOAT_EQ(w45, sum);
    // The display face is narrower than the text face.
    const auto display = load(FACES[0]);
    EXPECT_LT(display->string_width("Settings", 45), w45);
}

TEST(Font, AnAdvanceIsTheSameOnEveryAskWhateverWasDrawnAtOtherSizesBetween)
{
    const auto font = load(FACES[2]);
    ASSERT_TRUE(font);
    const float w45 = font->advance(U'W', 45);
    EXPECT_GT(w45, 0.0F);
    (void)font->glyph(U'W', 90, 4); // the face is set to another size meanwhile
    const float w90 = font->advance(U'W', 90);
    // Exact equality, since an advance measured at whatever size the face was last set to would
    // come back near twice as large.
    EXPECT_EQ(font->advance(U'W', 45), w45);
    EXPECT_NEAR(w90, 2.0F * w45, 2.0F);
    EXPECT_EQ(font->advance(U'W', 90), w90);
    EXPECT_LT(font->advance(U'i', 45), w45);
}

TEST(Font, GlyphsGoIntoACpuAtlasThatIsUploadedWhenItChanges)
{
    const auto font = load(FACES[2]);
    ASSERT_TRUE(font);
    const Font::Glyph a = font->glyph(U'A', 45, 0);
    EXPECT_TRUE(a.valid);
    EXPECT_GT(a.size.x, 10.0F);
    std::shared_ptr<Texture> atlas = font->atlas(45, 0);
    ASSERT_TRUE(atlas);
    const Image& image = atlas->image();
    // The glyph's cell holds coverage.
    const int x0 = static_cast<int>(a.uv0.x * static_cast<float>(image.width()));
    const int y0 = static_cast<int>(a.uv0.y * static_cast<float>(image.height()));
    // Sums the red channel over the cell; a cell that was reserved but never drawn would add up to
    // zero.
    float coverage = 0.0F;
    for (int y = y0; y < y0 + static_cast<int>(a.size.y); ++y)
    {
        for (int x = x0; x < x0 + static_cast<int>(a.size.x); ++x)
        {
            coverage += image.pixel(x, y).r;
        }
    }
    EXPECT_GT(coverage, 20.0F);
    // A glyph asked for again comes from the cache; a new one moves the texture's version.
    const std::uint64_t version = atlas->version();
    EXPECT_EQ(font->glyph(U'A', 45, 0).uv0, a.uv0);
    EXPECT_EQ(font->atlas(45, 0)->version(), version);
    (void)font->glyph(U'B', 45, 0);
    EXPECT_GT(font->atlas(45, 0)->version(), version);
}

TEST(Font, MissingAndUndecodableFilesAreReported)
{
    // Starts as OK, so each failing load has to write its own reason.
    FontStatus status = FontStatus::OK;
    EXPECT_EQ(Font::load("/nonexistent/razebrook/none.ttf", &status), nullptr);
    EXPECT_EQ(status, FontStatus::MISSING);
    // This file exists but holds no font, which must be told apart from a path that leads nowhere.
    EXPECT_EQ(Font::load(std::string(RAZEBROOK_SOURCE_DIR) + "/assets/fonts/SOURCE.md", &status), nullptr);
    EXPECT_EQ(status, FontStatus::UNDECODABLE);
}

} // namespace
} // namespace razebrook
