// The camera framing probes as programs: their line formats and order, the limits every printed pose keeps,
// and the same bytes on every run. Whether a job finds a height is the search's answer, not the test's.
#include "game/framing_probe.h"
#include "sim/tuning.h"
#include "tools/tool_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace razebrook
{
namespace
{

using test::lines_of;
using test::run;
using test::ToolRun;

// One printed number: %.0f, %.1f or %.2f of a finite value, or of infinity.
const std::string N = R"((-?\d+(?:\.\d+)?|inf))";
const std::string V3 = R"(\()" + N + ", " + N + ", " + N + R"(\))";
const std::string V2 = R"(\()" + N + ", " + N + R"(\))";
// The measurement line's numbers, in order: eye 1-3, focus 4-6, bow 7, lowest 8, x 9-10, job1 11-12,
// job3 13-14 and 15-16, job7 17-18 and 19-20.
const std::string MEASURE = "eye " + V3 + " focus " + V3 + R"( \| bow )" + N + "% lowest " + N + " x " + N +
                            R"(\.\.)" + N + R"( \| job1 )" + N + R"(\.\.)" + N + " job3 " + N + R"(\.\.)" +
                            N + " " + V2 + " job7 " + N + R"(\.\.)" + N + " " + V2;

double number(const std::smatch& m, std::size_t i) { return std::strtod(m[i].str().c_str(), nullptr); }

// Each program is run twice in one test: gtest's tests run as processes of their own, and the search is the
// tools' costliest part.
TEST(ProbeFraming, PrintsTheCurrentPoseThenUpToTwentyFiveKeptCandidatesByJobThreesTopTheSameEveryRun)
{
    const ToolRun first = run("probe_framing", "");
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.out, run("probe_framing", "").out);
    ASSERT_FALSE(first.out.empty());
    EXPECT_EQ(first.out.back(), '\n');
    const std::vector<std::string> lines = lines_of(first.out);
    ASSERT_GE(lines.size(), 1U);
    EXPECT_LE(lines.size(), 26U);
    // The current pose comes first, measured as it stands, whether or not it passes.
    std::smatch now;
    EXPECT_TRUE(std::regex_match(lines[0], now, std::regex("now: " + MEASURE))) << lines[0];
    EXPECT_EQ(lines[0].rfind("now: eye " + FramingProbe::text(OperatorCamera::EYE) + " focus " +
                                 FramingProbe::text(OperatorCamera::FOCUS) + " | ",
                             0),
              0U)
        << lines[0];
    const std::regex candidate(R"(az (\d+) h (\d\.\d) d (\d+\.\d)( \(job 7 cut\))?  )" + MEASURE);
    const std::vector<int> azimuths = {20, 25, 30, 35, 40, 45};
    const std::vector<double> distances = {14, 16, 18, 20, 22, 24, 27};
    double last_top = -1e9;
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        SCOPED_TRACE(lines[i]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, candidate));
        const int az = std::atoi(m[1].str().c_str());
        const double h = number(m, 2);
        const double d = number(m, 3);
        EXPECT_NE(std::find(azimuths.begin(), azimuths.end(), az), azimuths.end());
        EXPECT_TRUE(h >= 3.0 && h <= 9.0 && h == std::floor(h));
        EXPECT_NE(std::find(distances.begin(), distances.end(), d), distances.end());
        // The measurement groups start after the label's three numbers and the cut mark.
        const std::size_t o = 4;
        EXPECT_EQ("(" + m[o + 1].str() + ", " + m[o + 2].str() + ", " + m[o + 3].str() + ")",
                  FramingProbe::text(FramingProbe::eye_at(az, h, d)));
        EXPECT_EQ(number(m, o + 4), 0.0) << "the focus stands above or below the facade's centre";
        EXPECT_EQ(number(m, o + 6), -Tuning::FACADE_Y);
        EXPECT_GE(number(m, o + 7), 16.5) << "bow";
        EXPECT_NEAR(number(m, o + 8), 985.0, 2.0) << "lowest";
        EXPECT_GE(number(m, o + 9), 20.0) << "left";
        EXPECT_LE(number(m, o + 10), 1060.0) << "right";
        const double top = number(m, o + 13);
        EXPECT_GE(top, 40.0) << "job 3's top";
        EXPECT_GE(number(m, o + 15), 0.0);
        EXPECT_LE(number(m, o + 16), 1080.0);
        const bool cut = m[4].matched;
        const bool job7_inside = number(m, o + 19) >= 0.0 && number(m, o + 20) <= 1080.0;
        const bool job7_outside = number(m, o + 19) <= 0.0 || number(m, o + 20) >= 1080.0;
        EXPECT_TRUE(cut ? job7_outside : job7_inside);
        EXPECT_GE(top, last_top);
        last_top = top;
    }
}

TEST(ProbeLens, PrintsOneLinePerJobFromTenToThirtyFiveInOneOfItsTwoFormsTheSameEveryRun)
{
    const ToolRun first = run("probe_lens", "");
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.out, run("probe_lens", "").out);
    const std::vector<std::string> lines = lines_of(first.out);
    ASSERT_EQ(lines.size(), 26U);
    const std::regex passed(R"(job (..) floors (..)  dist )" + N + " h " + N + " eye " + V3 + " focus " + V3 +
                            R"( \| top )" + N + " foot " + N + " lowest " + N + " bow " + N + " x " + N +
                            R"(\.\.)" + N);
    const double thumb = 2340.0 * 0.45 - 10.0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const std::int64_t job = 10 + static_cast<std::int64_t>(i);
        SCOPED_TRACE(lines[i]);
        const std::int64_t floors = Tuning::building_for(job).floors;
        char head[64];
        std::snprintf(head, sizeof head, "job %2lld floors %2lld  ", static_cast<long long>(job),
                      static_cast<long long>(floors));
        ASSERT_EQ(lines[i].rfind(head, 0), 0U);
        if (lines[i] == std::string(head) + "NONE")
        {
            continue;
        }
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, passed));
        const double d = number(m, 3);
        const double h = number(m, 4);
        EXPECT_EQ(d, 4.0 * static_cast<double>(floors) + 4.0) << "the tall pose's distance";
        EXPECT_TRUE(h >= 2.0 && h <= 8.0 && h == std::floor(h));
        EXPECT_EQ("(" + m[5].str() + ", " + m[6].str() + ", " + m[7].str() + ")",
                  FramingProbe::text(FramingProbe::eye_at(30.0, h, d)));
        EXPECT_EQ(number(m, 8), 0.0);
        EXPECT_EQ(number(m, 10), -Tuning::FACADE_Y);
        EXPECT_GE(number(m, 11), 30.0) << "top";
        EXPECT_LE(number(m, 12), thumb) << "foot";
        EXPECT_NEAR(number(m, 13), 995.0, 3.0) << "lowest";
        EXPECT_GE(number(m, 14), 0.15) << "bow";
        EXPECT_GE(number(m, 15), 20.0) << "left";
        EXPECT_LE(number(m, 16), 1060.0) << "right";
    }
}

} // namespace
} // namespace razebrook
