// The yard's scene: its nodes, the crane posed after the slew and pitch, the lines, the ball's shadow, the
// surface under a point, the aim ring, the fitted parts and lamps, and the crane models it loads.
#include "engine/draw/gltf_loader.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/scene_3d/mesh_instance_3d.h"
#include "game/operator_camera.h"
#include "game/yard_textures.h"
#include "game/yard_view.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace razebrook
{
namespace
{

constexpr double DT = 1.0 / 60.0;
// Multiplies degrees into radians, the unit the yard's slew is kept in.
constexpr double DEG = std::numbers::pi / 180.0;

// Points asset paths at the source tree. Tests that build a view, or a mesh of one, take it first
// so that files resolve from there.
struct InProject
{
    InProject() { Files::set_project_root(RAZEBROOK_SOURCE_DIR); }
};

// The base's constructor runs before the members are built, so the project root is set by the time
// the view loads its models.
struct Played : InProject
{
    SwingYard yard;
    YardView view;
    explicit Played(std::int64_t job = 1, const SwingYard::Loadout& parts = {}) : yard(job, 0.0, parts)
    {
        view.reset(yard);
        // Poses the nodes once with no time passing, so a test can look at them before it has run
        // a frame.
        view.draw(yard, 0.0);
    }
    // One step of the yard and one draw for each frame, in that order, so the nodes never lag
    // behind the state a test reads afterwards.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            yard.advance(DT);
            view.draw(yard, DT);
        }
    }
};

// The bounds of every mesh below a node, in the frame of `frame` (an ancestor of them all).
Aabb bounds_in(Node3D& root, const Node* frame)
{
    Aabb out;
    // The first box has to replace the empty one. Merging with it would pull the origin into the
    // bounds of meshes that lie elsewhere.
    bool first = true;
    root.walk(
        [&](Node& n)
        {
            auto* mesh = dynamic_cast<MeshInstance3D*>(&n);
            if (mesh != nullptr && mesh->mesh())
            {
                Transform3D t = mesh->transform();
                // Climbs from the mesh toward the frame and puts each ancestor's transform in
                // front, stopping before the frame's own. A mesh moved by (0, 2, 0) under a parent
                // moved by (1, 0, 0) ends at (1, 2, 0).
                for (Node* p = mesh->parent(); p != nullptr && p != frame; p = p->parent())
                {
                    // Plain nodes on the way have no transform and are stepped over.
                    if (auto* p3 = dynamic_cast<Node3D*>(p))
                    {
                        t = p3->transform() * t;
                    }
                }
                const Aabb box = mesh->mesh()->bounds().transformed(t.to_mat4());
                out = first ? box : out.merged(box);
                first = false;
            }
            return true;
        });
    return out;
}

// In the node's parent's frame, and in its own.
Aabb bounds_below(Node3D& root) { return bounds_in(root, root.parent()); }
Aabb local_bounds(Node3D& root) { return bounds_in(root, &root); }

// The scene works in floats and the yard in doubles, and glm does not mix the two, so positions
// are widened before they are compared.
glm::dvec3 dv(glm::vec3 v) { return glm::dvec3(v); }

TEST(YardView, ToolsFindItsNodesByTheirPaths)
{
    Played p;
    EXPECT_EQ(p.view.name(), "Yard");
    // These paths are looked up as text, so renaming or moving a node breaks such lookups without
    // any complaint from the compiler.
    for (const char* path :
         {"Crane", "Crane/Body/Tracks", "Crane/Body/UpperWorks/Parts", "Jib", "Ball", "Ground",
          "Ground/Street", "Ground/Lot", "Ground/LaneLine", "Debris", "Dust", "Building", "Arc", "BallShadow",
          "AimMark", "Pendant0", "Pendant1", "Cable", "DragLine"})
    {
        EXPECT_NE(p.view.get_node(path), nullptr) << path;
    }
    // The accessor and the path must lead to the very same node, not to two alike.
    EXPECT_EQ(&p.view.building(), p.view.get_node("Building"));
    auto* lane = dynamic_cast<MultiMeshInstance3D*>(p.view.get_node("Ground/LaneLine"));
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->multimesh()->visible_count(), 66);
}

