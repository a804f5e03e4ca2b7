// The district map: the five districts with their stars or what opens them, a Ledger button and Play.
#pragma once

#include "menu_kit/sheet.h"

#include <array>
#include <cstdint>
#include <string>

namespace razebrook
{

class Label;
class RootPort;
class SaveState;

class MapSheet : public Sheet
{
  public:
    explicit MapSheet(RootPort& game);

    // An open district's stars out of 21, what opens a shut one next in line, else "Sealed".
    [[nodiscard]] static std::string district_value(const SaveState& state, std::int64_t d);
    // Chooses a district and moves the ring to its row.
    void select(int d);

    Signal<int> play_pressed; // the chosen district
    Signal<> ledger_pressed;

    RootPort& game;
    int selected = 0;
    Label* total_label = nullptr;
    std::array<Button*, 5> rows{};
    Button* ledger_button = nullptr;
    Button* play_button = nullptr;

  protected:
    void build_content(VBoxContainer& column) override;
};

} // namespace razebrook
