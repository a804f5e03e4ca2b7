// Building layout: the fixed order of parts, their geometry and the structural cases of unusual specs.
#include "sim/building_parts.h"
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace razebrook
{
namespace
{

// Tolerance in metres for positions and sizes that come out of arithmetic. Strengths and loads are
// compared exactly instead.
constexpr double EPS = 1e-9;
using BP = BuildingParts;

// Keeps the list order, so one comparison with an expected list checks the number of parts and
// their sequence together.
std::vector<std::int64_t> kinds_of(const std::vector<PartRecord>& parts)
{
    std::vector<std::int64_t> kinds;
    for (const PartRecord& part : parts)
    {
        kinds.push_back(part.kind);
    }
    return kinds;
}

// Counts the parts of one kind. A negative storey, the default, matches every storey, while 0
// means the ground floor.
std::int64_t count_kind(const std::vector<PartRecord>& parts, std::int64_t kind, std::int64_t storey = -1)
{
    std::int64_t n = 0;
    for (const PartRecord& part : parts)
    {
        n += part.kind == kind && (storey < 0 || part.storey == storey) ? 1 : 0;
    }
    return n;
}

// A plain test spec: a 10 m wide, 8 m deep plate with the given columns.
BuildingSpec plain_spec(std::int64_t floors, std::vector<ColumnEntry> columns)
{
    // The plate is given as front left corner and size, so it spans x from -5 to 5 and y from 7.81
    // (front) to 15.81 (back). The look is left at the spec's default; a test that depends on
    // another look must set it afterwards.
    BuildingSpec spec;
    spec.floors = floors;
    spec.storey = 3.2;
    spec.plate = {{-5.0, 7.81}, {10.0, 8.0}};
    spec.columns = std::move(columns);
    return spec;
}

// Radius, strength and load all follow from the kind, so changing the kind changes the three
// together. Row 0 is the front row, whose columns divide the fronts; other rows do not.
ColumnEntry column_at(double x, double y, std::int64_t row, std::int64_t kind = Tuning::COL_STANDARD)
{
    ColumnEntry c;
    c.kind = kind;
    c.row = row;
    c.x = x;
    c.y = y;
    c.r = Tuning::column_radius(kind);
    c.strength = Tuning::column_strength(kind);
    c.carries = Tuning::column_capacity(kind);
    return c;
}

TEST(BuildingParts, JobOneLaysOutItsThirtyTwoPartsInTheFixedOrder)
{
    // Worked by hand: 2 end panels; 2 storeys of 4 side halves and 1 back wall; the partition; storey 1's
    // front of an end panel, a windowed bay (spandrel, head, two piers, window) and an end panel; 4 frame
    // columns; 2 levels of 4 beams.
    const std::vector<PartRecord> parts = BP::layout(TuningJobs::building_for(1));
    const std::vector<std::int64_t> expected = {
        BP::PANEL,        BP::PANEL,                                                      // end panels
        BP::SIDE,         BP::SIDE,         BP::SIDE,         BP::SIDE,         BP::BACK, // ground walls
        BP::SIDE,         BP::SIDE,         BP::SIDE,         BP::SIDE,         BP::BACK, // storey 1 walls
        BP::PARTITION,                                                                    //
        BP::PANEL,        BP::PANEL,        BP::PANEL,        BP::PANEL,        BP::PANEL,
        BP::WINDOW,       BP::PANEL,                                            // storey 1 front
        BP::FRAME_COLUMN, BP::FRAME_COLUMN, BP::FRAME_COLUMN, BP::FRAME_COLUMN, //
        BP::BEAM,         BP::BEAM,         BP::BEAM,         BP::BEAM,         BP::BEAM,
        BP::BEAM,         BP::BEAM,         BP::BEAM};
    // Has to be an ASSERT: the checks below index up to parts[31] and rely on the list having
    // exactly these 32 entries.
    ASSERT_EQ(kinds_of(parts), expected);

    // Left end panel: 1.8 - 1.4 - 0.25 = 0.15 m wide, on the plate's front edge.
    EXPECT_NEAR(parts[0].x, -1.725, EPS);
    // x and y are the centre of a part: the front edge at 7.81 plus half the 0.2 m depth gives
    // 7.91.
    EXPECT_NEAR(parts[0].y, 7.91, EPS);
    EXPECT_NEAR(parts[0].w, 0.15, EPS);
    EXPECT_NEAR(parts[0].d, 0.2, EPS);
    // Walls stop 0.25 m below the next floor level: 3.2 - 0.25 = 2.95 here, and 6.4 - 0.25 = 6.15
    // one storey up.
    EXPECT_NEAR(parts[0].z1, 2.95, EPS);
    EXPECT_NEAR(parts[1].x, 1.725, EPS);
    // Ground walls carry; the left front half first.
    EXPECT_NEAR(parts[2].x, -1.675, EPS);
    // The 6 m deep side is cut into two halves of 3 m. The front one runs from 7.81 to 10.81,
    // centre 9.31; the rear one from 10.81 to 13.81, centre 12.31.
    EXPECT_NEAR(parts[2].y, 9.31, EPS);
    EXPECT_NEAR(parts[2].d, 3.0, EPS);
    EXPECT_EQ(parts[2].carries, 0.015);
    EXPECT_NEAR(parts[3].y, 12.31, EPS);
    EXPECT_NEAR(parts[4].x, 1.675, EPS);
    EXPECT_NEAR(parts[6].w, 3.6, EPS);
    EXPECT_NEAR(parts[6].y, 13.685, EPS);
    // Index 7 is the first side half of storey 1. It has the shape of a ground wall but bears no
    // load.
    EXPECT_EQ(parts[7].carries, 0.0);
    EXPECT_NEAR(parts[7].z0, 3.2, EPS);
    EXPECT_NEAR(parts[7].z1, 6.15, EPS);
    // Partition: 1.2 m behind the deepest column's back (8.76 + 0.25), short of the back wall.
    EXPECT_NEAR(parts[12].y, 10.21, EPS);
    // The 3.6 m plate less a 0.25 m side wall at each end.
    EXPECT_NEAR(parts[12].w, 3.1, EPS);
    EXPECT_EQ(parts[12].mat, "plaster");
    // The windowed bay between the front columns, shop look (pier 0.35, sill 0.9, head 0.55).
    EXPECT_NEAR(parts[14].z0, 3.2, EPS);
    // The spandrel rises from the floor at 3.2 by the 0.9 sill to 4.1; the head starts 0.55 below
    // the wall top, 6.15 - 0.55 = 5.6.
    EXPECT_NEAR(parts[14].z1, 4.1, EPS);
    EXPECT_NEAR(parts[15].z0, 5.6, EPS);
    // The bay runs from -1.4 to 1.4 between column centres. A 0.35 m pier at its left end covers
    // -1.4 to -1.05, centre -1.225, and the glass keeps 2.8 - 0.7 = 2.1 m.
    EXPECT_NEAR(parts[16].x, -1.225, EPS);
    EXPECT_NEAR(parts[16].w, 0.35, EPS);
    EXPECT_NEAR(parts[17].x, 1.225, EPS);
    EXPECT_NEAR(parts[18].w, 2.1, EPS);
    EXPECT_NEAR(parts[18].y, 7.95, EPS);
    EXPECT_EQ(parts[18].mat, "glass");
    EXPECT_EQ(parts[18].strength, 100.0);
    // Frame columns stand over the ground columns at their strength.
    EXPECT_NEAR(parts[22].x, -0.7, EPS);
    EXPECT_NEAR(parts[22].y, 8.76, EPS);
    EXPECT_EQ(parts[22].strength, 8000.0);
    EXPECT_EQ(parts[24].storey, 1);
    // Beams are listed level by level, 24 to 27 and then 28 to 31. The last one's top is at the
    // full height, 2 × 3.2 = 6.4.
    EXPECT_EQ(parts[31].storey, 2);
    EXPECT_NEAR(parts[31].z1, 6.4, EPS);
    EXPECT_NEAR(parts[31].d, 5.7, EPS);
}

TEST(BuildingParts, TheSameSpecAlwaysGivesTheSameList)
{
    for (const std::int64_t job : {1, 7, 20, 35, 44})
    {
        const BuildingSpec spec = TuningJobs::building_for(job);
        // Lays the spec out twice and compares whole records in order, so a change in any compared
        // field or in the sequence shows up.
        EXPECT_EQ(BP::layout(spec), BP::layout(spec)) << job;
    }
}

TEST(BuildingParts, NoFrontRowGivesNoEndPanelsAndOneFullPanelPerUpperFront)
{
    // Both columns are in row 1, which leaves no front line to measure end panels from or to split
    // the upper fronts at.
    const BuildingSpec spec = plain_spec(3, {column_at(-1.0, 10.0, 1), column_at(1.0, 10.0, 1)});
    const std::vector<PartRecord> parts = BP::layout(spec);
    EXPECT_EQ(count_kind(parts, BP::PANEL, 0), 0);
    for (std::int64_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(count_kind(parts, BP::BACK, k), 1) << k;
    }
    for (const PartRecord& part : parts)
    {
        if (part.kind == BP::BACK)
        {
            EXPECT_NEAR(part.w, 10.0, EPS);
        }
    }
    EXPECT_EQ(count_kind(parts, BP::PANEL, 1), 1);
    EXPECT_EQ(count_kind(parts, BP::PANEL, 2), 1);
    EXPECT_EQ(count_kind(parts, BP::WINDOW), 0);
}

TEST(BuildingParts, OneFrontLineGivesTwoFullPanelsPerUpperFront)
{
    const BuildingSpec spec = plain_spec(3, {column_at(0.0, 8.21, 0)});
    const std::vector<PartRecord> parts = BP::layout(spec);
    EXPECT_EQ(count_kind(parts, BP::PANEL, 0), 2) << "end panels either side of the one column";
    for (std::int64_t k = 1; k < 3; ++k)
    {
        EXPECT_EQ(count_kind(parts, BP::PANEL, k), 2) << k;
        EXPECT_EQ(count_kind(parts, BP::BACK, k), 1) << k;
    }
    // The column at x = 0 splits each upper front into two 5 m segments. Both are wide enough for
    // glass, yet stay plain panels, since a window needs a front column on either side.
    EXPECT_EQ(count_kind(parts, BP::WINDOW), 0);
}

TEST(BuildingParts, TwoStoreysHaveUpperPartsOnStoreyOneAndBeamsAtOneAndTwo)
{
    const std::vector<PartRecord> parts = BP::layout(TuningJobs::building_for(2));
    for (const PartRecord& part : parts)
    {
        // For walls and panels the storey is judged by geometry, a base above the ground. Beams
        // are kept out of this rule because they carry the number of the level they hold up, so
        // they reach 2 in a two-storey building.
        const bool upper = part.kind == BP::FRAME_COLUMN || part.kind == BP::WINDOW || part.z0 > 0.0;
        if (part.kind == BP::BEAM)
        {
            EXPECT_TRUE(part.storey == 1 || part.storey == 2);
        }
        else
        {
            EXPECT_EQ(part.storey, upper ? 1 : 0);
        }
    }
    EXPECT_EQ(count_kind(parts, BP::BEAM, 1), 4);
    EXPECT_EQ(count_kind(parts, BP::BEAM, 2), 4);
    EXPECT_EQ(count_kind(parts, BP::FRAME_COLUMN, 1), 4);
    // The same total without a storey filter shows that no frame column is listed for the ground
    // floor; the ground columns stay in the spec.
    EXPECT_EQ(count_kind(parts, BP::FRAME_COLUMN), 4);
}

TEST(BuildingParts, ANarrowSegmentIsOnePanelAndTheHouseLookNeedsTwoPointTwoMetres)
{
    struct Case
    {
        const char* name;
        std::int64_t look;
        double width;
        bool window;
    };
    // Each limit equals two piers plus 0.6 m of glass: house 1.6 + 0.6 = 2.2, shop 0.7 + 0.6 =
    // 1.3, office 0.28 + 0.6 = 0.88. The cases sit 1 cm to either side.
    const Case cases[] = {{"house just too narrow", TuningJobs::LOOK_HOUSE, 2.19, false},
                          {"house just wide enough", TuningJobs::LOOK_HOUSE, 2.21, true},
                          {"shop too narrow", TuningJobs::LOOK_SHOP, 1.29, false},
                          {"shop wide enough", TuningJobs::LOOK_SHOP, 1.31, true},
                          {"office too narrow", TuningJobs::LOOK_OFFICE, 0.87, false},
                          {"office wide enough", TuningJobs::LOOK_OFFICE, 0.89, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The bay is measured between column centres, so placing them at half the width either
        // side of 0 makes it exactly that wide, with no radius taken off.
        BuildingSpec spec =
            plain_spec(2, {column_at(-c.width / 2.0, 8.21, 0), column_at(c.width / 2.0, 8.21, 0)});
        spec.look = c.look;
        const std::vector<PartRecord> parts = BP::layout(spec);
        EXPECT_EQ(count_kind(parts, BP::WINDOW), c.window ? 1 : 0);
        // With a window there are the two end panels, spandrel, head and two piers; without one,
        // the two end panels and a single panel between them.
        EXPECT_EQ(count_kind(parts, BP::PANEL, 1), c.window ? 6 : 3);
    }
}

TEST(BuildingParts, BeamsOutlastEverythingSoftAndOnlyGroundWallsCarry)
{
    for (const std::int64_t job : {1, 6, 18, 35})
    {
        SCOPED_TRACE(job);
        const std::vector<PartRecord> parts = BP::layout(TuningJobs::building_for(job));
        for (const PartRecord& part : parts)
        {
            const bool frame = part.kind == BP::FRAME_COLUMN || part.kind == BP::BEAM;
            EXPECT_EQ(part.soft, !frame);
            EXPECT_EQ(part.hidden, frame);
            EXPECT_EQ(part.mat,
                      frame ? "concrete"
                            : (part.kind == BP::WINDOW ? "glass"
                                                       : (part.kind == BP::PARTITION ? "plaster" : "brick")));
            if (!frame)
            {
                // A strength of 400 divides the two groups: soft parts stay at or below it, frame
                // parts lie above it.
                EXPECT_LE(part.strength, 400.0);
            }
            if (part.kind == BP::BEAM)
            {
                EXPECT_EQ(part.strength, 12000.0);
            }
            if (part.kind == BP::FRAME_COLUMN)
            {
                // Just a lower bound, because a frame column takes the strength of the column
                // beneath it, which varies with the kind.
                EXPECT_GT(part.strength, 400.0);
            }
            // Storey 0 alone is not enough: ground end panels and the partition are there too and
            // carry nothing.
            const bool ground_wall = (part.kind == BP::SIDE || part.kind == BP::BACK) && part.storey == 0;
            EXPECT_EQ(part.carries, ground_wall ? 0.015 : 0.0);
        }
    }
}

TEST(BuildingParts, EndPanelsAreMeasuredFromAStandardRadiusAndNeedMoreThanOneCentimetre)
{
    // The plate runs from -5 to 5; a standard column's radius is 0.25 m whatever the corner column's kind.
    struct Case
    {
        const char* name;
        double left_x;
        std::int64_t kind;
        std::int64_t panels;
        double left_width;
    };
    // The left panel fills the gap from the plate edge to the column's face: 5 - 4 - 0.25 = 0.75.
    // At -4.74 the gap is 0.01 and the panel is dropped; at -4.735 it is 0.015 and stays.
    const Case cases[] = {{"standard corner", -4.0, Tuning::COL_STANDARD, 2, 0.75},
                          {"core corner sized as standard", -4.0, Tuning::COL_CORE, 2, 0.75},
                          {"weak corner sized as standard", -4.0, Tuning::COL_WEAK, 2, 0.75},
                          {"exactly one centimetre is too little", -4.74, Tuning::COL_STANDARD, 1, 0.0},
                          {"a little more is enough", -4.735, Tuning::COL_STANDARD, 2, 0.015}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BuildingSpec spec =
            plain_spec(1, {column_at(c.left_x, 8.21, 0, c.kind), column_at(4.0, 8.21, 0)});
        const std::vector<PartRecord> parts = BP::layout(spec);
        EXPECT_EQ(count_kind(parts, BP::PANEL, 0), c.panels);
        // When the left panel is dropped, parts[0] is the right one, so the widths are checked by
        // index just when both exist.
        if (c.panels == 2)
        {
            EXPECT_NEAR(parts[0].w, c.left_width, 1e-6);
            EXPECT_NEAR(parts[1].w, 0.75, EPS);
        }
    }
}

TEST(BuildingParts, AMissingLookReadsAsShopAndOutOfRangeLooksClamp)
{
    // Works the pier width back from the glass: the bay is 4 m and the piers are equal, so a 3.3 m
    // window means (4 - 3.3) / 2 = 0.35. With no window it returns -1, which matches no expected
    // width.
    const auto pier_of = [](std::int64_t look, bool set)
    {
        BuildingSpec spec = plain_spec(2, {column_at(-2.0, 8.21, 0), column_at(2.0, 8.21, 0)});
        // Leaving the field untouched tests the spec's own default rather than an explicit 0.
        if (set)
        {
            spec.look = look;
        }
        for (const PartRecord& part : BP::layout(spec))
        {
            if (part.kind == BP::WINDOW)
            {
                return (4.0 - part.w) / 2.0;
            }
        }
        return -1.0;
    };
    EXPECT_NEAR(pier_of(0, false), 0.35, EPS);
    EXPECT_NEAR(pier_of(-3, true), 0.35, EPS);
    EXPECT_NEAR(pier_of(1, true), 0.14, EPS);
    EXPECT_NEAR(pier_of(2, true), 0.8, EPS);
    // Look 7 is pulled down to 2, the highest, just as -3 above is raised to 0.
    EXPECT_NEAR(pier_of(7, true), 0.8, EPS);
}

TEST(BuildingParts, ASpecWithNothingToBuildGivesOnlyThePartition)
{
    // A default spec has no columns and no plate size set. The partition is still laid out, so
    // callers cannot take an empty list as the sign of an empty building.
    BuildingSpec spec;
    const std::vector<PartRecord> parts = BP::layout(spec);
    ASSERT_EQ(parts.size(), 1U);
    EXPECT_EQ(parts[0].kind, BP::PARTITION);
}

} // namespace
} // namespace razebrook
