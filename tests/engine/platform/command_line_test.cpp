// The engine's options: good ones set what they say, bad ones are refused with a clear sentence.
#include "engine/platform/command_line.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

TEST(CommandLine, ParsesTheEngineOptionsAndHandsTheRestToTheGame)
{
    // "beat" has no leading dashes, so it counts as a game argument even before the separator. The
    // "--" ends the engine's options and is itself dropped, which lets "--not-ours" through
    // instead of being refused as unknown.
    const CommandLineResult r = CommandLine::parse({"--headless", "--fixed-step", "--quit-after=120",
                                                    "--window-size=270x585", "--user-dir=/tmp", "beat", "--",
                                                    "policy=operator", "--not-ours", "replay=a.json"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.fixed_step);
    EXPECT_EQ(r.options.quit_after, 120);
    EXPECT_EQ(r.options.window_size, glm::ivec2(270, 585));
    ASSERT_TRUE(r.options.user_dir.has_value());
    // The parsed folder comes back canonical, so /tmp is made canonical here too. Where /tmp is a
    // link, the plain path would not match.
    EXPECT_EQ(*r.options.user_dir, std::filesystem::canonical("/tmp"));
    EXPECT_EQ(r.options.user_args,
              (std::vector<std::string>{"beat", "policy=operator", "--not-ours", "replay=a.json"}));

    // An empty command line is valid and must leave the defaults untouched.
    const CommandLineResult none = CommandLine::parse({});
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.options, EngineOptions{});
}

TEST(CommandLine, RefusesBadOptionsWithAClearMessage)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* says;
    };
    // Values must fit to the last character: 12x is refused, not read as 12. In WIDTHxHEIGHT form
    // 0x10 means width 0 and height 10, and a zero width is refused.
    const Case cases[] = {
        {{"--quit-after=abc"}, "--quit-after needs a whole number"},
        {{"--quit-after=-3"}, "--quit-after needs a whole number"},
        {{"--quit-after="}, "got ''"},
        {{"--quit-after=12x"}, "got '12x'"},
        {{"--user-dir=/surely/not/here"}, "is not an existing folder"},
        {{"--project-dir=/surely/not/here"}, "is not an existing folder"},
        {{"--window-size=big"}, "WIDTHxHEIGHT"},
        {{"--window-size=0x10"}, "WIDTHxHEIGHT"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--headless", "--verbose", "--", "x"}, "game arguments go after --"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.front());
        const CommandLineResult r = CommandLine::parse(c.args);
        EXPECT_FALSE(r.ok);
        // Each entry holds just a piece of the message, so the words around it may change freely.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
    EXPECT_NE(CommandLine::usage("razebrook").find("--quit-after=N"), std::string::npos);
}

} // namespace
} // namespace razebrook
