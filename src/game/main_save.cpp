// Loading and saving the career in the current slot.
#include "game/main_save.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "game/career_file.h"
#include "game/crash_report.h"
#include "game/main.h"
#include "game/menu_look.h"
#include "save_slots/save_slots.h"
#include "save_slots/slot_picker.h"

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
    if (m.no_save)
    {
        return false; // a tool's run that keeps no career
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

void MainSave::open_slots()
{
    if (m.slots_open() || m._ui == nullptr)
    {
        return;
    }
    (void)save();
    auto picker = std::make_unique<SlotPicker>();
    picker->look = MenuLook::make();
    picker->keep(picker->chosen.connect([this](int slot, bool is_new) { on_slot_chosen(slot, is_new); }));
    picker->keep(picker->dismissed.connect([this](bool changed) { on_slots_closed(changed); }));
    m._picker = NodeHandle<SlotPicker>(static_cast<SlotPicker*>(Sheet::open(std::move(picker), *m._ui)));
}

void MainSave::on_slot_chosen(int slot, bool is_new)
{
    if (!SaveSlots::choose(slot, is_new))
    {
        Log::error(format_text("the pick of slot %d could not be kept in the slot store; the game stays in "
                               "slot %d and nothing reloads",
                               slot, SaveSlots::current()));
        return;
    }
    reload_for_slot();
}

void MainSave::on_slots_closed(bool changed)
{
    if (changed)
    {
        reload_for_slot();
    }
}

void MainSave::reload_for_slot()
{
    if (m.is_inside_tree() && !m._driven_by_a_tool())
    {
        m.tree()->reload_main_scene();
    }
}

} // namespace razebrook
