// The confirmation's question and its two buttons; each answer goes out once.
#include "menu_kit/confirm_sheet.h"

namespace razebrook
{

ConfirmSheet::ConfirmSheet() { set_name("ConfirmSheet"); }

void ConfirmSheet::build_content(VBoxContainer& column)
{
    auto* asked = column.add_child(look->label(question, MenuTheme::BODY_PX, look->text));
    asked->set_name("Question");
    asked->set_autowrap(true);
    asked->set_h_size_flags(SIZE_FILL);

    Button* yes = column.add_child(look->danger_primary(yes_words));
    yes->set_name("Yes");
    keep(yes->pressed.connect([this] { confirm(); }));
    Button* no = column.add_child(look->small(no_words));
    no->set_name("No");
    keep(no->pressed.connect([this] { back(); }));
}

// A second tap on yes while sliding away would erase twice: each answer goes out once.
void ConfirmSheet::confirm() { answer(confirmed); }

void ConfirmSheet::back() { answer(cancelled); }

} // namespace razebrook
