// What a test build shows its testers: notes at the foot of the More page (what to try, what is new, when it
// was built) and the frame counter over the whole game. A test build is a debug build whose stamp has a
// non-empty BUILT_AT; any other build shows neither.
#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class FpsCounter;
class SceneTree;

class BuildNotes
{
  public:
    static constexpr std::array<const char*, 3> HEADINGS = {"Try this:", "Nothing to test this build",
                                                            "New in this build"};
    // The stamp's table of named constants (BUILT_AT, TRY_THIS, CHANGES_SINCE, CHANGES).
    using Constants = nlohmann::ordered_json;
    using StampSource = std::function<Constants()>;

    // The program hands over its build stamp's constants; with none set the stamp is missing.
    static void set_stamp(StampSource source);
    // The stamp's table, or an empty one when there is no stamp or it gives no table.
    [[nodiscard]] static Constants stamp();

    // `constants` and `debug` stand in for the stamp and the engine's debug flag when given.
    [[nodiscard]] static bool is_test_build(const std::optional<Constants>& constants = std::nullopt,
                                            std::optional<bool> debug = std::nullopt);
    // The notes, empty unless a test build.
    [[nodiscard]] static std::vector<std::string>
    lines(const std::optional<Constants>& constants = std::nullopt, std::optional<bool> debug = std::nullopt);
    [[nodiscard]] static bool is_heading(std::string_view line);
    // The one frame counter over `tree` (added under its root at the end of the frame), or nullptr outside
    // a test build or with no tree.
    static FpsCounter* attach(SceneTree* tree, const std::optional<Constants>& constants = std::nullopt,
                              std::optional<bool> debug = std::nullopt);
    // The counter made earlier, while it exists.
    [[nodiscard]] static FpsCounter* counter();
    // Forgets the counter and the stamp: for test programs that make many trees in one process.
    static void reset_class_state();

    // A stamp value as text: texts as they are, numbers and flags as written, null as nothing.
    [[nodiscard]] static std::string text_of(const nlohmann::ordered_json& value);
    // A list of texts: a list's entries as text; a lone value as a list of itself; nothing when missing.
    [[nodiscard]] static std::vector<std::string> texts_of(const Constants& constants, std::string_view name);
};

} // namespace razebrook
