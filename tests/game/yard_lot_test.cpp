// The parts yard: what each stock holds for the catalogue, where its pieces land through the yard's lens, the
// plate and board texts, and which rack a tap picks.
#include "engine/scene_3d/label_3d.h"
#include "game/ui_theme.h"
#include "game/yard_lot.h"
#include "sim/save_state.h"

#include <gtest/gtest.h>
#include <limits>

namespace razebrook
{
namespace
{

// A fresh catalogue with its first `found` parts unlocked at rung 0.
std::shared_ptr<MechProgress> found_first(std::size_t found)
{
    // The entries belong to the save's progress, which is shared, so the returned pointer keeps
    // them alive after s is gone.
    SaveState s;
    // The second bound stops at the end of the catalogue when more parts are asked for than it
    // has; parts past found keep the state of a fresh save.
    for (std::size_t i = 0; i < found && i < s.progress->entries().size(); ++i)
    {
        s.progress->entries()[i]->state = MechProgress::STATE_UNLOCKED;
        s.progress->entries()[i]->level = 0;
    }
    return s.progress;
}

std::vector<std::string> names_of(const Node& group)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < group.child_count(); ++i)
    {
        names.push_back(group.child(i)->name());
    }
    return names;
}

// Looks at direct children only. Null can mean that no child has the name or that the first one
// with it is not a Label3D.
const Label3D* label_in(const Node& parent, const std::string& name)
{
    for (std::size_t i = 0; i < parent.child_count(); ++i)
    {
        if (parent.child(i)->name() == name)
        {
            return dynamic_cast<const Label3D*>(parent.child(i));
        }
    }
    return nullptr;
}

const Node* child_named(const Node& parent, const std::string& name)
{
    for (std::size_t i = 0; i < parent.child_count(); ++i)
    {
        if (parent.child(i)->name() == name)
        {
            return parent.child(i);
        }
    }
    return nullptr;
}

// Projects a scene point to the screen through the lot's own pose. It has the shape of a
// YardLot::Project, so pick can take it and a test can aim a tap at a known point.
glm::dvec2 through_pose(glm::dvec3 p)
{
    const CameraPose pose = YardLot::pose();
    return OperatorCamera::project(OperatorCamera::transform(pose.eye, pose.focus), pose.fov, p);
}

TEST(YardLot, StartsHiddenWithTheSlabAndAnEmptyStock)
{
    YardLot lot;
    EXPECT_EQ(lot.name(), "YardLot");
    EXPECT_FALSE(lot.is_visible());
    EXPECT_EQ(lot.stock_group()->name(), "Stock");
    EXPECT_EQ(lot.stock_group()->child_count(), 0U);
    EXPECT_EQ(lot.child_count(), 2U);
    EXPECT_EQ(YardLot::pose().eye, YardLot::EYE);
    EXPECT_EQ(YardLot::pose().focus, YardLot::FOCUS);
    EXPECT_DOUBLE_EQ(YardLot::pose().fov, 58.0);
}

