// The save-slot store's small files as typed records: the index, a slot's summary and the boot counter. Pure
// functions from text to record and back, on nlohmann and the standard library alone, so the fuzz build takes
// them without the engine. Each field falls back alone; keys the store does not know ride along unchanged.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

// "index.json": the slot last played and the changes that wait for the next start.
struct SlotIndex
{
    bool migrated = false;
    int last = 0;           // a slot 1 to 3, or 0 when missing or not a slot
    std::vector<int> erase; // slots to empty at the next start, each once, in order
    int next = 0;           // the slot to make current at the next start; 0 for none
    bool next_new = false;
    bool next_play = false;
    nlohmann::ordered_json unknown = nlohmann::ordered_json::object();

    bool operator==(const SlotIndex&) const = default;
};

// "slot.json": what the picker shows of a slot.
struct SlotSummary
{
    std::string title;
    double play_s = 0.0;                                               // finite and not negative
    std::int64_t created = 0;                                          // Unix seconds; 0 when missing
    std::int64_t last_played = 0;                                      // Unix seconds; 0 when missing
    nlohmann::ordered_json unknown = nlohmann::ordered_json::object(); // the game's further fields

    bool operator==(const SlotSummary&) const = default;
};

class SlotFiles
{
  public:
    static constexpr int SLOT_FIRST = 1;
    static constexpr int SLOT_LAST = 3;
    // Deeper nesting reads as no object at all, so nothing read can run a recursive walk out of stack.
    static constexpr int JSON_DEPTH_MAX = 512;
    // Far past any real count; the counter never climbs out of an int.
    static constexpr int BOOT_COUNT_MAX = 1000000;
    // Play time is held below this (about 31,700 years), so adding to it never reaches infinity.
    static constexpr double PLAY_S_MAX = 1e12;
    // Unix seconds of 9999-12-31T23:59:59: times read beyond it count as missing.
    static constexpr std::int64_t TIME_MAX_S = 253402300799;

    // The JSON object in a text; nothing for broken text (a number past a double's range included), another
    // kind or too deep a nesting.
    [[nodiscard]] static std::optional<nlohmann::ordered_json> parse_object(std::string_view text);
    // Compact text that parse_object reads back as the same value; bad UTF-8 in a text is replaced.
    [[nodiscard]] static std::string dump(const nlohmann::ordered_json& value);

    // A slot number: only the whole numbers 1 to 3 count (not 2.5, "2" or true).
    [[nodiscard]] static std::optional<int> slot_of(const nlohmann::ordered_json& value);
    // A time in whole seconds: a finite number from 1 to TIME_MAX_S, cut toward zero; else 0.
    [[nodiscard]] static std::int64_t time_of(const nlohmann::ordered_json& value);

    [[nodiscard]] static SlotIndex index_from_json(const nlohmann::ordered_json& value);
    [[nodiscard]] static nlohmann::ordered_json index_to_json(const SlotIndex& index);
    [[nodiscard]] static SlotIndex read_index(std::string_view text);
    [[nodiscard]] static std::string index_text(const SlotIndex& index);

    [[nodiscard]] static SlotSummary summary_from_json(const nlohmann::ordered_json& value);
    [[nodiscard]] static nlohmann::ordered_json summary_to_json(const SlotSummary& summary);
    [[nodiscard]] static SlotSummary read_summary(std::string_view text);
    [[nodiscard]] static std::string summary_text(const SlotSummary& summary);

    // The boot counter: the decimal digits of the trimmed text, 0 for anything else, held to
    // 0..BOOT_COUNT_MAX.
    [[nodiscard]] static int read_boot_count(std::string_view text);
    [[nodiscard]] static std::string boot_count_text(int count);
};

} // namespace razebrook
