// The game's feel and its signs drawn off screen: a blow's debris in the yard, the cascade word, the title
// sign and the challenge banner. The pictures land in <build>/render_tests/ and are judged by simple facts.
#include "engine/app/gl_scene_renderer.h"
#include "engine/render/render_test_util.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/ui_fixture.h"
#include "game/challenge_banner.h"
#include "game/operator_camera.h"
#include "game/title_art.h"
#include "game/ui_theme.h"
#include "game/yard_view.h"
#include "game_root.h"
#include "sim/swing_yard.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Draws real frames and judges them by colour at known places. FeelRender boots the whole game and
// renders its tree with a scene renderer of its own, while SignRender lays out single controls and
// sends just their canvas draws to the shared renderer. Both lay out on the 1080 x 2340 canvas but
// draw smaller, at a quarter or half size, so each test converts between canvas points and picture
// pixels by 4 or 2. Layout has to come before drawing, and drawing before reading back.
constexpr glm::ivec2 QUARTER{270, 585}; // a quarter of the design canvas each way

// The tolerance is the straight-line distance in RGB, not a limit per channel, and alpha is
// ignored: being 0.05 off in all three channels is 0.087 and already fails the default.
bool near(glm::vec4 got, glm::vec4 want, float tolerance = 0.08F)
{
    return glm::length(glm::vec3(got) - glm::vec3(want)) < tolerance;
}

class FeelRender : public test::GameRoot
{
  protected:
    Image frame()
    {
        if (!_renderer)
        {
            _renderer = std::make_unique<GlSceneRenderer>(); // after the shared context exists
        }
        _renderer->render(*tree->root());
        return _renderer->read_back(*tree->root());
    }
    // The shared renderer is asked for first because it brings up the GL context that frame()
    // needs. The single tick comes after the size and scale are set, so the tree runs with them
    // before the first picture.
    void boot()
    {
        ASSERT_NE(test::shared_renderer(), nullptr);
        start();
        tree->root()->set_size(QUARTER);
        tree->root()->set_content_scale({1080.0F, 2340.0F});
        root->freeze();
        tree->iterate(1.0 / 60.0);
    }

  private:
    std::unique_ptr<GlSceneRenderer> _renderer;
};

TEST_F(FeelRender, ABrokenColumnThrowsDebrisAroundTheBall)
{
    boot();
    SwingYard& yard = *root->yard;
    // A draw with no time passed brings the view up to date with the yard, so that the difference
    // between the two pictures comes from the blow alone.
    root->view()->draw(yard, 0.0);
    const Image before = frame();
    // The blow is reported straight to the feedback, so no ball has to swing and the yard stays as
    // it was.
    root->feedback().on_struck(SwingYard::COLUMN, 0, 5.4, true);
    // Four steps, a fifteenth of a second, give the pieces time to spread while they are still
    // close to the ball. Only the view advances; the tree does not tick.
    for (int i = 0; i < 4; ++i)
    {
        root->view()->draw(yard, 1.0 / 60.0);
    }
    // Tells a blow that made no debris from debris that was made but not drawn.
    ASSERT_FALSE(root->view()->debris_positions().empty());
    const Image after = frame();
    test::save_picture(after, "feel_blow_debris");
    const CameraPose pose = OperatorCamera::pose_for(yard.building->spec.floors);
    // Projecting through the operator's pose for this building gives the ball in canvas points,
    // and dividing by 4 turns them into picture pixels.
    const glm::dvec2 ball = OperatorCamera::project(OperatorCamera::transform(pose.eye, pose.focus), pose.fov,
                                                    YardView::ball_world(yard)) /
                            4.0;
    int near_ball = 0;
    int far_away = 0;
    for (int y = 0; y < QUARTER.y; ++y)
    {
        for (int x = 0; x < QUARTER.x; ++x)
        {
            const glm::vec4 d = glm::abs(after.pixel(x, y) - before.pixel(x, y));
            // Small shifts are ignored: 0.03 in each channel adds up to 0.09 and is skipped.
            if (d.r + d.g + d.b < 0.1F)
            {
                continue;
            }
            // Measured from the pixel's centre. The radius of 60 pixels is 240 canvas points.
            const double off = glm::length(glm::dvec2(x + 0.5, y + 0.5) - ball);
            (off < 60.0 ? near_ball : far_away) += 1;
        }
    }
    EXPECT_GT(near_ball, 20) << "ball at " << ball.x << "," << ball.y;
    // The circle holds at most about 11,300 of the picture's 157,950 pixels, so a change spread
    // over the whole screen, such as a moved camera, would put more pixels outside it and fail.
    EXPECT_GT(near_ball, far_away);
}

