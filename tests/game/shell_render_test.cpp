// The shell's screens drawn off screen over a plain backdrop, as the game shows them over its scene: the
// pictures go into <build>/render_tests/, and their pixels show each screen's own colours where they belong.
#include "engine/render/render_test_util.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/ui_fixture.h"
#include "game/shell.h"
#include "game/title_art.h"
#include "game/ui_theme.h"
#include "menu_kit/menu_theme.h"
#include "menu_kit/result_card.h"
#include "recording_root.h"

#include <string>

namespace razebrook
{
namespace
{

constexpr glm::ivec2 SIZE{540, 1170}; // half the design canvas each way
const glm::vec3 BACKDROP(0.35F, 0.55F, 0.75F);

// Compares red, green and blue only, as a straight-line distance, so alpha never matters. At the
// default 0.06 a miss of 0.03 in each channel passes (distance about 0.052) and one of 0.04 in
// each fails (about 0.069).
bool near(glm::vec4 got, glm::vec3 want, float tolerance = 0.06F)
{
    return glm::length(glm::vec3(got) - want) < tolerance;
}

// Builds the tree by hand: a flat backdrop in place of the game's scene, then the Ui control that
// the shell goes under. A test first sets the fields of `root` it needs, then calls start() once,
// then draw(), and reads the picture through at(), which takes design canvas points. `ui` and
// `shell` point at nodes the tree owns.
class ShellRender : public test::UiFixture
{
  protected:
    ShellRender()
    {
        // Sheet keeps state for the class as a whole, which outlives a test. It is reset here and
        // again in the destructor so that no sheet of one test is counted in the next.
        Sheet::reset_class_state();
        // frames() passes 0.0 as the elapsed time, so it is the fixed step that moves the fades
        // and slides on, by the same amount on every run.
        tree.set_fixed_step(true);
        tree.root()->set_size(SIZE);
        tree.root()->set_content_scale({1080.0F, 2340.0F});
        // Added before Ui so that it is drawn beneath the shell. Its flat colour is what lets a
        // test work out the exact shade expected under a scrim.
        auto* under = add_root(std::make_unique<ColorRect>("Backdrop", glm::vec4(BACKDROP, 1.0F)));
        under->set_anchors_preset(Control::Preset::FULL_RECT);
        ui = add_root(std::make_unique<Control>("Ui"));
        ui->set_anchors_preset(Control::Preset::FULL_RECT);
        ui->set_mouse_filter(Control::MouseFilter::IGNORE);
    }
    ~ShellRender() override { Sheet::reset_class_state(); }

    // The names are on the stack before the Shell is made, so the shell comes up already over
    // them. Each call adds another Shell under Ui.
    void start(std::vector<std::string> screens)
    {
        for (const std::string& s : screens)
        {
            root.screens.push(s);
        }
        shell = ui->add_child(std::make_unique<Shell>(root));
        root.shell = shell;
        frames(40); // fades and slides over
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            tree.iterate(0.0);
        }
    }
    Image draw(const std::string& name)
    {
        GlRenderer* renderer = test::shared_renderer();
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. Without a renderer the caller gets an empty Image, and its own ASSERT
        // on the height ends the test there.
        EXPECT_NE(renderer, nullptr);
        if (renderer == nullptr)
        {
            return Image();
        }
        layout();
        layout();
        RenderFrame frame;
        frame.size = tree.root()->size();
        frame.canvas = CanvasPainter::canvas_draws(*tree.root());
        // render() and the read_back() after it must be given the same number, or the picture read
        // is not the one just drawn.
        renderer->render(23, frame);
        Image image = renderer->read_back(23);
        test::save_picture(image, "shell_" + name);
        return image;
    }
    // The mean colour about a point of the design canvas.
    static glm::vec4 at(const Image& image, glm::vec2 canvas)
    {
        // The picture is half the canvas each way, so canvas point (540, 300) is read about pixel
        // (270, 150).
        return test::mean_around(image, static_cast<int>(canvas.x / 2.0F), static_cast<int>(canvas.y / 2.0F),
                                 1);
    }
    // The lambda returns true for as long as nothing has been found. A node that has the name but
    // is no Control leaves `found` null, so the search goes on past it. The result is null when no
    // node matches.
    Control* named(const std::string& name)
    {
        Control* found = nullptr;
        shell->walk(
            [&](Node& n)
            {
                if (n.name() == name)
                {
                    found = dynamic_cast<Control*>(&n);
                }
                return found == nullptr;
            });
        return found;
    }
    glm::vec2 centre_of(const std::string& name)
    {
        // Rectangles are only current after a layout. The name must exist under the shell, as the
        // result of named() is used unchecked.
        layout();
        const Rect2 r = named(name)->global_rect();
        return r.position + r.size * 0.5F;
    }

