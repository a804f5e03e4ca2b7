// A game root in a fresh tree on a fresh user folder, with the frames, taps and bot play the run-flow, thumb
// and camera tests step it by.
#pragma once

#include "dev/yard_bot.h"
#include "engine/input/input_event.h"
#include "engine/platform/files.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/tree/scene_tree.h"
#include "game/career_file.h"
#include "game/main.h"
#include "game/shell.h"
#include "menu_kit/sheet.h"
#include "save_slots/save_slots.h"
#include "temp_user_folder.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook::test
{

inline constexpr double TICK = 1.0 / 60.0;

class RunRoot : public ::testing::Test
{
  protected:
    explicit RunRoot(std::string_view kind = "main_run_tests") : folder(kind)
    {
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
        Sheet::reset_class_state();
    }
    ~RunRoot() override
    {
        tree.reset();
        SaveSlots::reset_class_state();
        CareerFile::reset_class_state();
    }

    // A root readied in a fresh tree; `before` runs on it before it enters the tree.
    Main* start(std::vector<std::string> args = {}, const std::function<void(Main&)>& before = {})
    {
        tree = std::make_unique<SceneTree>();
        auto made = std::make_unique<Main>(std::move(args));
        if (before)
        {
            before(*made);
        }
        root = tree->root()->add_child(std::move(made));
        return root;
    }

    // A player's root on the start screen of a career that has seen the intro.
    Main* start_on_title()
    {
        start();
        root->state.intro_seen = true;
        return root;
    }

    void frames(int n, double dt = TICK)
    {
        for (int i = 0; i < n; ++i)
        {
            tree->iterate(dt);
        }
    }

    // Frames until `done` holds; false when it has not after `most`.
    bool frames_until(const std::function<bool()>& done, int most)
    {
        for (int i = 0; i < most; ++i)
        {
            if (done())
            {
                return true;
            }
            tree->iterate(TICK);
        }
        return done();
    }

    // A pointer event as the device sends it, in the window's pixels, dispatched now.
    void send(const InputEvent& event) { tree->root()->dispatch(event); }
    void touch(glm::vec2 at, bool pressed, int index = 0) { send(InputEvent::touch(index, at, pressed)); }
    void drag(glm::vec2 at, glm::vec2 by, int index = 0) { send(InputEvent::drag(index, at, by)); }
    void tap(glm::vec2 at)
    {
        touch(at, true);
        touch(at, false);
    }
    // A canvas point in the window's pixels.
    [[nodiscard]] glm::vec2 window(glm::dvec2 canvas) const
    {
        return tree->root()->from_canvas(glm::vec2(canvas));
    }

    // Breaks every standing column outright.
    void strike_columns() { strike_columns_of(*root); }
    static void strike_columns_of(Main& game)
    {
        for (std::size_t i = 0; i < game.yard->targets.size(); ++i)
        {
            const auto& t = game.yard->targets[i];
            if (t->kind == SwingYard::COLUMN && !t->down && !game.yard->building->fallen)
            {
                game.yard->strike(static_cast<int>(i));
            }
        }
    }

    [[nodiscard]] glm::dvec3 lens_eye() const { return glm::dvec3(root->camera()->transform().origin); }

    [[nodiscard]] int count_of(std::string_view part) const
    {
        int n = 0;
        for (const std::string& line : folder.lines)
        {
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    TempUserFolder folder;
    std::unique_ptr<SceneTree> tree;
    Main* root = nullptr;
};

} // namespace razebrook::test
