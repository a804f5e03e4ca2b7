// The root's game-feel and scoring companion: turns the yard's reports into hit-stop, shake, the camera's
// kick, debris and dust, sounds, vibration and the cascade word; at the clear it scores the job, signs it
// off, claims its finds, tallies the challenges (raising the banner), saves and writes the result words.
// It also gives the HUD its support line and rival board.
#pragma once

#include "game/feedback_effects.h"
#include "game/result_words.h"
#include "sim/building.h"
#include "sim/save_state.h"
#include "sim/score_record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{

class Label;
class Main;
class SwingYard;
class Tween;

class MainFeedback
{
  public:
    static constexpr double FULL_HIT_SPEED = 5.4; // m/s of closing speed: a full blow
    static constexpr double BALL_RADIUS_M = 0.31;
    static constexpr double FORCE_MIN = 0.3;
    static constexpr double FORCE_MAX = 1.5;
    static constexpr double GROUND_Y_M = 0.3;
    static constexpr double CREAK_LEAN = 0.05; // lean share above which a broken column creaks
    static constexpr int CASCADE_DUST_STEPS_MAX = 6;
    static constexpr int CASCADE_PIECES_CHAIN_MAX = 8;
    static constexpr int CASCADE_KICK_FROM = 5;
    static constexpr double WORD_HOLD_S = 1.2;
    static constexpr double WORD_FADE_S = 0.4;
    static constexpr glm::vec2 WORD_AT{0.0F, 520.0F};
    static constexpr glm::vec2 WORD_SIZE{1080.0F, 120.0F};
    static constexpr int WORD_OUTLINE_PX = 12;
    static constexpr float WORD_OUTLINE_ALPHA = 0.85F;
    static constexpr double BANNER_HOLD_SHARE = 0.35;
    static constexpr double STING_DB = -6.0;
    static constexpr double STING_PITCH = 1.6;

    // The player's texts of the cascade word, the HUD and the result (printable ASCII and the middle dot).
    static constexpr const char* WORD_FORMAT = "CASCADE x %lld";
    static constexpr const char* ON_THE_CRANE = "ON THE CRANE";
    static constexpr const char* ON_BOTH_HOUSES = "ON BOTH HOUSES NEXT DOOR";
    static constexpr const char* ON_THE_HOUSE_FORMAT = "ON THE HOUSE TO THE %s";
    static constexpr const char* IN_THE_LOT = "IN THE LOT";
    static constexpr const char* OUT_OF_THE_LOT = "OUT OF THE LOT";
    static constexpr const char* NEWS_BURIED = "TAKE THE BACK COLUMNS FIRST AND IT FALLS AWAY FROM YOU";
    static constexpr const char* NEWS_LEANS = "IT LEANS TOWARD THE COLUMNS YOU BREAK";
    static constexpr const char* NEWS_THIRD_STAR_FORMAT = "THE THIRD STAR IS %lld SWINGS OR FEWER";
    static constexpr const char* NEWS_BRACED = "THE BRACE HELD. PAID PART OF THE FEE";
    static constexpr const char* VERDICT_FORMAT = "JOB %lld DOWN";
    static constexpr const char* WANTED_FORMAT = "%s  \xc2\xb7  %lld SWINGS, TARGET %lld";
    static constexpr const char* RIVAL_BEATEN_FORMAT = "BEAT BRANNOCK  \xc2\xb7  +%s";
    static constexpr const char* RIVAL_DELAYED = "BRANNOCK LOST A DAY TO YOUR DEBRIS";
    static constexpr const char* RIVAL_FINISHED_FORMAT = "BRANNOCK FINISHED ON SWING %lld";
    static constexpr const char* SUPPORT_FORMAT = "SUPPORT %d%%, FALLS AT %d%%";
    static constexpr const char* RIVAL_BOARD_FORMAT = "\nRIVAL %s \xc2\xb7 SWING %lld \xc2\xb7 %lld ON THEM";

