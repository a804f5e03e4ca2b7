// The menu screen checker, a developer tool: judges a menu screen laid out on the 1080 x 2340 portrait canvas
// against the kit's eleven numbered menu rules and answers one line of text per failure, and scans the
// project's own sources for scrolling lists made without drag scroll. The game never calls it.
#pragma once

#include "engine/tree/rect2.h"
#include "menu_kit/sheet.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace razebrook
{

class SceneTree;

class MenuCheck
{
  public:
    using Lines = std::vector<std::string>;
    // Further animations judged by `motion`: a name and its duration in seconds, in order.
    using Durations = std::vector<std::pair<std::string, double>>;

    // All in canvas pixels.
    static constexpr glm::vec2 CANVAS{1080.0F, 2340.0F};
    static constexpr float CONTROL_PX = 135.0F; // least width and height of a control (48 dp)
    static constexpr float APART_PX = 22.5F;    // least gap between two controls (8 dp)
    // Clear of the camera cutout and the gesture strips: x 84 to 996, y 104 to 2250.
    static constexpr Rect2 SAFE{{84.0F, 104.0F}, {912.0F, 2146.0F}};
    static constexpr float BODY_PX = 45.0F;    // least body text (16 sp)
    static constexpr float CAPTION_PX = 39.0F; // least small text (14 sp)
    static constexpr float LARGE_PX = 67.0F;   // from this size text is large for contrast
    static constexpr std::array<const char*, 5> PRIMARY_SCREENS = {"start", "results", "pause", "shop",
                                                                   "map"};
    static constexpr std::array<const char*, 3> LAYERS = Sheet::LAYERS;
    // Version text, letters in any case: "v1.4" or "1.4.2" standing as a whole word.
    static constexpr const char* VERSION = R"(\b(?:v\d+(?:\.\d+)+|\d+\.\d+\.\d+)\b)";
    static constexpr const char* DRAG_FIX =
        "add DragScroll.attach(scroll) (#include \"menu_kit/drag_scroll.h\"), or "
        "scroll->set_meta(\"no_drag_scroll\", std::string(\"why\")) for a list with a slider";
    // Folders the project scan never enters, by their path from the scan's root.
    static constexpr std::array<const char*, 6> NOT_LISTS = {"addons", "android", "build",
                                                             "test",   "tests",   "src/menu_kit"};
    static constexpr const char* PROJECT_ROOT = "project://";

    // Scales the root window's canvas to the portrait canvas (aspect kept). Call before building screens.
    static void phone_canvas(SceneTree& tree);
    // The failures of the screen shown under `root` (the tree's root window), empty when it passes. An empty
    // `screen` lets the sheet on top name itself, else the screen is "play". The first call of the process
    // that gets past the canvas test also appends the project scan's lines.
    [[nodiscard]] static Lines check(Node& root, const std::string& screen = "");
    // The sheet's slides and the caller's own animations against the 200 to 400 ms rule.
    [[nodiscard]] static Lines motion(const Durations& own = {});
    // At most one failure: a named main flow took too many taps, skips or milliseconds (-1: not timed).
    [[nodiscard]] static Lines flow(const std::string& name, int taps, int skips = 0, double ms = -1.0);
    // The project scan: every source file under `dir` that makes more scrolling lists than it gives drag
    // scroll or a stated reason to go without. `dir` is a "project://" path or a host folder.
    [[nodiscard]] static Lines lists(const std::string& dir = PROJECT_ROOT);

    // Whether a `check` of this process has run the project scan.
    [[nodiscard]] static bool lists_read() { return _lists_read; }
    // Where `check` runs its scan (the project's root unless a test points it at a folder of its own).
    static inline std::string scan_root = PROJECT_ROOT;
    // Forgets that the scan ran and points it back at the project's root: for test programs.
    static void reset_class_state();

    // A source file's text with its // and /* */ comments removed (line breaks kept), string, character
    // and raw-string literals left whole.
    [[nodiscard]] static std::string code(std::string_view text);

  private:
    static inline bool _lists_read = false;
};

} // namespace razebrook