    test::RecordingRoot root;
    Control* ui = nullptr;
    Shell* shell = nullptr;
};

TEST_F(ShellRender, TheIntroDimsTheSceneAndShowsItsLineInWhite)
{
    // Full opacity, so that the letters reach plain white and can be counted below.
    root.intro_opacity = 1.0;
    root.intro_text = "ONE CONTRACT.\nTHEN THE NEXT.";
    start({"title", "intro"});
    const Image image = draw("intro");
    ASSERT_EQ(image.height(), SIZE.y);
    // Away from the words and Skip: the backdrop under the scrim.
    const glm::vec3 dimmed =
        glm::vec3(UiTheme::SCRIM) * UiTheme::SCRIM.a + BACKDROP * (1.0F - UiTheme::SCRIM.a);
    // The wanted colour is the scrim laid over the backdrop by its alpha: scrim times a, plus
    // backdrop times 1 - a.
    EXPECT_TRUE(near(at(image, {540.0F, 300.0F}), dimmed));
    int white = 0;
    // These bounds are picture pixels. Doubled, they are x 60 to 1020 and y 870 to 1470 on the
    // canvas, the rectangle of the intro line.
    for (int y = 435; y < 735; ++y)
    {
        for (int x = 30; x < 510; ++x)
        {
            white += near(image.pixel(x, y), glm::vec3(UiTheme::WHITE), 0.1F) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 500) << "white pixels of the intro line";
}

TEST_F(ShellRender, TheStartScreenHangsTheYellowSignAndFillsPlayWithTheAccent)
{
    root.title_motion = 0.0; // the sign hangs still, so its band is where the drawing says
    start({"title"});
    const Image image = draw("title");
    ASSERT_EQ(image.height(), SIZE.y);
    // The plate's yellow between its top band and its first word, and in the band between its stripes.
    const Rect2 plate = TitleArt::plate(1080.0F);
    // Both rectangles are relative to the title art, which is why `top` is added to each y that is
    // sampled.
    const Rect2 band = TitleArt::top_band(plate);
    const float top = Shell::TITLE_ART_TOP;
    int yellow = 0;
    int total = 0;
    // One sample every 4 canvas units, which is every second pixel, starting and ending 10 units
    // inside the band to keep off its edges.
    for (float x = band.position.x + 10.0F; x < band.end().x - 10.0F; x += 4.0F)
    {
        const glm::vec4 p = at(image, {x, top + band.position.y + band.size.y * 0.5F});
        yellow += near(p, glm::vec3(UiTheme::PLANT), 0.12F) ? 1 : 0;
        ++total;
    }
    // The two bounds work together: over a quarter of the samples must be yellow, yet not all of
    // them, or a band drawn without stripes would pass.
    EXPECT_GT(yellow, total / 4) << yellow << " of " << total << " samples across the band";
    EXPECT_LT(yellow, total) << "the band has no ink stripes";
    EXPECT_TRUE(near(at(image, {plate.position.x + 60.0F, top + band.end().y + 24.0F}),
                     glm::vec3(UiTheme::PLANT), 0.12F));
    const glm::vec2 play = centre_of("Play");
    const Rect2 r = named("Play")->global_rect();
    // Sampled near the top edge and near the left edge rather than in the middle, where the
    // button's word would be hit.
    EXPECT_TRUE(near(at(image, {play.x, r.position.y + 20.0F}), glm::vec3(shell->look->accent)));
    EXPECT_TRUE(near(at(image, {r.position.x + 40.0F, play.y}), glm::vec3(shell->look->accent)));
}

TEST_F(ShellRender, AWonCardWithTwoStarsFillsTwoInAmberAndOutlinesTheThirdDimly)
{
    root.result = ResultWords{"JOB 1 DOWN", false, 2, 1082, 4, "W", ""};
    start({"result"});
    auto* card = dynamic_cast<ResultCard*>(shell->sheet_for("result"));
    ASSERT_NE(card, nullptr);
    // Ends the count-up at once, so the picture does not depend on how far it had run.
    card->finish_count();
    frames(2);
    const Image image = draw("result_won");
    ASSERT_EQ(image.height(), SIZE.y);
    auto* stars = dynamic_cast<Shell::StarRow*>(named("Stars"));
    ASSERT_NE(stars, nullptr);
    layout();
    const glm::vec2 origin = stars->global_rect().position;
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(near(at(image, origin + stars->centre(i)), glm::vec3(UiTheme::AMBER), 0.1F))
            << "star " << i;
    }
    const glm::vec2 third = origin + stars->centre(2);
    // In a negative check a wider tolerance is the stricter one: the centre must be at least 0.3
    // away from amber, so a faint amber fill fails too.
    EXPECT_FALSE(near(at(image, third), glm::vec3(UiTheme::AMBER), 0.3F));
    // Around the third star's outer corners: the dim outline, and no amber anywhere near it.
    int dim = 0;
    int amber = 0;
    for (const glm::vec2 corner : Shell::star_points(third, Shell::StarRow::RADIUS - 2.0F))
    {
        // A 7 by 7 grid about each corner, 6 canvas units to either side. A step of 2 units is one
        // pixel, so single pixels are read here and not a mean, which would blur a thin outline
        // into its surroundings.
        for (float dx = -6.0F; dx <= 6.0F; dx += 2.0F)
        {
            for (float dy = -6.0F; dy <= 6.0F; dy += 2.0F)
            {
                const glm::vec4 p = image.pixel(static_cast<int>((corner.x + dx) / 2.0F),
                                                static_cast<int>((corner.y + dy) / 2.0F));
                dim += near(p, glm::vec3(UiTheme::DIM), 0.12F) ? 1 : 0;
                amber += near(p, glm::vec3(UiTheme::AMBER), 0.12F) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(dim, 10);
    EXPECT_EQ(amber, 0);
}

TEST_F(ShellRender, ThePauseSheetShowsResumeInTheAccent)
{
    start({"pause"});
    const Image image = draw("pause");
    ASSERT_EQ(image.height(), SIZE.y);
    const glm::vec2 resume = centre_of("Resume");
    const Rect2 r = named("Resume")->global_rect();
    // centre_of() has just run a layout, so the rectangle read after it is current. Both points
    // lie inside the button but away from its word.
    EXPECT_TRUE(near(at(image, {resume.x, r.position.y + 24.0F}), glm::vec3(shell->look->accent)));
    EXPECT_TRUE(near(at(image, {r.position.x + 60.0F, resume.y}), glm::vec3(shell->look->accent)));
}

} // namespace
} // namespace razebrook
