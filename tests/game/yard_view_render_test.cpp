// The yard drawn off screen at the operator's pose, lit like the renderer's box benchmark: job 1 standing,
// mid-swing with the thumb on a face, and mid-collapse. The pictures land in <build>/render_tests/.
#include "dev/yard_bot.h"
#include "engine/platform/files.h"
#include "engine/render/render_test_util.h"
#include "engine/scene_3d/directional_light_3d.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "engine/scene_3d/world_environment.h"
#include "game/operator_camera.h"
#include "game/yard_view.h"
#include "operator_stage.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <functional>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Pictures, pixel flags and projected points all share this grid. Pixel (x, y) sits at index y *
// SIZE.x + x in every flag list below.
constexpr glm::ivec2 SIZE{270, 585}; // a quarter of the design canvas each way
constexpr double DT = 1.0 / 60.0;

// The lit yard of one job in a tree of its own, at the operator's pose for its storeys.
struct Stage : test::OperatorStage
{
    DirectionalLight3D* sun = nullptr;
    YardView* view = nullptr;
    SwingYard yard{1};

    // The base is built before the members, so the pose cannot be read from yard and comes from
    // Tuning instead. The job number here and in yard{1} must stay the same, or the camera is
    // posed for another building's floors.
    Stage() : OperatorStage(SIZE, OperatorCamera::pose_for(Tuning::building_for(1).floors))
    {
        // The root has to be set before the YardView is made below, because the view loads its
        // crane models while it is being constructed.
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        // The box benchmark's light and air.
        auto* env = root->add_child(std::make_unique<WorldEnvironment>("Env"));
        Environment& e = env->environment();
        e.background_color = {0.55F, 0.62F, 0.7F};
        e.ambient_color = {0.6F, 0.62F, 0.66F};
        e.ambient_energy = 0.6F;
        e.fog_enabled = true;
        e.fog_begin_m = 26.0F;
        e.fog_end_m = 100.0F;
        e.tonemap = Environment::Tonemap::FILMIC;
        e.tonemap_white = 1.4F;
        // The tree takes ownership through the unique_ptr. The sun and view members are borrowed
        // pointers, good for as long as the tree keeps the nodes.
        sun = root->add_child(std::make_unique<DirectionalLight3D>("Sun"));
        sun->look_at({0.715F, -0.614F, -0.334F});
        sun->energy = 1.8F;
        sun->shadow_enabled = true;
        sun->shadow_splits = 2;
        sun->shadow_max_distance_m = 45.0F;
        view = root->add_child(std::make_unique<YardView>());
        view->reset(yard);
        // A draw with a zero step poses the nodes from the yard's present state without any time
        // passing.
        view->draw(yard, 0.0);
    }

    // The yard moves before the view draws, so after play the nodes show the state the yard is in
    // now. Checks that project a yard position onto the picture depend on that.
    void play(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            yard.advance(DT);
            view->draw(yard, DT);
        }
    }

    void show_pieces(bool shown)
    {
        for (int mat = 0; mat < BuildingView::LAYER_COUNT; ++mat)
        {
            view->building().layer(mat)->set_visible(shown);
        }
    }

    // The picture with and without some nodes: the pixels they make.
    std::vector<bool> made_by(const std::vector<Node3D*>& nodes, Image* with_out = nullptr)
    {
        // Taken before anything is hidden, so this is also the picture handed back through
        // with_out.
        const Image with = frame();
        for (Node3D* n : nodes)
        {
            n->set_visible(false);
        }
        const Image without = frame();
        for (Node3D* n : nodes)
        {
            // Nodes are set visible rather than put back to what they were, so callers pass nodes
            // that are showing.
            n->set_visible(true);
        }
        if (with_out != nullptr)
        {
            *with_out = with;
        }
        std::vector<bool> out(static_cast<std::size_t>(SIZE.x * SIZE.y));
        for (int y = 0; y < SIZE.y; ++y)
        {
            for (int x = 0; x < SIZE.x; ++x)
            {
                const glm::vec4 d = with.pixel(x, y) - without.pixel(x, y);
                // The limit is the length of the RGB difference, with alpha left out. One level of
                // change in all three channels gives 1.73/255 and is ignored, while three levels
                // in one channel count. A shadow the node throws counts as much as the node
                // itself.
                out[static_cast<std::size_t>(y * SIZE.x + x)] = glm::length(glm::vec3(d)) > 2.0F / 255.0F;
            }
        }
        return out;
    }
};

