// What the menu screen checker's tests share: the kit's headless tree with a look on the test font, helpers
// that place a control at a canvas rectangle, and the checker pointed at an empty folder, so the project scan
// that the first check of a process appends finds nothing and no test's answer hangs on test order.
#pragma once

#include "kit_fixture.h"
#include "menu_kit/menu_check.h"

#include <memory>
#include <string>

namespace razebrook::test
{

class CheckFixture : public KitFixture
{
  protected:
    CheckFixture()
    {
        MenuCheck::reset_class_state();
        MenuCheck::scan_root = user.string();
        look->text_font = font;
        look->display_font = font;
    }
    ~CheckFixture() override { MenuCheck::reset_class_state(); }

    // Adds `control` under `parent`, named, at a rectangle of the canvas (its parent fills the canvas).
    template <typename T> T* put(Node& parent, std::unique_ptr<T> control, const std::string& name, Rect2 at)
    {
        T* c = parent.add_child(std::move(control));
        c->set_name(name);
        c->set_rect(at);
        return c;
    }
    // A control filling the canvas under the menu layer, in the test theme.
    Control* screen_root(const std::string& name)
    {
        Control* root = add_root(std::make_unique<Control>(name));
        root->set_anchors_preset(Control::Preset::FULL_RECT);
        root->set_mouse_filter(Control::MouseFilter::IGNORE);
        return root;
    }
    MenuCheck::Lines check(const std::string& screen = "")
    {
        layout();
        return MenuCheck::check(*tree.root(), screen);
    }

    std::shared_ptr<MenuTheme> look = std::make_shared<MenuTheme>();
};

} // namespace razebrook::test
