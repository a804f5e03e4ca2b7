// Parsing of the engine's options; a bad one is refused with a sentence that says how to write it.
#include "engine/platform/command_line.h"

#include <charconv>

namespace razebrook
{

namespace
{
// Walks the argument list once, left to right, and fills an EngineOptions as it goes. Options with
// a value are taken apart by value_of, and numbers then go through whole_number, which accepts a
// text only when all of it is one decimal integer that fits 64 bits. The first bad argument ends
// the walk with ok false and a sentence in error. ok turns true only after the loop, so a caller
// must check it before using the options, which may be partly filled on failure.
std::optional<std::int64_t> whole_number(std::string_view text)
{
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
    {
        return std::nullopt;
    }
    return value;
}

// Gives the text behind "option=", possibly empty, as a view into arg. The '=' test keeps longer
// names apart: "--user-dirs=x" has an 's' where the '=' must stand. A bare "--quit-after" fails
// the size test and so ends as an unknown option.
std::optional<std::string_view> value_of(std::string_view arg, std::string_view option)
{
    if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=')
    {
        return arg.substr(option.size() + 1);
    }
    return std::nullopt;
}
} // namespace

CommandLineResult CommandLine::parse(const std::vector<std::string>& args)
{
    CommandLineResult r;
    EngineOptions& o = r.options;
    auto fail = [&r](std::string message)
    {
        r.ok = false;
        r.error = std::move(message);
        return r;
    };
    // A repeated option overwrites the earlier value, so the last one wins.
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view arg = args[i];
        // This test must come before the option tests: whatever follows goes to the game unread,
        // even a text such as --headless.
        if (arg == "--")
        {
            o.user_args.insert(o.user_args.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                               args.end());
            break;
        }
        if (!arg.starts_with("--"))
        {
            o.user_args.emplace_back(arg);
            continue;
        }
        if (arg == "--headless")
        {
            o.headless = true;
        }
        else if (arg == "--fixed-step")
        {
            o.fixed_step = true;
        }
        else if (arg == "--help")
        {
            o.help = true;
        }
        else if (auto n = value_of(arg, "--quit-after"))
        {
            // "12x" and an empty text give no number; "-5" parses and is refused by the range
            // test.
            const auto frames = whole_number(*n);
            if (!frames || *frames < 0)
            {
                return fail(
                    "--quit-after needs a whole number of frames, 0 or more (as in --quit-after=120); got '" +
                    std::string(*n) + "'.");
            }
            o.quit_after = *frames;
        }
        else if (auto dir = value_of(arg, "--user-dir"))
        {
            std::error_code ec;
            const std::filesystem::path p(*dir);
            if (!std::filesystem::is_directory(p, ec))
            {
                return fail("--user-dir=" + std::string(*dir) +
                            " is not an existing folder; make it first or name another.");
            }
            // The canonical path is absolute with links resolved, so a later change of working
            // directory does not move it.
            o.user_dir = std::filesystem::canonical(p, ec);
            if (ec)
            {
                return fail("--user-dir=" + std::string(*dir) + " cannot be resolved to a real path.");
            }
        }
        else if (auto pdir = value_of(arg, "--project-dir"))
        {
            std::error_code ec;
            const std::filesystem::path p(*pdir);
            if (!std::filesystem::is_directory(p, ec))
            {
                return fail("--project-dir=" + std::string(*pdir) + " is not an existing folder.");
            }
            o.project_dir = std::filesystem::canonical(p, ec);
        }
        else if (auto size = value_of(arg, "--window-size"))
        {
            // Splits at the first 'x': "540x1170" gives 540 and 1170, while "1x2x3" leaves "2x3"
            // as the height, which whole_number refuses.
            const std::size_t x = size->find('x');
            const auto w = x == std::string_view::npos ? std::nullopt : whole_number(size->substr(0, x));
            const auto h = x == std::string_view::npos ? std::nullopt : whole_number(size->substr(x + 1));
            if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384)
            {
                return fail(
                    "--window-size needs WIDTHxHEIGHT in pixels (as in --window-size=540x1170); got '" +
                    std::string(*size) + "'.");
            }
            // The range was checked on the 64-bit values, so narrowing to int loses nothing.
            o.window_size = glm::ivec2(static_cast<int>(*w), static_cast<int>(*h));
        }
        else
        {
            // A plain switch written with a value, such as --headless=1, also ends here.
            return fail("unknown option '" + std::string(arg) +
                        "'; --help lists the engine's options, and game arguments go after --.");
        }
    }
    r.ok = true;
    return r;
}

std::string CommandLine::usage(const std::string& program)
{
    return "usage: " + program +
           " [options] [-- game arguments]\n"
           "  --headless          no window: a null renderer that counts draws, no audio device\n"
           "  --fixed-step        every frame is exactly one physics step of 1/60 s\n"
           "  --quit-after=N      quit with exit code 0 after N frames\n"
           "  --user-dir=DIR      keep per-user files in DIR (an existing folder)\n"
           "  --project-dir=DIR   the project folder (default: the working directory)\n"
           "  --window-size=WxH   window size in pixels (default 540x1170)\n"
           "  --help              this text\n";
}

} // namespace razebrook