// Counts the marked pixels whose centres pass a test.
int count_where(const std::vector<bool>& marked, const std::function<bool(double, double)>& where)
{
    int n = 0;
    for (int y = 0; y < SIZE.y; ++y)
    {
        for (int x = 0; x < SIZE.x; ++x)
        {
            // Pixel centres lie half a pixel in, so pixel (0, 0) is tested at (0.5, 0.5), which
            // compares directly with projected points. The test runs for marked pixels alone, and
            // centroid_of relies on that for its sum.
            if (marked[static_cast<std::size_t>(y * SIZE.x + x)] && where(x + 0.5, y + 0.5))
            {
                ++n;
            }
        }
    }
    return n;
}

// Adds up the marked centres as a side effect of a test that passes everything. Pixels (2, 4) and
// (4, 4) give (3.5, 4.5). With nothing marked there is no mean to divide out, so the result is
// empty.
std::optional<glm::dvec2> centroid_of(const std::vector<bool>& marked)
{
    glm::dvec2 sum(0.0);
    const int n = count_where(marked,
                              [&sum](double x, double y)
                              {
                                  sum += glm::dvec2(x, y);
                                  return true;
                              });
    if (n == 0)
    {
        return std::nullopt;
    }
    return sum / static_cast<double>(n);
}

TEST(YardViewPicture, StandingAMarkerLandsOnItsProjectionAndTheBuildingStaysInItsBox)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    Stage s;
    auto red = std::make_shared<StandardMaterial>();
    // Unshaded, the marker keeps its flat red whatever the sun and the ambient light do.
    red->unshaded = true;
    red->albedo_color = {1, 0, 0, 1};
    const glm::dvec3 at{2.0, 1.2, -4.0};
    auto* marker =
        s.root->add_child(std::make_unique<MeshInstance3D>("Marker", Mesh::box(glm::vec3(0.2F)), red));
    marker->set_position(glm::vec3(at));
    // Its shadow on the ground would be counted among the changed pixels and drag the centroid
    // away from the marker.
    marker->set_cast_shadow(false);
    Image picture;
    const std::vector<bool> mark = s.made_by({marker}, &picture);
    test::save_picture(picture, "yard_job1_standing");
    const auto c = centroid_of(mark);
    ASSERT_TRUE(c.has_value());
    const glm::dvec2 want = s.project(at);
    EXPECT_NEAR(c->x, want.x, 1.0);
    EXPECT_NEAR(c->y, want.y, 1.0);
    // Left showing, the marker could cover pieces behind it, and those pixels would then be
    // missing from the building's count.
    marker->set_visible(false);

    // With the sun's shadows off, what the pieces change lies inside their box.
    s.sun->shadow_enabled = false;
    // The building is drawn as one node for each layer, so they are all hidden together to find
    // every pixel it makes.
    std::vector<Node3D*> layers;
    for (int mat = 0; mat < BuildingView::LAYER_COUNT; ++mat)
    {
        layers.push_back(s.view->building().layer(mat));
    }
    const std::vector<bool> building = s.made_by(layers);
    const auto [lo, hi] = s.projected(BuildingView::box(s.yard.building->spec));
    // Two pixels of slack allow for soft edges. The captures copy lo and hi under their own names
    // because structured bindings cannot be captured directly by every compiler.
    const int outside =
        count_where(building, [lo = lo, hi = hi](double x, double y)
                    { return x < lo.x - 2.0 || x > hi.x + 2.0 || y < lo.y - 2.0 || y > hi.y + 2.0; });
    const int inside = count_where(building, [](double, double) { return true; }) - outside;
    EXPECT_EQ(outside, 0);
    // The pieces must also fill over 40 percent of the box's screen rectangle, so an empty picture
    // cannot pass. A rectangle of 100 by 200 pixels needs more than 8000.
    EXPECT_GT(inside, static_cast<int>(0.4 * (hi.x - lo.x) * (hi.y - lo.y)));
}

