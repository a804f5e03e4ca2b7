// The ledger: a tall, scrolling list of every building brought down, opened at the newest.
#pragma once

#include "engine/ui/scroll_container.h"
#include "menu_kit/sheet.h"

namespace razebrook
{

class Label;
class RootPort;

class LedgerSheet : public Sheet
{
  public:
    explicit LedgerSheet(RootPort& game);

    RootPort& game;
    Label* total_label = nullptr;
    VBoxContainer* list = nullptr; // the column of entries
    ScrollContainer* scroll = nullptr;

  protected:
    void build_content(VBoxContainer& column) override;
};

} // namespace razebrook
