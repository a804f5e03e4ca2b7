// The project scan of the menu screen checker: every C++ source under a folder that makes more scrolling
// lists than it gives drag scroll or a stated reason to go without. Comments count for nothing.
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "menu_kit/menu_check.h"

#include <algorithm>
#include <regex>
#include <set>

namespace razebrook
{

namespace
{

constexpr std::size_t RAW_DELIMITER_MAX = 16; // the longest raw-string delimiter the language allows

bool identifier_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The identifier or number that ends just before `at`.
std::string_view token_before(std::string_view text, std::size_t at)
{
    std::size_t from = at;
    while (from > 0 && identifier_char(text[from - 1]))
    {
        --from;
    }
    return text.substr(from, at - from);
}

// Copies a quoted literal that opens at `at` (a string or a character); returns where it ends. A line break
// ends an unclosed literal, so one stray quote never hides the rest of the file.
std::size_t copy_quoted(std::string_view text, std::size_t at, std::string& out)
{
    const char quote = text[at];
    out += quote;
    std::size_t i = at + 1;
    while (i < text.size() && text[i] != '\n')
    {
        const char c = text[i];
        out += c;
        ++i;
        if (c == '\\' && i < text.size() && text[i] != '\n')
        {
            out += text[i];
            ++i;
        }
        else if (c == quote)
        {
            break;
        }
    }
    return i;
}

// Copies the raw string whose quote is at `at`; returns where it ends, or npos when it is no raw string.
std::size_t copy_raw(std::string_view text, std::size_t at, std::string& out)
{
    const std::size_t open = text.find('(', at + 1);
    if (open == std::string_view::npos || open - at - 1 > RAW_DELIMITER_MAX)
    {
        return std::string_view::npos;
    }
    const std::string_view delimiter = text.substr(at + 1, open - at - 1);
    if (std::any_of(delimiter.begin(), delimiter.end(),
                    [](char c) { return c == ' ' || c == '\\' || c == ')' || c == '\t' || c == '\n'; }))
    {
        return std::string_view::npos;
    }
    const std::string close = ")" + std::string(delimiter) + "\"";
    const std::size_t end = text.find(close, open + 1);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end + close.size();
    out.append(text.substr(at, stop - at));
    return stop;
}

int count(const std::string& text, const std::regex& pattern)
{
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

constexpr const char* SCOPE = R"((?:::\s*)?(?:razebrook\s*::\s*)?)";

// Each pattern below is built once, where it is used: the scan reads every source of the project.

// Lists made by construction: make_unique<ScrollContainer>( or new ScrollContainer(.
int lists_constructed(const std::string& code)
{
    static const std::regex MADE_UNIQUE(std::string(R"(\bmake_unique\s*<\s*)") + SCOPE +
                                            R"(ScrollContainer\s*>\s*\()",
                                        std::regex::ECMAScript);
    static const std::regex MADE_NEW(std::string(R"(\bnew\s+)") + SCOPE + R"(ScrollContainer\s*\()",
                                     std::regex::ECMAScript);
    return count(code, MADE_UNIQUE) + count(code, MADE_NEW);
}

// Classes declared deriving from ScrollContainer: each is itself a list.
int lists_declared(const std::string& code)
{
    static const std::regex DECLARED(
        R"((?:^|\n)[ \t]*(?:class|struct)\s+[A-Za-z_]\w*(?:\s+final)?\s*:([^{;]*)\{)",
        std::regex::ECMAScript);
    static const std::regex BASE(R"(\bScrollContainer\b(?!\s*::))", std::regex::ECMAScript);
    int lists = 0;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), DECLARED); it != std::sregex_iterator();
         ++it)
    {
        const std::string bases = (*it)[1].str();
        lists += std::regex_search(bases, BASE) ? 1 : 0;
    }
    return lists;
}

// DragScroll::attach( directly, and through every `using Name = DragScroll;` of the file, wherever it stands.
int attachments(const std::string& code)
{
    static const std::regex ATTACH(R"(\bDragScroll\s*::\s*attach\s*\()", std::regex::ECMAScript);
    static const std::regex ALIAS(std::string(R"((?:^|\n)[ \t]*using\s+([A-Za-z_]\w*)\s*=\s*)") + SCOPE +
                                      R"(DragScroll\s*;)",
                                  std::regex::ECMAScript);
    int attached = count(code, ATTACH);
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), ALIAS); it != std::sregex_iterator(); ++it)
    {
        if ((*it)[1].str() != "DragScroll")
        {
            names.insert((*it)[1].str());
        }
    }
    for (const std::string& name : names)
    {
        attached += count(code, std::regex("\\b" + name + R"(\s*::\s*attach\s*\()"));
    }
    return attached;
}