TEST(YardView, TheCraneModelsLoadWithinTheirFramesAndBounds)
{
    InProject in;
    // Outer limits for each model in its own frame. They catch a model that is too large or
    // shifted, while one that is too small passes here, so tighter checks follow.
    const struct
    {
        const char* asset;
        glm::vec3 lo;
        glm::vec3 hi;
    } models[] = {{"crawler_lower", {-1.3F, 0.0F, 0.0F}, {1.3F, 1.0F, 3.6F}},
                  {"crawler_upper", {-1.2F, 0.0F, -1.1F}, {1.2F, 2.7F, 1.9F}},
                  {"crawler_jib", {-0.45F, -0.45F, -8.2F}, {0.45F, 0.45F, 0.2F}}};
    for (const auto& m : models)
    {
        SCOPED_TRACE(m.asset);
        GltfModel model;
        ASSERT_EQ(
            load_glb(Files::resolve(std::string("project://assets/generated/") + m.asset + ".glb")->string(),
                     model),
            GltfStatus::OK);
        // A single mesh with a single surface is a rule of these files: has_point below reads the
        // first of each and would miss geometry kept in others.
        ASSERT_EQ(model.meshes.size(), 1U);
        ASSERT_EQ(model.meshes[0]->surfaces().size(), 1U);
        EXPECT_FALSE(model.meshes[0]->surfaces()[0].colors.empty());
        const glm::vec3 lo = model.bounds.position;
        const glm::vec3 hi = model.bounds.position + model.bounds.size;
        for (int k = 0; k < 3; ++k)
        {
            // Each side may overshoot by 6 cm, so the lower works may reach from -0.06 to 3.66
            // along z.
            EXPECT_GE(lo[k], m.lo[k] - 0.06F) << k;
            EXPECT_LE(hi[k], m.hi[k] + 0.06F) << k;
        }
    }
    // The tracks span the crane's footprint; the upper works' bulk sits behind the ring; the jib's head
    // is at its length.
    GltfModel lower;
    ASSERT_EQ(load_glb(Files::resolve("project://assets/generated/crawler_lower.glb")->string(), lower),
              GltfStatus::OK);
    // The plan's y runs against the world's z, so the corners swap order on the way through
    // world(). The min and max below put them right again.
    const PlanRect crane = Tuning::building_for(1).crane;
    const glm::dvec3 a = OperatorCamera::world(crane.position, 0.0);
    const glm::dvec3 b = OperatorCamera::world(crane.end(), 0.0);
    EXPECT_NEAR(lower.bounds.position.x, std::min(a.x, b.x), 0.06);
    EXPECT_NEAR(lower.bounds.position.x + lower.bounds.size.x, std::max(a.x, b.x), 0.06);
    EXPECT_NEAR(lower.bounds.position.z, std::min(a.z, b.z), 0.06);
    EXPECT_NEAR(lower.bounds.position.z + lower.bounds.size.z, std::max(a.z, b.z), 0.06);
    GltfModel upper;
    ASSERT_EQ(load_glb(Files::resolve("project://assets/generated/crawler_upper.glb")->string(), upper),
              GltfStatus::OK);
    // The building lies toward negative z, so a centre with positive z sits on the far side of the
    // ring from it.
    EXPECT_GT(upper.bounds.center().z, 0.3F);
    GltfModel jib;
    ASSERT_EQ(load_glb(Files::resolve("project://assets/generated/crawler_jib.glb")->string(), jib),
              GltfStatus::OK);
    EXPECT_NEAR(jib.bounds.center().x, 0.0F, 1e-4F);
    EXPECT_LT(jib.bounds.position.z, -7.9F + 0.06F);
    // The frame's points have something there: the jib's foot pin and head, the upper works' foot pin,
    // fairlead, gantry apexes and the counterweight's tail.
    // Some triangle's box, grown by 0.1 m, holds the point.
    const auto has_point = [](const GltfModel& m, glm::dvec3 p)
    {
        // Compares the point with each triangle's bounding box rather than with the triangle
        // itself. That is cheap and enough to tell that something is there, but a large slanted
        // triangle accepts points some way off its surface.
        const MeshSurface& s = m.meshes[0]->surfaces()[0];
        // The bound takes whole triples, so one or two indices left at the end are never read.
        for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3)
        {
            // Starts inside out, so the first corner sets both ends.
            glm::dvec3 lo(1e9);
            glm::dvec3 hi(-1e9);
            for (std::size_t k = 0; k < 3; ++k)
            {
                const glm::dvec3 v(s.positions[s.indices[t + k]]);
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            if (glm::all(glm::greaterThanEqual(p, lo - 0.1)) && glm::all(glm::lessThanEqual(p, hi + 0.1)))
            {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has_point(jib, {0.0, 0.0, 0.0}));
    EXPECT_TRUE(has_point(jib, {0.0, 0.0, -YardView::JIB_LENGTH}));
    const glm::dvec3 apex = YardView::GANTRY_APEX;
    // The gantry has two apexes, mirrored across x = 0, and just one is kept as a constant. The
    // other comes from turning the sign of x.
    for (const glm::dvec3 p :
         {YardView::JIB_FOOT, YardView::FAIRLEAD, apex, glm::dvec3(-apex.x, apex.y, apex.z),
          glm::dvec3(0.0, 0.5, YardView::RING_BACK_TAIL)})
    {
        EXPECT_TRUE(has_point(upper, p)) << p.x << " " << p.y << " " << p.z;
    }
}

TEST(YardView, AMissingModelIsLoggedOnceAndDrawsABoxOfItsBounds)
{
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("razebrook_no_models_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    Files::set_project_root(empty);
    std::vector<std::string> lines;
    // The sink writes into a local list, so it must be taken off again before the list goes away.
    Log::set_sink([&lines](Log::Stream, std::string_view line) { lines.emplace_back(line); });
    {
        // Built while the root points at the empty folder, so each of the three crane models fails
        // to load. The inner block ends the view before the root is put back.
        YardView view;
        int crane_lines = 0;
        for (const std::string& l : lines)
        {
            crane_lines += l.find("Crane model") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(crane_lines, 3);
        const Aabb tracks = bounds_below(*view.tracks());
        // With no model to measure, the tracks are a box of exactly the frame's size, hence the
        // much tighter tolerance than for the loaded model.
        EXPECT_NEAR(tracks.position.x, -1.3F, 1e-5F);
        EXPECT_NEAR(tracks.size.z, 3.6F, 1e-5F);
    }
    Log::set_sink({});
    // The project root is shared by the whole process, and a later test would otherwise look for
    // its files in a folder that is gone.
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    std::filesystem::remove_all(empty);
}

TEST(YardTextures, AMissingImageIsNamedOnceAndGivesNoTexture)
{
    std::vector<std::string> lines;
    Log::set_sink([&lines](Log::Stream, std::string_view line) { lines.emplace_back(line); });
    const std::string path = "assets/textures/yard/no_such_image.png";
    EXPECT_EQ(YardTextures::get(path), nullptr);
    // The differing second argument must not bring a second log line: a miss is remembered by its
    // path.
    EXPECT_EQ(YardTextures::get(path, false), nullptr);
    EXPECT_EQ(YardTextures::get(path), nullptr);
    // Taken off before the ASSERT, because a failed ASSERT leaves the test at once and the sink
    // would go on pointing at a dead list.
    Log::set_sink({});
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find(path), std::string::npos);
}

TEST(YardView, TheCraneFollowsTheSlewWithItsJibHeadOnTheTip)
{
    Played p;
    const Aabb tracks = bounds_below(*p.view.tracks());
    const PlanRect crane = p.yard.building->spec.crane;
    EXPECT_NEAR(tracks.position.x, crane.position.x, 0.06);
    EXPECT_NEAR(tracks.position.x + tracks.size.x, crane.end().x, 0.06);
    // Plan y becomes negative z, so the far end of the plan gives the lowest z. A crane from y 2
    // to 5 would cover z -5 to -2.
    EXPECT_NEAR(tracks.position.z, -crane.end().y, 0.06);
    EXPECT_NEAR(tracks.position.z + tracks.size.z, -crane.position.y, 0.06);
    double last_bearing = -1e9;
    for (const double deg : {-42.0, -20.0, 0.0, 20.0, 42.0})
    {
        SCOPED_TRACE(deg);
        // The slew is written straight into the yard and never advanced, so the pose must follow
        // from the state alone and not from earlier frames.
        p.yard.slew = deg * DEG;
        p.view.draw(p.yard, 0.0);
        const glm::dvec3 tip = YardView::ball_tip(p.yard);
        const Transform3D jib = p.view.jib()->transform();
        // The jib's frame has its foot at the origin and runs along negative z, so this local
        // point is the head.
        const glm::dvec3 head = dv(jib.xform({0.0F, 0.0F, -7.9F}));
        EXPECT_LT(glm::distance(head, tip), 0.001);
        EXPECT_GT(dv(jib.origin).z - head.z, 5.0);
        // The tracks keep facing the building.
        const Transform3D t = p.view.tracks()->global_transform();
        // The z axis has no sideways part, so the tracks have not turned with the upper works.
        EXPECT_NEAR(t.basis[2].x, 0.0F, 1e-5F);
        // The upper works face from the ring toward the tip.
        const Transform3D u = p.view.upper_frame();
        const glm::dvec3 ring = dv(u.origin);
        const glm::dvec3 ahead = glm::normalize(-dv(u.basis[2]));
        // Height is dropped from both directions, since the jib's tip is above the ring and only
        // the heading is compared.
        const glm::dvec3 to_tip = glm::normalize(glm::dvec3(tip.x - ring.x, 0.0, tip.z - ring.z));
        // A dot product of 0.9999 allows about 0.8 degrees between the two headings.
        EXPECT_GT(glm::dot(glm::normalize(glm::dvec3(ahead.x, 0.0, ahead.z)), to_tip), 0.9999);
        const double bearing = YardView::upper_bearing(p.yard);
        EXPECT_GT(bearing, last_bearing);
        // The bearing takes the sign of the slew. At zero both comparisons are false, so the
        // middle case holds as well.
        EXPECT_EQ(bearing > 0.0, deg > 0.0);
        last_bearing = bearing;
        // The bulk stays behind the ring, away from the building.
        const glm::vec3 bulk = local_bounds(*p.view.upper_works()).center();
        EXPECT_LT(glm::dot(dv(u.xform(bulk)) - ring, ahead), -0.3);
    }
}

TEST(YardView, ABodyPitchTipsTheFrontDownAndTheTailUp)
{
    Played p;
    p.yard.swing->pitch = 5.0;
    p.view.draw(p.yard, 0.0);
    const Transform3D body = p.view.body()->transform();
    // Two points at the same height, three ahead and three behind: the one toward the building
    // sinks and the other rises.
    EXPECT_LT(body.xform({0.0F, 1.0F, -3.0F}).y, 1.0F);
    EXPECT_GT(body.xform({0.0F, 1.0F, 3.0F}).y, 1.0F);
}

TEST(YardView, LinesStretchBetweenTheirEndsAndVanishWhenTooShort)
{
    InProject in;
    MeshInstance3D line("Line");
    // From z 3 to z -7 is 10 long, which becomes the scale along z. The mesh is one unit long
    // about its middle, so the local point at z -0.5 lands on the second end.
    YardView::_span(line, {1, 2, 3}, {1, 2, -7}, 0.04);
    EXPECT_TRUE(line.is_visible());
    EXPECT_NEAR(line.scale().z, 10.0F, 1e-5F);
    EXPECT_NEAR(line.transform().xform({0, 0, -0.5F}).z, -7.0F, 1e-5F);
    // Straight down: turned about x instead, still finite.
    YardView::_span(line, {0, 5, 0}, {0, 1, 0}, 0.04);
    // A vertical line runs along the usual up direction, where a look-at basis breaks down and
    // would give values that are not finite.
    const glm::vec3 low = line.transform().xform({0, 0, -0.5F});
    EXPECT_NEAR(low.y, 1.0F, 1e-5F);
    EXPECT_TRUE(std::isfinite(low.x));
    // The ends are half a millimetre apart, too short to give a direction, so the line is hidden
    // instead of stretched.
    YardView::_span(line, {0, 5, 0}, {0, 5.0005, 0}, 0.04);
    EXPECT_FALSE(line.is_visible());
}

TEST(YardView, TheBallsShadowFollowsItOnTheGroundAndSpreadsWithHeight)
{
    Played p;
    p.yard.touch(true);
    p.yard.drag({120.0, 200.0});
    double low_radius = 1e9;
    double low_height = 1e9;
    double high_radius = 0.0;
    double high_height = -1e9;
    // Three seconds of frames let the ball pass through different heights. The ASSERTs stop at the
    // first bad frame rather than reporting the same failure 180 times.
    for (int i = 0; i < 180; ++i)
    {
        p.frames(1);
        const glm::dvec3 ball = YardView::ball_world(p.yard);
        const BallShadow s = YardView::ball_shadow(p.yard);
        ASSERT_DOUBLE_EQ(s.pos.x, ball.x);
        ASSERT_DOUBLE_EQ(s.pos.z, ball.z);
        ASSERT_LT(s.pos.y, ball.y - HaulPendulum::BALL_RADIUS);
        // The node keeps its place in floats, so it is compared loosely, while the values from the
        // yard must match as doubles.
        const glm::vec3 drawn = p.view.shadow()->position();
        ASSERT_NEAR(drawn.x, ball.x, 1e-4);
        // Over a higher surface the shadow belongs up there, so the height limit applies just
        // where the ground or the lot's slab is underneath.
        if (YardView::ground_under(p.yard, p.yard.ball(), ball.y - HaulPendulum::BALL_RADIUS) <=
            YardView::LOT_TOP)
        {
            EXPECT_LT(s.pos.y, YardView::LOT_TOP + 0.05);
        }
        // Keeps the radius that goes with the lowest ball seen, and below with the highest.
        // Comparing these two avoids relying on how the spread grows in between.
        if (ball.y < low_height)
        {
            low_height = ball.y;
            low_radius = s.radius;
        }
        if (ball.y > high_height)
        {
            high_height = ball.y;
            high_radius = s.radius;
        }
    }
    p.yard.lift();
    p.frames(30);
    EXPECT_GT(high_height, low_height);
    EXPECT_GT(high_radius, low_radius);
    EXPECT_FALSE(p.view.shadow()->cast_shadow());
    EXPECT_FALSE(p.view.shadow_material()->cast_shadow);
}

TEST(YardView, TheSurfaceUnderTheMiddleOfThePlateIsTheRoofOnlyWhenBelowAllowsIt)
{
    Played p(3);
    const BuildingSpec& spec = p.yard.building->spec;
    const Vec2 mid{spec.plate.position.x + spec.plate.size.x / 2.0,
                   spec.plate.position.y + spec.plate.size.y / 2.0};
    // The last argument is the height to look down from. One metre above the roof finds the roof,
    // and half a metre below its level must find something lower.
    EXPECT_DOUBLE_EQ(YardView::ground_under(p.yard, mid, spec.height + 1.0), spec.height);
    EXPECT_LT(YardView::ground_under(p.yard, mid, spec.height - 0.5), spec.height);
    // Out on the street, the ground; on the lot's slab, its top.
    EXPECT_EQ(YardView::ground_under(p.yard, {0.0, -2.0}, 10.0), 0.0);
    EXPECT_EQ(YardView::ground_under(p.yard, {spec.lot.position.x + 0.5, spec.lot.end().y - 0.2}, 10.0),
              YardView::LOT_TOP);
    const GroundRect slab = YardView::lot_slab(spec);
    // The slab's near edge stops 0.15 m short of the kerb, and its far edge is the lot's plan end
    // with the sign turned.
    EXPECT_DOUBLE_EQ(slab.z + slab.depth, YardView::KERB_Z - 0.15);
    EXPECT_DOUBLE_EQ(slab.z, -spec.lot.end().y);
}

TEST(YardView, TheAimRingShowsBrightWhileTheJibTurnsAndDimsOnceItArrives)
{
    Played p;
    EXPECT_FALSE(YardView::aim_mark(p.yard).has_value());
    EXPECT_FALSE(p.view.aim_ring()->is_visible());
    p.yard.touch(true);
    p.yard.drag({110.0, 0.0});
    // After one frame the target has jumped while the jib has hardly moved, which is the bright
    // case. The ASSERT on the gap makes sure the test really is in it.
    p.frames(1);
    const std::optional<AimMark> first = YardView::aim_mark(p.yard);
    ASSERT_TRUE(first.has_value());
    ASSERT_GT(std::abs(p.yard.slew_target - p.yard.slew), 3.0 * DEG);
    EXPECT_TRUE(p.view.aim_ring()->is_visible());
    EXPECT_GT(first->alpha, 0.8);
    // A drag to the right must put the mark to the right of where the ball hangs now.
    EXPECT_GT(first->pos.x, YardView::ball_world(p.yard).x);
    EXPECT_NEAR(p.view.aim_material()->albedo_color.a, first->alpha, 1e-6);
    // Five seconds are enough for the jib to arrive. The mark stays while the touch is held, just
    // dimmer.
    p.frames(300);
    EXPECT_LT(std::abs(p.yard.slew_target - p.yard.slew), 1.0 * DEG);
    ASSERT_TRUE(YardView::aim_mark(p.yard).has_value());
    EXPECT_LT(YardView::aim_mark(p.yard)->alpha, 0.5);
    p.yard.touch(false);
    p.frames(1);
    EXPECT_FALSE(p.view.aim_ring()->is_visible());
}

TEST(YardView, FittedPartsFollowTheRungsClampedToTheirTopAndLampsRingTheLoadedColumns)
{
    {
        // Rung 2 of the counterweight is drawn as two slabs and nothing else. Without a lamp there
        // is no lamp node at all, not an empty one.
        Played p(1, {{"counterweight", 2}});
        EXPECT_EQ(p.view.parts()->child_count(), 2U);
        EXPECT_NE(p.view.parts()->find_child("Counterweight1"), nullptr);
        EXPECT_EQ(p.view.lamps(), nullptr);
    }
    {
        // A developer state's raw rung draws no more slabs than the top rung has.
        Played p(1, {{"counterweight", 99}, {"net", 40}, {"cab", 1}});
        const auto top = static_cast<std::size_t>(Tuning::part_max_level("counterweight"));
        std::size_t slabs = 0;
        for (std::size_t i = 0; i < p.view.parts()->child_count(); ++i)
        {
            // Searching backwards from position 0 can match nowhere but at the start, so this asks
            // whether the name begins with the prefix.
            slabs += p.view.parts()->child(i)->name().rfind("Counterweight", 0) == 0 ? 1U : 0U;
        }
        EXPECT_EQ(slabs, top);
        auto* hopper = dynamic_cast<Node3D*>(p.view.parts()->find_child("Hopper"));
        ASSERT_NE(hopper, nullptr);
        // The hopper's height is 0.5 plus 0.2 for each rung above the first. With a top rung of 3
        // the limit would be 0.9, where an unclamped 40 would give 8.3.
        EXPECT_LE(hopper->scale().y,
                  0.5F + 0.2F * static_cast<float>(Tuning::part_max_level("net") - 1) + 1e-5F);
        EXPECT_NE(p.view.parts()->find_child("BracePlate"), nullptr);
    }
    {
        Played p(1, {{"lamp", 1}});
        ASSERT_NE(p.view.lamps(), nullptr);
        const auto& columns = p.yard.building->columns;
        double mean = 0.0;
        for (const auto& c : columns)
        {
            mean += c.carries;
        }
        mean /= static_cast<double>(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i)
        {
            // A column gets a ring exactly when it carries at least the mean. Loads of 10, 20 and
            // 30 have a mean of 20, so the second and third are ringed.
            EXPECT_EQ(p.view.rings().count(static_cast<int>(i)) == 1, columns[i].carries >= mean) << i;
        }
        EXPECT_FALSE(p.view.rings().empty());
    }
    {
        Played p(1, {{"lamp", 2}});
        ASSERT_FALSE(p.view.rings().empty());
        const auto [i, ring] = *p.view.rings().begin();
        auto& column = p.yard.building->columns[static_cast<std::size_t>(i)];
        EXPECT_NEAR(ring->scale().x, 1.0F, 1e-6F);
        column.hp = column.strength * 0.5;
        p.view.draw(p.yard, 0.0);
        // A ring shrinks with the strength its column has left, from 1.0 down to 0.35. Half
        // strength gives 0.35 + 0.325 = 0.675.
        EXPECT_NEAR(ring->scale().x, 0.35F + 0.65F * 0.5F, 1e-6F);
        column.hp = 0.0;
        // A broken column's ring stops at the smallest size and is hidden as well, so the scale
        // alone does not tell that it is gone.
        column.broken = true;
        p.view.draw(p.yard, 0.0);
        EXPECT_NEAR(ring->scale().x, 0.35F, 1e-6F);
        EXPECT_FALSE(ring->is_visible());
        // A reset of a yard without the lamp takes the rings away at once.
        SwingYard bare(1);
        p.view.reset(bare);
        EXPECT_EQ(p.view.lamps(), nullptr);
        // Asked right after the reset with no frame run in between, so the node must have left the
        // tree already and not be waiting for a frame to end.
        EXPECT_EQ(p.view.get_node("Lamps"), nullptr);
    }
}

TEST(YardView, TheBallGrowsWithItsRungAndStretchesWithThePear)
{
    EXPECT_EQ(YardView::ball_scale(0, 0), glm::dvec3(1.0));
    const glm::dvec3 s = YardView::ball_scale(2, 1);
    // The ball's rung scales all axes and the pear stretches the height while narrowing the sides.
    // Rung 2 with the pear gives 1.2312 tall and 1.0152 across.
    EXPECT_DOUBLE_EQ(s.y, 1.08 * 1.14);
    EXPECT_DOUBLE_EQ(s.x, 1.08 * 0.94);
    EXPECT_EQ(s.x, s.z);
}

TEST(YardView, TheSwingArcShowsOnlyForABallHauledBack)
{
    Played p;
    p.frames(10);
    EXPECT_EQ(p.view.arc()->multimesh()->visible_count(), 0);
    p.yard.touch(true);
    p.yard.drag({0.0, 300.0});
    p.frames(120);
    // The arc depends on the haul having worked, shown by a negative theta. If the ball was not
    // drawn back the test fails by name below, instead of blaming the arc.
    if (p.yard.swing->haul > 0.0 && p.yard.swing->theta < -0.05)
    {
        EXPECT_EQ(p.view.arc()->multimesh()->visible_count(), YardView::ARC_DOTS);
    }
    else
    {
        ADD_FAILURE() << "the haul did not draw the ball back: theta " << p.yard.swing->theta;
    }
}

} // namespace
} // namespace razebrook
