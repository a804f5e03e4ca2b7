// The shell's text builders: the What's new page from the release list, the Credits page from the asset
// list, and the ledger's lines.
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "game/changelog.h"
#include "game/shell.h"
#include "sim/job.h"
#include "sim/util.h"

#include <algorithm>
#include <cctype>

namespace razebrook
{

namespace
{
// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for a
// negative char, which a byte above 127 can be.
std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return out;
}

// Returns a copy, so the result doesn't depend on the viewed text staying alive. Text of blanks
// alone gives an empty string. For "  a b " the first kept index is 2 and the last is 4, so 3
// characters remain: "a b", with the inner space untouched.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The separator goes only between blocks, so one block comes back unchanged and an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& blocks, std::string_view between)
{
    std::string out;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        if (i > 0)
        {
            out += between;
        }
        out += blocks[i];
    }
    return out;
}

// The text split at every `sep`, empty pieces kept.
std::vector<std::string_view> split(std::string_view text, char sep)
{
    // The pieces are views into the caller's text, which must outlive them. There is always at
    // least one piece: empty text gives one empty piece, and "a||b" split at a pipe gives "a", ""
    // and "b".
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    while (true)
    {
        const std::size_t at = text.find(sep, from);
        pieces.push_back(
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
        {
            return pieces;
        }
        // After a closing separator this equals the text's length, which substr accepts, so the
        // last piece is then empty. The credits table relies on that piece when it counts cells.
        from = at + 1;
    }
}
} // namespace

// [SECTION] What's new

std::string Shell::notes_text() { return notes_text(Changelog::RELEASES); }

// One block for each release, in the order given: the version, two spaces and the title in
// capitals, then a "- " line for each note. A release without notes is its heading alone.
std::string Shell::notes_text(const std::vector<Release>& releases)
{
    std::vector<std::string> blocks;
    blocks.reserve(releases.size());
    for (const Release& r : releases)
    {
        std::string block = std::string(r.version) + "  " + upper(r.title);
        for (const std::string_view note : r.notes)
        {
            block += "\n- ";
            block += note;
        }
        blocks.push_back(std::move(block));
    }
    return joined(blocks, "\n\n");
}

// [SECTION] Credits

std::string Shell::credits_text()
{
    // A failed read is passed on as nullopt, which keeps it apart from an empty file: the first
    // puts a "could not be read" line on the page, the second leaves just the heading.
    const TextRead list = Files::read_text(CREDITS_PATH);
    return credits_text(list.ok() ? std::optional<std::string>(list.text) : std::nullopt);
}

// Turns the table rows of the asset list into paragraphs. A row "| a | b | c | d |" splits into
// "", a, b, c, d and "", so cell 1 is the first real column; it reads "c", then "b, d." on the
// next line, and column a is not shown.
std::string Shell::credits_text(const std::optional<std::string>& asset_list)
{
    std::string assets(ASSETS_HEADING);
    if (!asset_list)
    {
        assets += "\n(" + std::string(CREDITS_PATH) + " could not be read)";
    }
    else
    {
        // The heading goes in as the first row, so the join below also puts a blank line after it.
        std::vector<std::string> rows{assets};
        for (std::string_view line : split(*asset_list, '\n'))
        {
            if (!line.empty() && line.back() == '\r')
            {
                line.remove_suffix(1);
            }
            // Keeps just the lines that start with a pipe, less the rule under the header and the
            // header itself, both matched by exact spelling. substr is fine on short lines: it
            // returns what there is.
            if (line.substr(0, 1) != "|" || line.substr(0, 4) == "|---" || line.substr(0, 6) == "| Date")
            {
                continue;
            }
            const std::vector<std::string_view> cells = split(line, '|');
            if (cells.size() < 6)
            {
                continue; // fewer than four cells closed by a pipe
            }
            // The file's words are joined as text, never read as a format.
            rows.push_back(trimmed(cells[3]) + "\n" + trimmed(cells[2]) + ", " + trimmed(cells[4]) + ".");
        }
        assets = joined(rows, "\n\n");
    }
    return joined({std::string(MAKER_CREDIT), assets, std::string(SOUND_CREDIT)}, "\n\n");
}

// [SECTION] The ledger

std::vector<std::string> Shell::ledger_lines(const std::vector<SaveState::LedgerRow>& entries,
                                             std::int64_t cleared)
{
    // Both must be empty for the hint: a career with cleared jobs but no rows still gets its
    // count.
    if (cleared <= 0 && entries.empty())
    {
        return {std::string(LEDGER_EMPTY), std::string(LEDGER_EMPTY_HINT)};
    }
    const auto listed = static_cast<std::int64_t>(entries.size());
    // The larger count wins, so the number of earlier jobs can't go below zero. With 5 cleared and
    // 3 listed, n is 5 and 2 are earlier; with 1 cleared and 3 listed, n is 3 and none are.
    const std::int64_t n = std::max(cleared, listed);
    std::vector<std::string> lines;
    lines.reserve(entries.size() + 2);
    lines.push_back(
        format_text("%lld %s BROUGHT DOWN", static_cast<long long>(n), n == 1 ? "BUILDING" : "BUILDINGS"));
    const std::int64_t earlier = n - listed;
    if (earlier > 0)
    {
        lines.push_back(
            format_text("%lld EARLIER, BEFORE THE BOOK WAS KEPT", static_cast<long long>(earlier)));
    }
    // Numbering carries on after the unlisted jobs, so the last row's number equals the total in
    // the heading: with 2 earlier and 3 listed, the rows read 3, 4 and 5.
    std::int64_t number = earlier;
    for (const SaveState::LedgerRow& e : entries)
    {
        ++number;
        lines.push_back(format_text("%lld    JOB %lld\n%s  \u00b7  PAID %s", static_cast<long long>(number),
                                    static_cast<long long>(e.level), Job::describe(e.level).client.c_str(),
                                    SimUtil::commas(e.haul).c_str()));
    }
    return lines;
}

} // namespace razebrook
