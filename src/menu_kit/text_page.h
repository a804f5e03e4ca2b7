// One long text in a scrolling tall sheet: What's new, Credits.
#pragma once

#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "menu_kit/sheet.h"

#include <string>

namespace razebrook
{

class TextPage : public Sheet
{
  public:
    TextPage();

    std::string text;
    ScrollContainer* scroll = nullptr; // made at the build
    Label* words_label = nullptr;

  protected:
    void build_content(VBoxContainer& column) override;
};

} // namespace razebrook