    // One row of the blow table: what a blow of one kind and outcome gives.
    struct BlowRow
    {
        double hitstop = 0.0;
        double shake = 0.0; // a number, or times the force when `shake_by_force`
        bool shake_by_force = false;
        double reach = 0.0; // along the jib from the ball, m
        bool back = false;  // the burst flies back toward the crane
        int pieces = 0;
        double force = 0.0; // times the blow's force
        glm::dvec4 tint{1.0};
        int dust = 0; // 0: no dust
        double dust_size = 0.0;
        int broke = -1;  // -1 no crack; 0 the light crack; 1 the column crack
        int crunch = -1; // -1 none, else a material of the sound node
        bool creak = false;
        int buzz_ms = 0; // or 14 + 10 x force when `buzz_by_force`
        bool buzz_by_force = false;
    };

    // A row of the other reports' table: no hold; a shake, a sample (none for a null name) and a buzz (none
    // for 0 ms).
    struct Report
    {
        double shake = 0.0;
        const char* sound = nullptr;
        double volume_db = 0.0;
        double pitch = 1.0;
        int buzz_ms = 0;
    };

    explicit MainFeedback(Main& root);
    ~MainFeedback();
    MainFeedback(const MainFeedback&) = delete;
    MainFeedback& operator=(const MainFeedback&) = delete;
    MainFeedback(MainFeedback&&) = delete;
    MainFeedback& operator=(MainFeedback&&) = delete;

    // Tests record every effect; the root's own forward to its view, sound, vibration and camera.
    void set_effects(std::unique_ptr<FeedbackEffects> effects);

    // The impact sound's speed for a closing speed (m/s): 3.2 at 2 m/s and below, 11 at 5.4 m/s and above.
    [[nodiscard]] static double hit_speed(double speed);
    // A blow's force, 0.3 to 1.5, for its closing speed.
    [[nodiscard]] static double blow_force(double speed);
    // The blow table's row for a kind (of SwingYard) and target of the yard's building, broken or not.
    [[nodiscard]] static BlowRow blow_row(int kind, std::int64_t index, bool broke, const Building& building);

    // [SECTION] The yard's reports
    void on_struck(int kind, std::int64_t index, double speed, bool broke);
    void on_knocked(int kind, std::int64_t index, double speed);
    void on_clanged(double speed);
    void on_tracks_changed(bool lifted);
    void on_cascaded(std::int64_t index, std::int64_t chain);
    void on_fell(const FallRecord& f);
    void on_landed(const FallRecord& f);
    void on_cleared();

    // Shows the cascade word for a chain.
    void say_cascade(std::int64_t chain);
    // Raises the challenge banner for challenges just completed and lengthens the closing beat.
    void _announce_challenges(const std::vector<SaveState::Row>& done);
    // The result card's words for the played job's score.
    [[nodiscard]] ResultWords result_words(std::int64_t played, const ScoreRecord& score) const;

    // [SECTION] Texts of the HUD and the result
    // "SUPPORT %d%%, FALLS AT %d%%".
    [[nodiscard]] static std::string support_words(const SwingYard& yard);
    // The same for a support share and the share at which the building falls.
    [[nodiscard]] static std::string support_text(double share, double holds_at);
    // Empty, or a line break and the rival's board when a rival firm works next door.
    [[nodiscard]] static std::string rival_board(const SwingYard& yard);
    // The rival's line of a score for the result; empty when there is none.
    [[nodiscard]] static std::string rival_words(const ScoreRecord& score);
    // Where the building came down, for the "wanted" line.
    [[nodiscard]] static std::string where_words(const ScoreRecord& score);

    [[nodiscard]] Label* word() const { return _word; }

  private:
    void raise(double hitstop, double shake);
    void report(const Report& r);
    [[nodiscard]] bool low_tier() const;

    Main& m;
    std::unique_ptr<FeedbackEffects> _effects;
    Label* _word = nullptr;
    std::shared_ptr<Tween> _word_tween;
};

} // namespace razebrook