TEST_F(FeelRender, TheCascadeWordIsAmberAcrossTheUpperScreen)
{
    boot();
    root->feedback().on_cascaded(0, 6);
    // No tick follows the cascade, so the layout is run by hand to place the word before frame()
    // draws it.
    Control::layout_tree(*tree->root());
    const Image image = frame();
    test::save_picture(image, "feel_cascade_word");
    const auto amber = test::centroid(image, [](glm::vec4 c) { return near(c, UiTheme::AMBER, 0.12F); });
    // There is no centroid when no pixel is close to amber, so a missing word fails here before
    // its place is read.
    ASSERT_TRUE(amber.has_value());
    // The centroid is in picture pixels; times 4 it must lie between 130 and 160 pixels down and
    // within 15 pixels of the middle.
    EXPECT_GT(amber->y * 4.0F, 520.0F);
    EXPECT_LT(amber->y * 4.0F, 640.0F);
    EXPECT_NEAR(amber->x * 4.0F, 540.0F, 60.0F);
}

class SignRender : public test::UiFixture
{
  protected:
    // The layout runs before the canvas draws are collected, since they take their places from it.
    // The id ties the read-back to the picture just rendered, and each test passes its own.
    Image draw(std::uint64_t id)
    {
        tree.root()->set_size({540, 1170});
        tree.root()->set_content_scale({1080, 2340});
        layout();
        // Only the 2D layers: no camera, so no 3D.
        RenderFrame only_2d;
        only_2d.canvas = CanvasPainter::canvas_draws(*tree.root());
        only_2d.size = tree.root()->size();
        test::shared_renderer()->render(id, only_2d);
        return test::shared_renderer()->read_back(id);
    }
    static constexpr glm::vec4 SKY{0.3F, 0.45F, 0.7F, 1.0F};
};

TEST_F(SignRender, TheSignIsPlantYellowWithInkStripesInsideItsBandsOnly)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    // Added before the sign so that it is drawn behind it.
    auto* sky = add_root(std::make_unique<ColorRect>("Sky", SKY));
    sky->set_anchors_preset(Control::Preset::FULL_RECT);
    auto* sign = add_root(std::make_unique<TitleArt>());
    sign->motion = 0.0; // hanging still, so its frame is the control's
    // Anchored across the full width with its top at 210, the sign has a frame 1080 wide; that is
    // why the plate is computed for 1080 and the sampler adds 210 to y.
    sign->set_anchors(0.0F, 0.0F, 1.0F, 0.0F);
    sign->set_offsets(0.0F, 210.0F, 0.0F, 210.0F + TitleArt::HEIGHT);
    const Image image = draw(31);
    test::save_picture(image, "feel_title_sign");
    // Canvas points of the sign's own frame, read at half size.
    const auto at = [&image](float x, float y) {
        // For example, point (540, 150) of the sign is read at pixel (270, 180).
        return test::mean_around(image, static_cast<int>(x / 2.0F), static_cast<int>((210.0F + y) / 2.0F), 0);
    };
    const Rect2 plate = TitleArt::plate(1080.0F);
    const Rect2 band = TitleArt::top_band(plate);
    // Plant yellow between the band and the words, and in the inset beside each band.
    EXPECT_TRUE(near(at(540.0F, 150.0F), UiTheme::PLANT));
    int ink_in_band = 0;
    int ink_outside = 0;
    for (const Rect2& b : {band, TitleArt::bottom_band(plate)})
    {
        // Two canvas points are one picture pixel, so each pixel is sampled about once. Starting
        // and ending 2 points inside keeps blended edge pixels out of the count.
        for (float y = b.position.y + 2.0F; y < b.end().y - 2.0F; y += 2.0F)
        {
            for (float x = b.position.x + 2.0F; x < b.end().x - 2.0F; x += 2.0F)
            {
                ink_in_band += near(at(x, y), TitleArt::INK, 0.15F) ? 1 : 0;
            }
            // The insets between the outline and the band's ends: a stripe that leaked would be here.
            for (float x : {plate.position.x + 12.0F, plate.position.x + 15.0F, plate.end().x - 16.0F,
                            plate.end().x - 13.0F})
            {
                ink_outside += near(at(x, y), TitleArt::INK, 0.15F) ? 1 : 0;
            }
        }
    }
    // The ink count covers both bands together and proves that stripes are there at all; without
    // it, a sign with no stripes would pass the leak check.
    EXPECT_GT(ink_in_band, 1000);
    EXPECT_EQ(ink_outside, 0);
    // Above and below each band inside the plate (the insets) the plate stays yellow.
    for (float x = plate.position.x + 30.0F; x < plate.end().x - 30.0F; x += 16.0F)
    {
        EXPECT_TRUE(near(at(x, plate.position.y + 14.0F), UiTheme::PLANT)) << x;
        EXPECT_TRUE(near(at(x, band.end().y + 6.0F), UiTheme::PLANT)) << x;
    }
}

