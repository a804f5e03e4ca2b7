// libFuzzer target for the save-slot store's readers: any bytes read as an index, a summary and a boot count
// without a crash, a sanitizer report or an exception; each record holds only values the store can use, and
// what is written reads back as the same record and the same text.
#include "save_slots/slot_files.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

using razebrook::SlotFiles;
using razebrook::SlotIndex;
using razebrook::SlotSummary;

void require(bool holds, const char* what)
{
    if (!holds)
    {
        std::fprintf(stderr, "slot files broke an invariant: %s\n", what);
        std::abort();
    }
}

bool is_slot_or_none(int slot)
{
    return slot == 0 || (slot >= SlotFiles::SLOT_FIRST && slot <= SlotFiles::SLOT_LAST);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const SlotIndex index = SlotFiles::read_index(text);
    require(is_slot_or_none(index.last) && is_slot_or_none(index.next), "slots are 1 to 3 or none");
    require(index.erase.size() <= 3, "each slot is listed once at most");
    for (const int slot : index.erase)
    {
        require(slot >= SlotFiles::SLOT_FIRST && slot <= SlotFiles::SLOT_LAST, "erased slots are slots");
    }
    require(index.next > 0 || (!index.next_new && !index.next_play), "no change flags without a slot");
    const std::string index_text = SlotFiles::index_text(index);
    const SlotIndex index_back = SlotFiles::read_index(index_text);
    require(index_back == index, "an index written reads back as itself");
    require(SlotFiles::index_text(index_back) == index_text, "an index's text settles after one write");

    const SlotSummary summary = SlotFiles::read_summary(text);
    require(std::isfinite(summary.play_s) && summary.play_s >= 0.0 && summary.play_s <= SlotFiles::PLAY_S_MAX,
            "play time is finite and not negative");
    require(summary.created >= 0 && summary.created <= SlotFiles::TIME_MAX_S, "created is a time or none");
    require(summary.last_played >= 0 && summary.last_played <= SlotFiles::TIME_MAX_S,
            "last played is a time or none");
    const std::string summary_text = SlotFiles::summary_text(summary);
    const SlotSummary summary_back = SlotFiles::read_summary(summary_text);
    require(summary_back == summary, "a summary written reads back as itself");
    require(SlotFiles::summary_text(summary_back) == summary_text,
            "a summary's text settles after one write");

    const int count = SlotFiles::read_boot_count(text);
    require(count >= 0 && count <= SlotFiles::BOOT_COUNT_MAX, "the boot count is 0 to its cap");
    require(SlotFiles::read_boot_count(SlotFiles::boot_count_text(count)) == count, "a count reads back");
    return 0;
}
