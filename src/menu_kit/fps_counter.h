// The frame counter of a test build: the engine's frame rate and the rate of the slowest frame of the last
// three seconds, over everything the game draws, green, amber when it dips, red when it is bad.
#pragma once

#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "menu_kit/menu_theme.h"

#include <vector>

namespace razebrook
{

class FpsCounter : public CanvasLayer
{
  public:
    static constexpr int DIP_FPS = 55;
    static constexpr int BAD_FPS = 30;
    static constexpr double WINDOW_S = 3.0; // the slowest frame is looked for over this long
    static constexpr double STEP_S = 0.5;   // the figures change at most this often
    static constexpr glm::vec4 OK_INK{232.0F / 255.0F, 245.0F / 255.0F, 233.0F / 255.0F, 1.0F}; // #e8f5e9
    static constexpr glm::vec4 DIP_INK{1.0F, 201.0F / 255.0F, 77.0F / 255.0F, 1.0F};            // #ffc94d
    static constexpr glm::vec4 BAD_INK{1.0F, 107.0F / 255.0F, 107.0F / 255.0F, 1.0F};           // #ff6b6b
    static constexpr int TEXT_PX = MenuTheme::BODY_PX;
    static constexpr int LAYER = 128; // over every layer of the game and the menus
    static constexpr const char* WAITING_TEXT = "-- fps";

    // Where the box's top-left corner goes, canvas px; read when a counter is made.
    static inline float top_px = 14.0F;
    static inline float left_px = MenuTheme::SIDE_PX;

    FpsCounter();

    // One frame: its time in seconds and the engine's frames per second, rounded. A delta that is not a
    // finite, non-negative number is ignored; a rate of 0 (the engine's figure before its first whole
    // second) leaves the text as it is.
    void tick(double delta, int fps);
    [[nodiscard]] bool dipping() const { return worst() < DIP_FPS; }
    // The colour for the figures shown.
    [[nodiscard]] glm::vec4 ink() const;
    [[nodiscard]] Label* label() const { return _label; }
    [[nodiscard]] PanelContainer* box() const { return _box; }

  protected:
    void process(double dt) override;

  private:
    [[nodiscard]] int worst() const { return std::min(_fps, _low); }

    PanelContainer* _box = nullptr;
    Label* _label = nullptr;
    std::vector<double> _worst; // the longest frame of each finished step, oldest first
    double _bucket_worst = 0.0;
    double _bucket_s = 0.0;
    int _fps = 0;
    int _low = 0;
};

} // namespace razebrook
