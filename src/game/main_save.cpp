// Loading and saving the career in the current slot.
#include "game/main_save.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "game/career_file.h"
#include "game/crash_report.h"
#include "game/main.h"
#include "save_slots/save_slots.h"

namespace razebrook
{

void MainSave::load_save()
{
    CareerRead read = CareerFile::read(Main::save_path());
    if (read.status != CareerStatus::MISSING)
    {
        m.state = std::move(read.state);
    }
}

bool MainSave::save()
{
    if (m._first_minute)
    {
        return false; // a filmed run plays a fresh career that is never kept
    }
    if (m._harnessed && Files::user_dir_is_default())
    {
        return false; // a harness's career must never land on the player's own save
    }
    const std::string path = Main::save_path();
    const FileStatus status = path.empty() ? FileStatus::BAD_PATH : CareerFile::write(path, m.state);
    // A folder that could not be synced still holds the new file: that save is written.
    if (status != FileStatus::OK && status != FileStatus::UNSYNCED)
    {
        Log::error(format_text("the game could not be saved to %s (%s); the career stays in memory and the "
                               "next save tries again",
                               path.c_str(), file_status_message(status)));
        (void)CrashReport::write(
            CrashReport::capture(format_text("save failed: %s", path.c_str()), m._crash_context()));
        return false;
    }
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    fields["title"] = m.slot_title();
    (void)SaveSlots::saved(fields);
    ++m.saves_written;
    return true;
}

void MainSave::open_slots() { (void)save(); }

} // namespace razebrook