TEST(YardViewPicture, MidSwingTheAimRingCirclesItsPointAndTheBallSitsOnItsProjection)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    Stage s;
    s.yard.touch(true);
    s.yard.drag({110.0, 0.0});
    // Six steps are a tenth of a second, so the picture is taken early in the swing.
    s.play(6);
    s.view->aimed = s.yard.aimed();
    // Draws again with no time passing, so the new aim reaches the nodes while the yard stays put.
    // The mark worked out next then belongs to the same moment as the picture.
    s.view->draw(s.yard, 0.0);
    const std::optional<AimMark> mark = YardView::aim_mark(s.yard);
    ASSERT_TRUE(mark.has_value());
    Image picture;
    const std::vector<bool> ring = s.made_by({s.view->aim_ring()}, &picture);
    test::save_picture(picture, "yard_job1_mid_swing");
    // The ring's hue: more red than green than blue, as AIM_MARK's (1, 0.82, 0.25).
    std::vector<bool> hued(ring.size());
    for (int y = 0; y < SIZE.y; ++y)
    {
        for (int x = 0; x < SIZE.x; ++x)
        {
            const auto i = static_cast<std::size_t>(y * SIZE.x + x);
            const glm::vec4 p = picture.pixel(x, y);
            // A pixel counts if the ring changed it and it still looks like the ring. The mark's
            // full colour has a red to blue gap of 0.75, and asking for 0.25 leaves room for
            // blending with what lies behind.
            hued[i] = ring[i] && p.r > p.g && p.g > p.b && p.r - p.b > 0.25F;
        }
    }
    const glm::dvec2 centre = s.project(mark->pos);
    // The ring's outer edge projected: the face's plane holds it, so it is at most this far out.
    double outer = 0.0;
    // Starts far too large so that the first sample replaces it.
    double inner = 1e9;
    // The horizontal direction the mark faces along. A facing of 0 gives (0, 0, -1). As it has no
    // upward part, the cross product with up below cannot vanish.
    const glm::dvec3 n{std::sin(mark->facing), 0.0, -std::cos(mark->facing)};
    // With b this spans the plane of the face. For a facing of 0, a is (1, 0, 0) and b is (0, -1,
    // 0).
    const glm::dvec3 a = glm::normalize(glm::cross(n, glm::dvec3(0, 1, 0)));
    const glm::dvec3 b = glm::cross(n, a);
    // Perspective squashes the ring on screen, so one radius will not do. The 64 samples keep the
    // farthest point of the outer edge and the nearest point of the inner one.
    for (int k = 0; k < 64; ++k)
    {
        const double t = 2.0 * std::numbers::pi * k / 64.0;
        const glm::dvec3 dir = a * std::cos(t) + b * std::sin(t);
        outer = std::max(
            outer, glm::distance(s.project(mark->pos + dir * 1.05 * HaulPendulum::BALL_RADIUS), centre));
        inner = std::min(
            inner, glm::distance(s.project(mark->pos + dir * 0.85 * HaulPendulum::BALL_RADIUS), centre));
    }
    const int on_ring = count_where(hued, [&](double x, double y)
                                    { return glm::distance(glm::dvec2(x, y), centre) <= outer + 1.5; });
    const int astray = count_where(hued, [](double, double) { return true; }) - on_ring;
    // Half the nearest inner distance stays well clear of the ring's soft edge, so any hued pixel
    // here means the middle is filled in.
    const int in_hole = count_where(hued, [&](double x, double y)
                                    { return glm::distance(glm::dvec2(x, y), centre) < 0.5 * inner; });
    EXPECT_GT(on_ring, 10);
    EXPECT_EQ(astray, 0);
    EXPECT_EQ(in_hole, 0);
    const auto ring_centre = centroid_of(hued);
    ASSERT_TRUE(ring_centre.has_value());
    EXPECT_NEAR(ring_centre->x, centre.x, 1.5);
    EXPECT_NEAR(ring_centre->y, centre.y, 1.5);

    // The ball throws a shadow in the sun: without it, only the ball itself changes.
    s.sun->shadow_enabled = false;
    const std::vector<bool> ball = s.made_by({s.view->ball()});
    const auto drawn = centroid_of(ball);
    ASSERT_TRUE(drawn.has_value());
    const glm::dvec2 want = s.project(YardView::ball_world(s.yard));
    EXPECT_NEAR(drawn->x, want.x, 1.0);
    EXPECT_NEAR(drawn->y, want.y, 1.0);
}

