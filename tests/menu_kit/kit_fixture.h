// What the kit's sheet tests share: a headless tree on a fixed step with a stepped clock, the heads-up
// layers the kit hides, a fresh user folder per test, and helpers that find, measure and tap controls.
#pragma once

#include "engine/platform/files.h"
#include "engine/platform/os.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/ui_fixture.h"
#include "menu_kit/menu_settings.h"
#include "menu_kit/sheet.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace razebrook::test
{

// A fresh user folder for one test, with the menu settings file at its default place in it; gone after.
struct TempUserDir
{
    TempUserDir()
    {
        path = std::filesystem::path(RAZEBROOK_BUILD_DIR) / "test_menu_kit" /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        EXPECT_TRUE(Files::set_user_dir(path));
        MenuSettings::path = MenuSettings::DEFAULT_PATH;
    }
    ~TempUserDir()
    {
        MenuSettings::path = MenuSettings::DEFAULT_PATH;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempUserDir(const TempUserDir&) = delete;
    TempUserDir& operator=(const TempUserDir&) = delete;

    std::filesystem::path path;
};

class KitFixture : public UiFixture
{
  protected:
    KitFixture()
    {
        Sheet::reset_class_state();
        tree.set_fixed_step(true);
        hud = add_root(std::make_unique<ColorRect>("Hud"));
        hud->add_to_group("menu_hud");
        clock.step_msec(1000);
    }
    ~KitFixture() override { Sheet::reset_class_state(); }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            tree.iterate(0.0);
        }
    }
    // Opens `sheet` on the menu layer and returns it, typed.
    template <typename T> T* open(std::unique_ptr<T> sheet)
    {
        return static_cast<T*>(Sheet::open(std::move(sheet), *layer));
    }
    // The first node named `name` under `from` (depth first), typed, or nullptr.
    template <typename T> static T* find(Node& from, const std::string& name)
    {
        T* found = nullptr;
        from.walk(
            [&](Node& n)
            {
                if (n.name() == name)
                {
                    found = dynamic_cast<T*>(&n);
                }
                return found == nullptr;
            });
        return found;
    }
    // Every button under `from`, in tree order.
    static std::vector<Button*> buttons(Node& from)
    {
        std::vector<Button*> all;
        from.walk(
            [&](Node& n)
            {
                if (auto* b = dynamic_cast<Button*>(&n))
                {
                    all.push_back(b);
                }
                return true;
            });
        return all;
    }
    glm::vec2 centre_of(const Control& c)
    {
        layout();
        return c.global_rect().position + c.size() * 0.5F;
    }
    void tap_on(const Control& c) { tap(centre_of(c)); }
    int visible_sheets()
    {
        int n = 0;
        for (Node* s : tree.nodes_in_group("menu_sheet"))
        {
            n += static_cast<CanvasItem*>(s)->is_visible_in_tree() ? 1 : 0;
        }
        return n;
    }
    [[nodiscard]] bool layers_shown() const { return hud->is_visible(); }

    StandInClock clock{0};
    ColorRect* hud = nullptr;
    TempUserDir temp;
    const std::filesystem::path& user = temp.path;
};

} // namespace razebrook::test
