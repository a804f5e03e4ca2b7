// The yard shop: the unlocked crane parts that still have a rung to buy, the chosen one described, its next
// rung bought, the career's challenges and how the next hidden part is found. A tap on a rack of the parts
// yard drawn above the sheet chooses that rack's part.
#pragma once

#include "game/yard_lot.h"
#include "menu_kit/sheet.h"
#include "sim/mechanics/mech_progress.h"

#include <string>

namespace razebrook
{

class Label;
class RootPort;

class YardSheet : public Sheet
{
  public:
    static constexpr std::string_view EMPTY_HINT = "Bring a building down and see what turns up.";
    static constexpr std::string_view EARNED_HINT = "Earned, not bought.";

    explicit YardSheet(RootPort& game);

    // Restocks the racks and rebuilds the salvage, the challenges, the rows, the description and the next
    // find from the career.
    void refresh();
    // How the first hidden part is found, its first letter upper-cased; empty when none is hidden.
    [[nodiscard]] std::string next_route_text() const;
    // Chooses a part and refreshes.
    void select(const std::string& id);
    // Buy's press: back with no part chosen, else the next rung bought and the sheet refreshed.
    void buy_step();

    RootPort& game;
    std::string selected; // the chosen part's id
    // World point to canvas point; when set it stands in for the live camera (tools and tests set it).
    YardLot::Project project;

    Label* salvage_label = nullptr;
    VBoxContainer* rows_box = nullptr;
    Label* hint_label = nullptr;
    Label* next_label = nullptr;
    Label* challenge_label = nullptr;
    Button* buy = nullptr;

  protected:
    void build_content(VBoxContainer& column) override;
    void input_hook(InputEvent& event) override;

  private:
    void describe(const MechProgress::EntryPtr& entry);
    // The projection taps are judged by: `project`, else the viewport's current camera; empty without one.
    [[nodiscard]] YardLot::Project projection() const;
};

} // namespace razebrook