// set_meta("no_drag_scroll", "a reason") with a reason that is not blank, also inside std::string(...).
int opt_outs(const std::string& code)
{
    static const std::regex OPT_OUT(
        R"(\bset_meta\s*\(\s*"no_drag_scroll"\s*,\s*(?:std\s*::\s*string\s*\(\s*)?"[ \t]*[^"\s])",
        std::regex::ECMAScript);
    return count(code, OPT_OUT);
}

struct Script
{
    std::string path; // relative to the scan's root
    int made = 0;
    int kept = 0;
};

std::string joined(const std::string& dir, const std::string& relative)
{
    if (relative.empty())
    {
        return dir;
    }
    return dir.empty() || dir.back() == '/' ? dir + relative : dir + "/" + relative;
}

bool source_file(const std::string& name) { return name.ends_with(".h") || name.ends_with(".cpp"); }

bool skipped_folder(const std::string& relative, const std::string& name)
{
    return name.starts_with(".") || std::find(MenuCheck::NOT_LISTS.begin(), MenuCheck::NOT_LISTS.end(),
                                              relative) != MenuCheck::NOT_LISTS.end();
}

// Depth first: a folder's sub-folders, then its files, each in listing order.
void gather(const std::string& dir, const std::string& relative, std::vector<Script>& scripts)
{
    const std::vector<std::string> names = Files::list_dir(joined(dir, relative));
    for (const std::string& name : names)
    {
        if (name.ends_with("/"))
        {
            const std::string sub = name.substr(0, name.size() - 1);
            const std::string path = relative.empty() ? sub : relative + "/" + sub;
            if (!skipped_folder(path, sub))
            {
                gather(dir, path, scripts);
            }
        }
    }
    for (const std::string& name : names)
    {
        if (name.ends_with("/") || !source_file(name))
        {
            continue;
        }
        const std::string path = relative.empty() ? name : relative + "/" + name;
        const TextRead read = Files::read_text(joined(dir, path));
        if (!read.ok())
        {
            Log::error("MenuCheck could not read " + joined(dir, path) +
                       ": the lists it makes are not judged.");
            continue;
        }
        // Most sources never name a list: the patterns only run over those that do.
        if (read.text.find("ScrollContainer") == std::string::npos)
        {
            continue;
        }
        const std::string code = MenuCheck::code(read.text);
        const int made = lists_constructed(code);
        const int kept = (code.find("DragScroll") != std::string::npos ? attachments(code) : 0) +
                         (code.find("no_drag_scroll") != std::string::npos ? opt_outs(code) : 0);
        // What the file keeps beyond its own constructions would serve files that use it; a C++ source
        // shares its lists with no other file, so only the declared lists follow.
        scripts.push_back(Script{path, made + lists_declared(code), kept});
    }
}

} // namespace

std::string MenuCheck::code(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && next == '/')
        {
            i = std::min(text.find('\n', i), text.size());
            continue;
        }
        if (c == '/' && next == '*')
        {
            const std::size_t end = text.find("*/", i + 2);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end + 2;
            out += ' '; // a comment still parts the tokens around it
            out.append(
                static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(i),
                                                    text.begin() + static_cast<std::ptrdiff_t>(stop), '\n')),
                '\n');
            i = stop;
            continue;
        }
        if (c == '"')
        {
            const std::string_view prefix = token_before(text, i);
            if (prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR")
            {
                if (const std::size_t end = copy_raw(text, i, out); end != std::string_view::npos)
                {
                    i = end;
                    continue;
                }
            }
            i = copy_quoted(text, i, out);
            continue;
        }
        if (c == '\'')
        {
            // 1'000'000: a digit separator inside a number opens no character literal.
            const std::string_view before = token_before(text, i);
            if (!before.empty() && before.front() >= '0' && before.front() <= '9')
            {
                out += c;
                ++i;
                continue;
            }
            i = copy_quoted(text, i, out);
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

MenuCheck::Lines MenuCheck::lists(const std::string& dir)
{
    std::vector<Script> scripts;
    gather(dir, "", scripts);
    Lines lines;
    for (const Script& s : scripts)
    {
        if (s.made > s.kept)
        {
            lines.push_back(
                "line 11: " + joined(dir, s.path) + " makes " + std::to_string(s.made) +
                (s.made == 1 ? " list" : " lists") + " and gives DragScroll to " + std::to_string(s.kept) +
                ": a drag that starts on a card or button there scrolls nothing. Fix: " + DRAG_FIX);
        }
    }
    return lines;
}

} // namespace razebrook
