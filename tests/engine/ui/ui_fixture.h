// A headless tree for UI tests: the root viewport on the portrait canvas, a canvas layer, the project's text
// face as the theme font, and helpers that tap, click and press keys through the input pipeline.
#pragma once

#include "engine/draw/font.h"
#include "engine/platform/files.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"
#include "engine/ui/theme.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace razebrook::test
{

inline std::shared_ptr<Font> project_font(const std::string& relative)
{
    return Font::load(std::string(RAZEBROOK_SOURCE_DIR) + "/" + relative);
}

class UiFixture : public ::testing::Test
{
  protected:
    UiFixture()
    {
        Files::set_project_root(RAZEBROOK_SOURCE_DIR);
        tree.root()->set_size({1080, 2340});
        font = project_font("assets/fonts/Barlow/Barlow-Regular.ttf");
        theme = std::make_shared<Theme>();
        theme->set_default_font(font);
        layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Menu", 1));
    }

    // A root control filling the canvas, with the test theme.
    template <typename T> T* add_root(std::unique_ptr<T> control)
    {
        T* c = layer->add_child(std::move(control));
        c->set_theme(theme);
        return c;
    }
    void layout() { Control::layout_tree(*tree.root()); }
    void send(const InputEvent& e)
    {
        tree.root()->push_input(e);
        tree.iterate(0.0);
    }
    // A finger press and release at a canvas point (reaches buttons as emulated mouse presses).
    void tap(glm::vec2 at)
    {
        send(InputEvent::touch(0, at, true));
        send(InputEvent::touch(0, at, false));
    }
    void click(glm::vec2 at)
    {
        send(InputEvent::mouse_button(MouseButton::LEFT, at, true));
        send(InputEvent::mouse_button(MouseButton::LEFT, at, false));
    }
    void key(Key k, KeyMods mods = {})
    {
        send(InputEvent::key_event(k, true, mods));
        send(InputEvent::key_event(k, false, mods));
    }

    SceneTree tree;
    std::shared_ptr<Font> font;
    std::shared_ptr<Theme> theme;
    CanvasLayer* layer = nullptr;
};

} // namespace razebrook::test