TEST(YardLot, TheStockHoldsARackPerOpenPartUpToThreeTheTarpUntilAllAreFoundAndOneBoard)
{
    // The counts sit at and around the limits: none open, exactly the three racks there is room
    // for, one more than that, and all nine parts, where the tarp goes.
    for (const std::size_t found : {0U, 3U, 4U, 9U})
    {
        SCOPED_TRACE(found);
        YardLot lot;
        lot.stock(*found_first(found));
        const std::vector<std::string> names = names_of(*lot.stock_group());
        const auto count = [&names](const std::string& prefix)
        {
            return std::count_if(names.begin(), names.end(),
                                 [&prefix](const std::string& n) { return n.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(count("Rack_"), static_cast<long>(std::min<std::size_t>(found, 3)));
        EXPECT_EQ(count("Tarp"), found < 9 ? 1 : 0);
        EXPECT_EQ(count("Chalkboard"), 1);
        for (std::size_t i = 0; i < lot.stock_group()->child_count(); ++i)
        {
            const auto* piece = dynamic_cast<const Node3D*>(lot.stock_group()->child(i));
            ASSERT_NE(piece, nullptr);
            // Each piece is judged by a point 1.0 above its origin, which must fall in a band 1080
            // wide, from 500 to 1100 down the screen.
            const glm::dvec2 at = through_pose(glm::dvec3(piece->position()) + glm::dvec3(0, 1, 0));
            EXPECT_GE(at.x, 0.0) << piece->name();
            EXPECT_LE(at.x, 1080.0) << piece->name();
            EXPECT_GE(at.y, 500.0) << piece->name();
            EXPECT_LE(at.y, 1100.0) << piece->name();
        }
    }
}

TEST(YardLot, ATapPicksTheRackUnderItAndATapBesideThemPicksNothing)
{
    YardLot lot;
    // Four parts are open but only three get a rack, so the lists below hold the first three in
    // catalogue order.
    const auto p = found_first(4);
    lot.stock(*p);
    const std::vector<std::string> want = {"Rack_" + p->entries()[0]->id, "Rack_" + p->entries()[1]->id,
                                           "Rack_" + p->entries()[2]->id};
    std::vector<std::string> racks;
    for (const std::string& n : names_of(*lot.stock_group()))
    {
        if (n.rfind("Rack_", 0) == 0)
        {
            racks.push_back(n);
        }
    }
    EXPECT_EQ(racks, want);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const glm::dvec2 tap = through_pose(YardLot::RACK_AT[i] + glm::dvec3(0, 1, 0));
        EXPECT_EQ(lot.pick(tap, through_pose), p->entries()[i]->id) << i;
    }
    EXPECT_EQ(lot.pick({20, 2200}, through_pose), "");
}

TEST(YardLot, ARackWithACornerBehindTheLensIsNeverPicked)
{
    YardLot lot;
    lot.stock(*found_first(1));
    const auto* rack = dynamic_cast<const Node3D*>(lot.stock_group()->child(0));
    ASSERT_NE(rack, nullptr);
    // A lens inside the rack looking along its width: the corners at -1 are behind it.
    const glm::dvec3 eye = glm::dvec3(rack->position()) + glm::dvec3(0, 1.1, 0);
    // The rack's own x axis is taken through its basis, so the lens looks along its width
    // whichever way the rack is turned.
    const glm::dvec3 along = glm::dvec3(rack->basis() * glm::vec3(1, 0, 0));
    const Transform3D xf = OperatorCamera::transform(eye, eye + along);
    const YardLot::Project lens = [&xf](glm::dvec3 q) { return OperatorCamera::project(xf, 58.0, q); };
    // Checks the setup: a corner behind the lens projects to a value that is not finite. Without
    // this the picks below could come out empty for some other reason.
    EXPECT_FALSE(std::isfinite(lens(glm::dvec3(rack->global_transform().xform({-1, 0, 0}))).x));
    for (const glm::dvec2 tap : {glm::dvec2(540, 1170), glm::dvec2(1, 1), glm::dvec2(1e6, 1e6)})
    {
        EXPECT_EQ(lot.pick(tap, lens), "") << tap.x;
    }
}

TEST(YardLot, OfTwoBoxesHoldingATapTheNearerCentreWinsAndTheEarlierOnATie)
{
    YardLot lot;
    lot.stock(*found_first(3));
    const auto p = found_first(3);
    // A flat projection that puts every rack's box at the same place: equal distances, so the first wins.
    const YardLot::Project flat = [](glm::dvec3 q) { return glm::dvec2(q.y * 100.0, q.y * 100.0); };
    // The lens drops x and z, so the tap at 110 is the image of height 1.1 on every rack; the tie
    // goes to the one stocked first.
    EXPECT_EQ(lot.pick({110, 110}, flat), p->entries()[0]->id);
}

TEST(YardLot, PlatesAndTheBoardSayThePartsRungsAndHowTheNextGoesOnSale)
{
    EXPECT_EQ(YardLot::plate_text("cab", 1, 2), "BRACED CAB\n1 / 2");
    EXPECT_EQ(YardLot::plate_text("counterweight", 0, 4), "COUNTERWEIGHT\n0 / 4");
    // An id with no name of its own is shown in capitals as it is, and below it takes AMBER for
    // its colour.
    EXPECT_EQ(YardLot::plate_text("mystery", 3, 5), "MYSTERY\n3 / 5");
    EXPECT_EQ(YardLot::board_text("on sale after your second job"), "NEXT\nON SALE AFTER YOUR SECOND JOB");
    // An empty route still gives a heading, with a question mark under it, while the all-found
    // sentence stands without NEXT.
    EXPECT_EQ(YardLot::board_text(""), "NEXT\n?");
    EXPECT_EQ(YardLot::board_text("Every part is found."), "EVERY PART IS FOUND.");
    EXPECT_EQ(YardLot::part_colour("winch"), glm::dvec3(0.85, 0.35, 0.15));
    EXPECT_EQ(YardLot::part_colour("mystery"), YardLot::AMBER);
    // Darkening by 0.25 keeps 0.75 of each channel, so 0.8 gives 0.6. Lightening by 0.5 goes half
    // of the way to 1, so 0.5 gives 0.75 and 1.0 stays.
    EXPECT_LT(glm::length(YardLot::darkened({0.8, 0.4, 0.0}, 0.25) - glm::dvec3(0.6, 0.3, 0.0)), 1e-12);
    EXPECT_EQ(YardLot::lightened({0.5, 1.0, 0.0}, 0.5), glm::dvec3(0.75, 1.0, 0.5));

    SaveState s;
    for (const auto& e : s.progress->entries())
    {
        e->state = MechProgress::STATE_UNLOCKED;
    }
    s.progress->get_entry("cab")->level = 1;
    // Only the cab is below its top: its rack stands alone.
    for (const auto& e : s.progress->entries())
    {
        if (e->id != "cab")
        {
            e->level = e->max_level;
        }
    }
    // The plate text expected below, 1 / 2, rests on this top rung.
    ASSERT_EQ(s.progress->get_entry("cab")->max_level, 2);
    YardLot lot;
    lot.stock(*s.progress);
    const Node* rack = child_named(*lot.stock_group(), "Rack_cab");
    ASSERT_NE(rack, nullptr);
    const Label3D* plate = label_in(*rack, "Plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->text().text(), "BRACED CAB\n1 / 2");
    EXPECT_EQ(plate->text().font(), nullptr); // the engine's default face
    EXPECT_GT(plate->text().line_count(), 0);
    EXPECT_EQ(child_named(*lot.stock_group(), "Tarp"), nullptr);
    const Node* board = child_named(*lot.stock_group(), "Chalkboard");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(label_in(*board, "Route"), nullptr);
    EXPECT_EQ(label_in(*board, "Route")->text().text(), "EVERY PART IS FOUND.");
    // The board is chalked in the game's display face.
    ASSERT_NE(UiTheme::display(), nullptr);
    // The two are compared as pointers, so the null check before it matters: two null fonts would
    // also be equal.
    EXPECT_EQ(label_in(*board, "Route")->text().font(), UiTheme::display());

    YardLot fresh;
    fresh.stock(*found_first(2));
    const Node* next_board = child_named(*fresh.stock_group(), "Chalkboard");
    ASSERT_NE(next_board, nullptr);
    // The third part is the next to find.
    EXPECT_EQ(found_first(2)->entries()[2]->id, "counterweight");
    EXPECT_EQ(label_in(*next_board, "Route")->text().text(),
              "NEXT\nON SALE ONCE THE TRACKS LIFT OFF THE GROUND, WHICH A HEAVIER BALL DOES");
    EXPECT_FLOAT_EQ(label_in(*next_board, "Route")->text().width(), 360.0F);
}

TEST(YardLot, ASecondStockLeavesNothingOfTheFirstBehind)
{
    YardLot lot;
    lot.stock(*found_first(3));
    lot.stock(*found_first(1));
    // The list is compared whole and in order, so a rack left from the first stock or a second
    // board would fail it.
    EXPECT_EQ(names_of(*lot.stock_group()),
              (std::vector<std::string>{"Rack_" + found_first(1)->entries()[0]->id, "Tarp", "Chalkboard"}));
    lot.stock(*found_first(9));
    const std::vector<std::string> all = names_of(*lot.stock_group());
    EXPECT_EQ(std::count(all.begin(), all.end(), "Chalkboard"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Tarp"), 0);
    // Three racks and the board, as the tarp is gone once all nine are found.
    EXPECT_EQ(all.size(), 4U);
    EXPECT_NE(child_named(*lot.stock_group(), "Chalkboard"), nullptr);
}

} // namespace
} // namespace razebrook
