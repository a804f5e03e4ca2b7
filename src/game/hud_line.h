// The HUD line's words: the job, the swings against the job's mark, and a line under it that says what
// matters now (the support left, the job's brief before the first swing, the lean on the job that first
// explains it, or "DOWN"), then the rival's board. Also the found toast's place under the HUD line.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace razebrook
{

class Label;
class SwingYard;

class HudLine
{
  public:
    HudLine() = delete;

    static constexpr std::int64_t FIRST_LEAN_JOB = 3; // the job on which the HUD first explains a lean
    static constexpr double LEAN_SAID_AT = 0.05;      // lean share above which that job says so
    static constexpr std::string_view LEAN_WORDS = "IT LEANS TOWARD THE COLUMNS YOU BREAK";
    static constexpr std::string_view DOWN = "DOWN";
    static constexpr const char* FORMAT = "JOB %lld    SWINGS %lld, TARGET %lld\n%s%s";
    static constexpr double TOAST_SECONDS = 4.0;
    static constexpr double FADE_IN_S = 0.3;       // the play controls' fade in
    static constexpr float TOAST_WRAP_PX = 988.0F; // the canvas less twice the HUD's left inset
    static constexpr float TOAST_GAP_PX = 16.0F;   // between the HUD line's last line and the toast

    // The line under the first.
    [[nodiscard]] static std::string under_line(const SwingYard& yard);
    // The whole HUD text for the yard as it stands.
    [[nodiscard]] static std::string text(const SwingYard& yard);
    // The HUD text from its parts.
    [[nodiscard]] static std::string compose(std::int64_t job, std::int64_t swings, std::int64_t mark,
                                             std::string_view under, std::string_view board);
    // The bottom of a label's text, in its parent's coordinates, wrapped at `width` px.
    [[nodiscard]] static float text_bottom(const Label& label, float width);
    // Where the found toast sits: at the HUD's left inset, at its own place or below the HUD's text.
    [[nodiscard]] static glm::vec2 toast_place(glm::vec2 own_place, float hud_bottom);
};

} // namespace razebrook
