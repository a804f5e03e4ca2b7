// What the shell's tests over a recording root share: the kit's headless tree, the HUD's root control the
// shell goes under, the shell started over a stack, and the log's lines.
#pragma once

#include "engine/platform/log.h"
#include "game/shell.h"
#include "menu_kit/kit_fixture.h"
#include "recording_root.h"

#include <algorithm>
#include <string>
#include <vector>

namespace razebrook::test
{

class ShellFixture : public KitFixture
{
  protected:
    ShellFixture()
    {
        Log::set_sink([this](Log::Stream, std::string_view line) { lines.emplace_back(line); });
        ui = add_root(std::make_unique<Control>("Ui"));
        ui->set_anchors_preset(Control::Preset::FULL_RECT);
        ui->set_mouse_filter(Control::MouseFilter::IGNORE);
    }
    ~ShellFixture() override { Log::set_sink({}); }

    // The shell under the HUD's root control, as the game places it, over `screens`.
    Shell* start(std::vector<std::string> screens = {})
    {
        for (const std::string& s : screens)
        {
            root.screens.push(s);
        }
        shell = ui->add_child(std::make_unique<Shell>(root));
        root.shell = shell;
        frames(2);
        return shell;
    }
    // How many log lines hold `part`.
    [[nodiscard]] int logged(std::string_view part) const
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l)
                                              { return l.find(part) != std::string::npos; }));
    }

    RecordingRoot root;
    Control* ui = nullptr;
    Shell* shell = nullptr;
    std::vector<std::string> lines;
};

} // namespace razebrook::test
