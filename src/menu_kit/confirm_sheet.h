// One yes-or-no question: a danger-coloured yes over a small no. The More page asks it before erasing.
#pragma once

#include "menu_kit/sheet.h"

#include <string>

namespace razebrook
{

class ConfirmSheet : public Sheet
{
  public:
    ConfirmSheet();

    // The X, the cancel action, the back request and the no button: emits `cancelled`, then closes.
    void back() override;

    std::string question;
    std::string yes_words = "Erase";
    std::string no_words = "Keep";

    Signal<> confirmed;
    Signal<> cancelled;

  protected:
    void build_content(VBoxContainer& column) override;

  private:
    void confirm();
};

} // namespace razebrook