TEST(YardViewPicture, MidCollapseTheTopHalfIsClearAndRubbleShowsOverTheFootprint)
{
    ASSERT_NE(test::shared_renderer(), nullptr);
    Stage s;
    const SceneBox standing = BuildingView::box(s.yard.building->spec);
    std::optional<FallRecord> fell;
    // Connected before the first strike, because the record is sent when the building falls and is
    // needed later for the fall's length and footprint.
    const Connection link = s.yard.fell.connect([&fell](const FallRecord& f) { fell = f; });
    const std::vector<int> order = YardBot::order_to(*s.yard.building, Building::PANCAKE);
    ASSERT_FALSE(order.empty());
    for (const int column : order)
    {
        // The building may come down before the whole order has been struck, and the remaining
        // columns are then left alone.
        if (s.yard.building->fallen)
        {
            break;
        }
        s.yard.strike(s.yard.target_of(SwingYard::COLUMN, column));
        s.play(1);
    }
    ASSERT_TRUE(s.yard.building->fallen);
    ASSERT_TRUE(fell.has_value());
    // As the game's feedback does at the blow: a burst and a puff of dust where it struck.
    const glm::dvec3 struck = YardView::ball_world(s.yard);
    s.view->burst(struck, {0.0, 0.3, -1.0}, 34, 3.0, YardDebris::CONCRETE);
    s.view->dust(struck, 20, 0.9);
    // Stops on the first frame at or past nine tenths of the fall. A fall of 2 seconds is drawn at
    // about 1.8, while it is still under way.
    while (s.yard.building->fall_time < fell->seconds * 0.9)
    {
        s.play(1);
    }
    Image picture;
    std::vector<Node3D*> layers;
    for (int mat = 0; mat < BuildingView::LAYER_COUNT; ++mat)
    {
        layers.push_back(s.view->building().layer(mat));
    }
    const std::vector<bool> pieces = s.made_by(layers, &picture);
    test::save_picture(picture, "yard_job1_mid_collapse");
    SceneBox top = standing;
    // Lifts the floor of the box by half its height, then halves the height. A box from 0 to 10
    // becomes one from 5 to 10.
    top.position.y += standing.size.y * 0.5;
    top.size.y *= 0.5;
    const auto [lo, hi] = s.projected(top);
    const auto in_top = [lo = lo, hi = hi](double x, double y)
    { return x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y; };
    const double area = (hi.x - lo.x) * (hi.y - lo.y);
    // Some pieces may still cross the region, but they must cover less than a fifth of it.
    EXPECT_LT(count_where(pieces, in_top), static_cast<int>(0.2 * area));

    // Both nodes are hidden at once, so a pixel counts whether debris or dust made it. The
    // building stays in both pictures and cancels out.
    const std::vector<bool> rubble = s.made_by(
        {dynamic_cast<Node3D*>(s.view->get_node("Debris")), dynamic_cast<Node3D*>(s.view->get_node("Dust"))});
    const auto [flo, fhi] = s.projected(BuildingView::fall_box(*fell));
    const int over = count_where(rubble, [flo = flo, fhi = fhi](double x, double y)
                                 { return x >= flo.x && x <= fhi.x && y >= flo.y && y <= fhi.y; });
    EXPECT_GT(over, 30);
}

} // namespace
} // namespace razebrook