TEST_F(SignRender, TheBannerDrawsItsBandBarsAndMedallion)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    auto* sky = add_root(std::make_unique<ColorRect>("Sky", SKY));
    sky->set_anchors_preset(Control::Preset::FULL_RECT);
    auto* ui = add_root(std::make_unique<Control>("Ui"));
    ui->set_anchors_preset(Control::Preset::FULL_RECT);
    ChallengeBanner* banner = ChallengeBanner::build(*ui);
    banner->announce({{"pillars", ""}}, true);
    const Image image = draw(32);
    test::save_picture(image, "feel_challenge_banner");
    const auto at = [&image](float x, float y)
    { return test::mean_around(image, static_cast<int>(x / 2.0F), static_cast<int>(y / 2.0F), 0); };
    const float mid = ChallengeBanner::TOP + ChallengeBanner::HEIGHT / 2.0F;
    // The band is see-through, so the expected colour is the sky and the band's colour mixed by
    // the band's alpha.
    const glm::vec4 band = glm::mix(SKY, ChallengeBanner::BAND, ChallengeBanner::BAND.a);
    EXPECT_TRUE(near(at(1060.0F, mid + 100.0F), band, 0.05F));
    // Each bar is sampled 3 points inside the strip's top or bottom edge.
    EXPECT_TRUE(near(at(700.0F, ChallengeBanner::TOP + 3.0F), UiTheme::AMBER));
    EXPECT_TRUE(near(at(700.0F, ChallengeBanner::TOP + ChallengeBanner::HEIGHT - 3.0F), UiTheme::AMBER));
    // From the medallion's centre at x = 120 the samples go outward along the middle line: dark at
    // the centre, amber at 32, dark at 54 and amber at 70. With the band showing again at 90, the
    // rim must end between 70 and 90.
    EXPECT_TRUE(near(at(120.0F, mid), ChallengeBanner::MEDALLION_DARK));
    EXPECT_TRUE(near(at(120.0F + 32.0F, mid), UiTheme::AMBER));
    EXPECT_TRUE(near(at(120.0F + 54.0F, mid), ChallengeBanner::MEDALLION_DARK));
    EXPECT_TRUE(near(at(120.0F + 70.0F, mid), UiTheme::AMBER));
    EXPECT_TRUE(near(at(120.0F, mid - 90.0F), band, 0.05F)); // beyond the medallion's rim
    // Above the strip the sky is untouched.
    EXPECT_TRUE(near(at(540.0F, ChallengeBanner::TOP - 40.0F), SKY, 0.02F));
}

} // namespace
} // namespace razebrook
