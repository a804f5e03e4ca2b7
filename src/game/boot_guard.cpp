// Counting boots that did not finish loading the save.
#include "game/boot_guard.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "game/career_file.h"
#include "game/crash_report.h"
#include "save_slots/slot_files.h"

namespace razebrook
{

namespace
{
// The counter is a few digits; anything larger is not a count.
constexpr std::size_t COUNTER_CAP_BYTES = 64;
} // namespace

BootAttempt BootGuard::record_attempt()
{
    const TextRead read = Files::read_text(ATTEMPTS_PATH, COUNTER_CAP_BYTES);
    BootAttempt attempt;
    attempt.count = (read.ok() ? SlotFiles::read_boot_count(read.text) : 0) + 1;
    const FileStatus status = Files::write_text(ATTEMPTS_PATH, SlotFiles::boot_count_text(attempt.count));
    attempt.written = status == FileStatus::OK || status == FileStatus::UNSYNCED;
    return attempt;
}

bool BootGuard::should_clear_save(int attempts) { return attempts >= THRESHOLD; }

void BootGuard::clear() { (void)Files::remove(ATTEMPTS_PATH); }

BootGuard::Outcome BootGuard::guard_boot(std::string_view save_path)
{
    const BootAttempt attempt = record_attempt();
    if (!attempt.written)
    {
        // A count that cannot move would judge every start the second of a loop and set a good save aside.
        Log::error(
            format_text("BootGuard: the boot counter %s could not be written, so the boot guard is off "
                        "for this start",
                        std::string(ATTEMPTS_PATH).c_str()));
        return Outcome::GUARD_OFF;
    }
    if (!should_clear_save(attempt.count))
    {
        return Outcome::COUNTED;
    }
    (void)CrashReport::write(CrashReport::capture(
        format_text("save cleared after %d boots in a row did not finish loading it", attempt.count)));
    if (Files::exists(save_path))
    {
        (void)CareerFile::keep_aside(save_path, "bootloop");
    }
    return Outcome::SAVE_KEPT_ASIDE;
}

} // namespace razebrook
