// The pause sheet's buttons, its pause of the tree and the settings sheet opened over it.
#include "menu_kit/pause_sheet.h"

#include "engine/tree/scene_tree.h"

namespace razebrook
{

// Pauses the tree on opening and undoes that on both ways out. Resume and the other back requests
// go through back(), Restart and Home through leave(); both ignore calls once the sheet is
// closing, so one choice is reported. Settings opens over this sheet and leaves the pause as it
// is.
PauseSheet::PauseSheet()
{
    set_name("PauseSheet");
    screen = "pause";
    title_words = word_of(words, "title");
}

void PauseSheet::open(Done done)
{
    title_words = word_of(words, "title");
    if (pauses_tree && tree() != nullptr)
    {
        tree()->set_paused(true);
    }
    Sheet::open(std::move(done));
}

void PauseSheet::build_content(VBoxContainer& column)
{
    resume_button = column.add_child(look->primary(word_of(words, "resume")));
    resume_button->set_name("Resume");
    keep(resume_button->pressed.connect([this] { back(); }));

    auto* row = column.add_child(std::make_unique<HBoxContainer>("Buttons"));
    row->set_alignment(BoxContainer::Alignment::CENTER);
    row->set_separation(MenuTheme::GAP_PX);
    if (has_restart)
    {
        Button* restart = row->add_child(look->small(word_of(words, "restart")));
        restart->set_name("Restart");
        keep(restart->pressed.connect([this] { leave(restart_pressed); }));
    }
    Button* settings = row->add_child(look->small(word_of(words, "settings")));
    settings->set_name("Settings");
    keep(settings->pressed.connect([this] { open_settings(); }));
    Button* home = row->add_child(look->small(word_of(words, "home")));
    home->set_name("Home");
    keep(home->pressed.connect([this] { leave(home_pressed); }));
}

void PauseSheet::back()
{
    if (_closing)
    {
        return; // a second press while sliding away: `resumed` went out once already
    }
    if (pauses_tree && tree() != nullptr)
    {
        // Before the answer, so handlers of `resumed` find the tree running.
        tree()->set_paused(false);
    }
    answer(resumed);
}

void PauseSheet::open_settings() { open_from(settings_pressed, settings_sheet_factory); }

void PauseSheet::leave(Signal<>& signal)
{
    if (_closing)
    {
        return;
    }
    // Fetched before close_all, since a sheet taken out of the tree could no longer name the tree
    // it has to unpause.
    SceneTree* running = tree();
    Sheet::close_all();
    if (pauses_tree && running != nullptr)
    {
        running->set_paused(false);
    }
    signal.emit();
}

} // namespace razebrook
