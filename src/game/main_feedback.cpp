// Game feel and scoring at the clear: the blow, cascade and other-report tables, the cascade word, the
// clear's order, the challenge banner, and the result and HUD words.
#include "game/main_feedback.h"

#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/label.h"
#include "game/audio.h"
#include "game/challenge_banner.h"
#include "game/main.h"
#include "game/menu_look.h"
#include "game/ui_theme.h"
#include "game/yard_view.h"
#include "sim/challenges.h"
#include "sim/job.h"
#include "sim/swing_yard.h"
#include "sim/tuning.h"
#include "sim/tuning_jobs.h"
#include "sim/util.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace razebrook
{

namespace
{

// The root's own effects: its yard view, its sound node (when it has one), its vibration and its camera.
class RootEffects final : public FeedbackEffects
{
  public:
    explicit RootEffects(Main& root) : _m(root) {}

    // The view is asked for on every call instead of being kept, so a root whose view appears
    // later or goes away is followed. With no view the effect is dropped silently; the dust calls
    // below work the same way.
    void burst(glm::dvec3 at, glm::dvec3 toward, int n, double force, glm::dvec4 colour) override
    {
        if (YardView* v = _m.view())
        {
            v->burst(at, toward, n, force, colour);
        }
    }
    void dust(glm::dvec3 at, int n, double size) override
    {
        if (YardView* v = _m.view())
        {
            v->dust(at, n, size);
        }
    }
    void dust_cloud(const FallRecord& fall) override
    {
        if (YardView* v = _m.view())
        {
            v->dust_cloud(fall);
        }
    }
    // The sound calls follow the same rule with the sound node: a root without one stays silent,
    // and the caller need not check first.
    void hit(double speed) override
    {
        if (GameAudio* a = _m.audio())
        {
            a->hit(speed);
        }
    }
    void broke(bool is_column) override
    {
        if (GameAudio* a = _m.audio())
        {
            a->broke(is_column);
        }
    }
    void crunch(double speed, int material) override
    {
        if (GameAudio* a = _m.audio())
        {
            a->crunch(speed, material);
        }
    }
    void creak(std::int64_t index) override
    {
        if (GameAudio* a = _m.audio())
        {
            a->creak(index);
        }
    }
    void play(std::string_view name, double volume_db, double pitch) override
    {
        if (GameAudio* a = _m.audio())
        {
            a->play(name, volume_db, pitch);
        }
    }
    void fell() override
    {
        if (GameAudio* a = _m.audio())
        {
            a->fell();
        }
    }
    void slab_landed() override
    {
        if (GameAudio* a = _m.audio())
        {
            a->slab_landed();
        }
    }
    void escaped() override
    {
        if (GameAudio* a = _m.audio())
        {
            a->escaped();
        }
    }
    void buzz(int ms) override { _m.buzz(ms); }
    void kick(glm::dvec3 at) override { _m._push_toward(at); }

  private:
    Main& _m;
};

// Up in world space. The yard's plan has its own x and y, and plan y becomes world -z wherever a
// point or direction is turned into world space below.
constexpr glm::dvec3 UP{0.0, 1.0, 0.0};

std::string upper(std::string_view text) { return MenuLook::Caps::upper(text); }

} // namespace

// The default effects keep a reference to the root, so the root must outlive this object.
MainFeedback::MainFeedback(Main& root) : m(root), _effects(std::make_unique<RootEffects>(root)) {}

// The word's fade is made by the scene tree and would not stop by itself with this object, so it
// is killed here.
MainFeedback::~MainFeedback()
{
    if (_word_tween)
    {
        _word_tween->kill();
    }
}

// Passing null puts the root's own effects back, so _effects always points at something and the
// reports below call it without a test.
void MainFeedback::set_effects(std::unique_ptr<FeedbackEffects> effects)
{
    _effects = effects ? std::move(effects) : std::make_unique<RootEffects>(m);
}

// [SECTION] Tables

double MainFeedback::hit_speed(double speed)
{
    // Maps the span from a knock to a full blow linearly onto the span the sound expects. A speed
    // halfway between the two gives the midpoint of HIT_MIN_SPEED and HIT_FULL_SPEED, and a speed
    // outside the span gives the nearer end.
    const double t = std::clamp(
        (speed - HaulPendulum::KNOCK_SPEED) / (FULL_HIT_SPEED - HaulPendulum::KNOCK_SPEED), 0.0, 1.0);
    return Tuning::HIT_MIN_SPEED + t * (Tuning::HIT_FULL_SPEED - Tuning::HIT_MIN_SPEED);
}

double MainFeedback::blow_force(double speed)
{
    const double force = speed / FULL_HIT_SPEED;
    // Finiteness is tested before the clamp, because a NaN passes through std::clamp unchanged and
    // would reach the shake, burst and buzz. An infinite speed also gets the least force, not the
    // greatest.
    return std::isfinite(force) ? std::clamp(force, FORCE_MIN, FORCE_MAX) : FORCE_MIN;
}

namespace
{

// The blow table: one row for a blow that breaks nothing and one for each kind of thing a blow breaks.
enum Blow : std::size_t
{
    // These values index BLOW_TABLE directly, so a case added or moved here needs its row added or
    // moved to the same place there.
    CHIPPED,
    COLUMN_BROKEN,
    HARD_PART,
    HARD_WINDOW,
    SOFT_WINDOW,
    SOFT_PART,
    GLASS_BAY,
    BLOCK_BAY,
    // Not a case: the count of those above, which sizes the table.
    BLOW_CASES,
};

using Row = MainFeedback::BlowRow;
constexpr int GLASS = GameAudio::MATERIAL_GLASS;
constexpr int BLOCK = GameAudio::MATERIAL_BLOCK;
constexpr int CONCRETE = GameAudio::MATERIAL_CONCRETE;
constexpr glm::dvec4 CHIPS = YardDebris::CONCRETE;
constexpr glm::dvec4 SHARDS = YardDebris::SHARDS;
constexpr glm::dvec4 BLOCKS = YardDebris::BLOCKWORK;
constexpr double R = MainFeedback::BALL_RADIUS_M;

// clang-format off
constexpr std::array<Row, BLOW_CASES> BLOW_TABLE = {{
    // stop  shake  by force reach back   n   force tint    dust size  crack crunch    creak  buzz by force
    {0.04,  0.25,  true,    R,    true,  5,  2.0,  CHIPS,  0,   0.0,  -1,   -1,       false, 0,   true},
    {0.09,  0.75,  false,   0.3,  false, 26, 2.6,  CHIPS,  10,  0.9,  1,    CONCRETE, true,  60,  false},
    {0.09,  0.75,  false,   0.4,  false, 26, 3.0,  CHIPS,  6,   0.8,  1,    CONCRETE, false, 60,  false},
    {0.09,  0.75,  false,   0.4,  false, 26, 3.0,  SHARDS, 6,   0.8,  1,    GLASS,    false, 60,  false},
    {0.06,  0.4,   false,   0.4,  false, 20, 3.0,  SHARDS, 6,   0.8,  0,    GLASS,    false, 35,  false},
    {0.06,  0.4,   false,   0.4,  false, 34, 3.0,  BLOCKS, 6,   0.8,  0,    BLOCK,    false, 35,  false},
    {0.06,  0.4,   false,   0.4,  false, 20, 3.0,  SHARDS, 6,   0.8,  0,    GLASS,    false, 35,  false},
    {0.06,  0.4,   false,   0.4,  false, 34, 3.0,  BLOCKS, 6,   0.8,  0,    BLOCK,    false, 35,  false},
}};
// clang-format on

bool holds(std::int64_t index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Sorts a blow into its table row. A blow that broke nothing is settled first, so its index is
// never looked up; any kind other than a column or a part is read as an infill bay. An index
// outside the building is logged and given a fallback row, so the blow still shows and sounds.
Blow blow_case(int kind, std::int64_t index, bool broke, const Building& building)
{
    if (!broke)
    {
        return CHIPPED;
    }
    if (kind == SwingYard::COLUMN)
    {
        return COLUMN_BROKEN;
    }
    if (kind == SwingYard::PART)
    {
        if (!holds(index, building.parts.size()))
        {
            Log::error(format_text("MainFeedback: part %lld is not in the building, so its blow looks like a "
                                   "hard part's.",
                                   static_cast<long long>(index)));
            return HARD_PART;
        }
        const PartRecord& part = building.parts[static_cast<std::size_t>(index)];
        const bool window = part.kind == BuildingParts::WINDOW;
        // A hidden part counts as hard even when it is marked soft, so it gets the longer hold and
        // the stronger shake.
        if (part.hidden || !part.soft)
        {
            return window ? HARD_WINDOW : HARD_PART;
        }
        return window ? SOFT_WINDOW : SOFT_PART;
    }
    if (!holds(index, building.infill.size()))
    {
        Log::error(format_text("MainFeedback: bay %lld is not in the building, so its blow looks like "
                               "blockwork's.",
                               static_cast<long long>(index)));
        return BLOCK_BAY;
    }
    return building.infill[static_cast<std::size_t>(index)].kind == Tuning::INFILL_GLASS ? GLASS_BAY
                                                                                         : BLOCK_BAY;
}

} // namespace

// A pure lookup with no use of the root. The row comes back as a copy, so a caller cannot alter
// the table through it.
MainFeedback::BlowRow MainFeedback::blow_row(int kind, std::int64_t index, bool broke,
                                             const Building& building)
{
    return BLOW_TABLE[blow_case(kind, index, broke, building)];
}

void MainFeedback::raise(double hitstop, double shake)
{
    // Effects never add up: each only lifts the hold and the shake to its own size.
    m._hitstop = std::max(m._hitstop, hitstop);
    m._shake = std::max(m._shake, shake);
}

// Any other tier name, a misspelt one included, gets the full effects.
bool MainFeedback::low_tier() const { return m.visuals_tier == "low"; }

// [SECTION] The yard's reports

void MainFeedback::on_struck(int kind, std::int64_t index, double speed, bool broke)
{
    // The force drives shake, burst and buzz, while the impact sound gets its own mapping of the
    // same speed and the crunch gets the raw speed.
    const double force = blow_force(speed);
    _effects->hit(hit_speed(speed));
    // A yard with a building is a precondition of this report; neither pointer is tested.
    const SwingYard& yard = *m.yard;
    const glm::dvec3 at = YardView::ball_world(yard);
    const Vec2 jib = yard.jib_dir();
    // The jib's plan direction laid flat in world space: a jib along plan (0, 1) gives (0, 0, -1).
    const glm::dvec3 along(jib.x, 0.0, -jib.y);
    if (broke)
    {
        _effects->kick(at);
    }
    const BlowRow row = blow_row(kind, index, broke, *yard.building);
    // Only a blow that breaks nothing scales its shake, to 0.25 times the force. Each break shakes
    // by its row's fixed figure, however fast the ball came.
    raise(row.hitstop, row.shake_by_force ? row.shake * force : row.shake);
    // Chips start a ball's radius ahead, at the struck face, and fly back toward where the ball
    // came from. Pieces of a broken thing carry on in the jib's direction.
    _effects->burst(at + along * row.reach, row.back ? -along : along, row.pieces, row.force * force,
                    row.tint);
    if (row.dust > 0)
    {
        // The dust rises from the ground under the blow, so the ball's height is replaced by the
        // ground's.
        _effects->dust(glm::dvec3(at.x, GROUND_Y_M, at.z) + along * row.reach, row.dust, row.dust_size);
    }
    // -1 means no crack at all. A 1 asks for the column's crack, which the hard part and hard
    // window rows use too; a 0 asks for the other one.
    if (row.broke >= 0)
    {
        _effects->broke(row.broke == 1);
    }
    if (row.crunch >= 0)
    {
        _effects->crunch(speed, row.crunch);
    }
    // Only the broken column's row asks for a creak, and it is heard only while the building still
    // stands and already leans past CREAK_LEAN.
    if (row.creak && !yard.building->fallen && yard.building->lean_share() > CREAK_LEAN)
    {
        _effects->creak(index);
    }
    // Scaled buzzes are 14 ms plus 10 ms per unit of force, cut to whole milliseconds, so a force
    // of 1 gives 24 ms.
    _effects->buzz(row.buzz_by_force ? static_cast<int>(14.0 + 10.0 * force) : row.buzz_ms);
}

namespace
{

// The other reports' table.
using Report = MainFeedback::Report;

// clang-format off
constexpr Report KNOCKED        {0.08, "impact_soft", -9.0,  1.1,  10};
// The columns are shake, sound name, volume in dB, pitch and buzz in ms.
constexpr Report CLANGED        {0.3,  "impact_hard", -8.0,  0.55, 25};
constexpr Report TRACKS_SETTLED {0.18, "slab_land",   -14.0, 1.4,  0};
// A null sound name plays nothing from the table, so the handler makes the sound itself through a
// call of its own.
constexpr Report TRACKS_LIFTED  {0.0,  nullptr,       0.0,   1.0,  40}; // and the creak
constexpr Report FELL           {1.2,  nullptr,       0.0,   1.0,  180}; // and the sound node's fall
constexpr Report LANDED         {0.7,  nullptr,       0.0,   1.0,  90}; // and its slab
// clang-format on

} // namespace

void MainFeedback::report(const Report& r)
{
    // The hitstop of 0 leaves a hold that a blow has already set untouched, since raise never
    // lowers it.
    raise(0.0, r.shake);
    if (r.sound != nullptr)
    {
        _effects->play(r.sound, r.volume_db, r.pitch);
    }
    if (r.buzz_ms > 0)
    {
        _effects->buzz(r.buzz_ms);
    }
}

// A knock looks the same whatever was touched and however fast: two pieces straight up from the
// ball.
void MainFeedback::on_knocked(int /*kind*/, std::int64_t /*index*/, double /*speed*/)
{
    _effects->burst(YardView::ball_world(*m.yard), UP, 2, 0.8, YardDebris::CONCRETE);
    report(KNOCKED);
}

void MainFeedback::on_clanged(double /*speed*/) { report(CLANGED); }

void MainFeedback::on_tracks_changed(bool lifted)
{
    // The creak belongs to no column here, so it is given index 0. Tracks coming down make no
    // creak, only their table sound.
    if (lifted)
    {
        _effects->creak(0);
    }
    report(lifted ? TRACKS_LIFTED : TRACKS_SETTLED);
}

void MainFeedback::on_cascaded(std::int64_t index, std::int64_t chain)
{
    // Shorter chains show nothing at all, not even the word.
    if (chain < Tuning::CASCADE_FROM)
    {
        return;
    }
    // Counts from 0 at the first chain that shows, so the growing figures below start from their
    // base values.
    const std::int64_t step = chain - Tuning::CASCADE_FROM;
    const bool low = low_tier();
    const Building& b = *m.yard->building;
    glm::dvec3 point(0.0);
    if (index >= 0 && static_cast<std::size_t>(index) < b.parts.size())
    {
        const PartRecord& part = b.parts[static_cast<std::size_t>(index)];
        // Halfway up the part, with plan y turned into world -z. An unknown part leaves the point
        // at the origin, and the rest of the effects still run.
        point = glm::dvec3(part.x, (part.z0 + part.z1) / 2.0, -part.y);
    }
    else
    {
        Log::error(
            format_text("MainFeedback: cascaded part %lld is not in the building, so its dust rises at "
                        "the yard's origin.",
                        static_cast<long long>(index)));
    }
    const auto s = static_cast<double>(step);
    // Both grow with each step and stop at step 5: the hold goes from 0.08 to 0.18 and the shake
    // from 0.6 to 1.1.
    raise(std::min(0.18, 0.08 + 0.02 * s), std::min(1.1, 0.6 + 0.1 * s));
    // The chain is capped before the cast, which bounds the piece count and keeps the value within
    // an int. The low tier halves the dust and skips the burst altogether.
    const int n = 4 + 2 * static_cast<int>(std::min<std::int64_t>(chain, CASCADE_PIECES_CHAIN_MAX));
    _effects->dust(point, low ? n / 2 : n,
                   1.0 + 0.1 * static_cast<double>(std::min<std::int64_t>(step, CASCADE_DUST_STEPS_MAX)));
    if (!low)
    {
        _effects->burst(point, UP, n, 2.0, YardDebris::CONCRETE);
    }
    _effects->broke(true);
    // The buzz starts at 70 ms and reaches its limit of 160 ms at step 6.
    _effects->buzz(static_cast<int>(std::min(160.0, 70.0 + 15.0 * s)));
    if (chain >= CASCADE_KICK_FROM)
    {
        _effects->kick(point);
    }
    say_cascade(chain);
}

void MainFeedback::say_cascade(std::int64_t chain)
{
    // The label is built on the first cascade and reused after that. Without a UI root there is no
    // word, and the next cascade tries again.
    if (_word == nullptr)
    {
        if (m._ui == nullptr)
        {
            return;
        }
        auto word = UiTheme::label(UiTheme::text_semi(), 64, UiTheme::AMBER, 0);
        word->set_name("CascadeWord");
        word->add_to_group("menu_toast");
        word->set_position(WORD_AT);
        word->set_size(WORD_SIZE);
        word->set_horizontal_alignment(Label::HAlign::CENTER);
        word->set_outline(WORD_OUTLINE_PX, glm::vec4(0.0F, 0.0F, 0.0F, WORD_OUTLINE_ALPHA));
        // The word lies over the yard, so it must not take touches meant for what is beneath it.
        word->set_mouse_filter(Control::MouseFilter::IGNORE);
        // The UI root takes ownership; _word is only a borrowed pointer and is good for as long as
        // that child lives.
        _word = m._ui->add_child(std::move(word));
    }
    _word->set_text(format_text(WORD_FORMAT, static_cast<long long>(chain)));
    // A chain of 3 is set at 82 and a chain of 5 at 94; from 6 on the size stays at 96.
    _word->set_font_size(static_cast<int>(std::min<std::int64_t>(96, 64 + 6 * chain)));
    // An earlier fade may have left the label transparent and hidden, so both are undone before it
    // is used again.
    _word->set_modulate(glm::vec4(1.0F));
    _word->show();
    // The previous fade has to go first, or it would keep dimming the new word and then hide it
    // early.
    if (_word_tween)
    {
        _word_tween->kill();
        _word_tween.reset();
    }
    // Without a scene tree nothing fades the word, and it stays up at full strength.
    if (SceneTree* tree = m.tree())
    {
        // The callbacks capture the label through this local, not this object, so they never read
        // _word later.
        Label* word = _word;
        _word_tween = tree->create_tween(word);
        _word_tween->tween_interval(WORD_HOLD_S);
        _word_tween->tween_value(1.0, 0.0, WORD_FADE_S, Tween::Ease::LINEAR,
                                 [word](double a)
                                 { word->set_modulate(glm::vec4(1.0F, 1.0F, 1.0F, static_cast<float>(a))); });
        _word_tween->tween_callback([word] { word->hide(); });
    }
}

void MainFeedback::on_fell(const FallRecord& f)
{
    // The player's hold on the ball ends with the fall, and the orbit starts from 0; on_cleared
    // sets it to -1 when the yard is done.
    m._release_thumb();
    m._orbit = 0.0;
    m._orbit_side = f.dir.x < -0.5 ? 1.0 : -1.0; // a topple toward -x is watched from the right
    m._home = false;
    _effects->fell();
    report(FELL);
}

void MainFeedback::on_landed(const FallRecord& f)
{
    _effects->dust_cloud(f);
    _effects->slab_landed();
    report(LANDED);
}

// The order matters throughout: the score needs the finished building, the tally needs the
// sign-off, and the result words need both the claims and the updated challenge counts. The shell
// is synced last, once all of it is in place.
void MainFeedback::on_cleared()
{
    m._run_ended = true;
    m._release_thumb();
    _effects->escaped();
    m._interlude = Main::INTERLUDE_SECONDS;
    m._orbit = -1.0;
    m._home = false;
    // Kept before the sign-off, because m.state.job is read afterwards for the job to come while
    // the result must name the one just played.
    const std::int64_t played = m.yard->job;
    m._score =
        Job::score(played, *m.yard->building, m.yard->swing ? m.yard->swing->swings : 0, m.state.loadout());
    // Signed off first, so the challenges that count three-star jobs see this job's stars.
    (void)m.state.sign_off(played, m._score);
    // Events go in ahead of finished challenges, and result_words shows only the first claim, so
    // an event's text wins over a challenge's.
    m._claimed = m.state.claim_events(m._score.events);
    const std::vector<SaveState::Row> done = m.state.tally_challenges(m._score);
    m._claimed.insert(m._claimed.end(), done.begin(), done.end());
    // This lengthens the interlude set above, so it must run after that assignment or the extra
    // time would be overwritten.
    _announce_challenges(done);
    m._job = m.state.job;
    // Harnessed and tool-driven runs go through the same clear but leave the player's save
    // unwritten.
    if (!m.harnessed() && !m._driven_by_a_tool())
    {
        (void)m._save();
    }
    m._result = result_words(played, m._score);
    m._sync_shell();
}

// With no finished challenge, or no UI to show it in, the interlude keeps its plain length and no
// sting plays.
void MainFeedback::_announce_challenges(const std::vector<SaveState::Row>& done)
{
    if (done.empty() || m._ui == nullptr)
    {
        return;
    }
    // An earlier banner is reused by name. The cast gives null both when nothing is found and when
    // the node is of another type, and then a new one is built.
    auto* banner = dynamic_cast<ChallengeBanner*>(m._ui->find_child("ChallengeBanner"));
    if (banner == nullptr)
    {
        banner = ChallengeBanner::build(*m._ui);
    }
    banner->announce(done, m.state.reduced_motion);
    m._interlude += ChallengeBanner::HOLD_SECONDS * BANNER_HOLD_SHARE;
    _effects->play("sting", STING_DB, STING_PITCH);
}

// [SECTION] Words

std::string MainFeedback::where_words(const ScoreRecord& score)
{
    // The cases run from worst to best and the first match wins: a buried crane hides any houses
    // hit, and a house hit hides whether the rest lay in the lot.
    if (score.verdict == Job::BURIED)
    {
        return ON_THE_CRANE;
    }
    if (score.neighbours.size() >= 2)
    {
        return ON_BOTH_HOUSES;
    }
    if (score.neighbours.size() == 1)
    {
        return format_text(ON_THE_HOUSE_FORMAT, upper(score.neighbours.front()).c_str());
    }
    return score.in_lot ? IN_THE_LOT : OUT_OF_THE_LOT;
}

ResultWords MainFeedback::result_words(std::int64_t played, const ScoreRecord& score) const
{
    const bool buried = score.verdict == Job::BURIED;
    std::string news;
    // The news line is chosen by overwriting, so later cases win: the verdict's own line, then
    // braced, then a claim, or failing a claim the rival's words. The nearest challenge fills in
    // only when none of these spoke.
    if (buried)
    {
        news = NEWS_BURIED;
    }
    else if (!score.neighbours.empty() || !score.in_lot)
    {
        news = NEWS_LEANS;
    }
    else if (score.stars == 2)
    {
        // Reached only for a fall that stayed in the lot and hit no house, where the swing mark is
        // the figure worth telling.
        news = format_text(NEWS_THIRD_STAR_FORMAT, static_cast<long long>(score.mark));
    }
    if (score.verdict == Job::BRACED)
    {
        news = NEWS_BRACED;
    }
    if (!m._claimed.empty())
    {
        const std::string& text = m._claimed.front().text;
        // Only the first line of the claim fits the news; a text without a line break is used
        // whole, since substr takes npos as its full length.
        news = text.substr(0, text.find('\n'));
    }
    else if (std::string rival = rival_words(score); !rival.empty())
    {
        news = rival;
    }
    if (news.empty())
    {
        // The challenge nearest its goal, the earlier on a tie.
        const Challenge* nearest = nullptr;
        // Starts below 0 so that a challenge with no progress yet can still be chosen.
        double best = -1.0;
        std::int64_t nearest_count = 0;
        for (const Challenge& c : Challenges::LIST)
        {
            const std::int64_t count = m.state.challenge_count(c.id);
            // Finished challenges are passed over. This also skips a goal of 0, which would
            // otherwise be divided by below.
            if (count >= c.goal)
            {
                continue;
            }
            const double share = static_cast<double>(count) / static_cast<double>(c.goal);
            if (share > best)
            {
                best = share;
                nearest = &c;
                nearest_count = count;
            }
        }
        // Once every challenge is finished there is none to name, and the news stays empty.
        if (nearest != nullptr)
        {
            news = upper(Challenges::line(*nearest, nearest_count));
        }
    }
    ResultWords w;
    w.verdict =
        buried ? std::string(Job::BURIED) : format_text(VERDICT_FORMAT, static_cast<long long>(played));
    w.lost = buried;
    w.stars = score.stars;
    w.wanted = format_text(WANTED_FORMAT, where_words(score).c_str(), static_cast<long long>(score.swings),
                           static_cast<long long>(score.mark));
    // A buried crane shows no pay, whatever the score record holds.
    w.pay = buried ? 0 : score.pay;
    w.swings = score.swings;
    w.news = news;
    return w;
}

// Gives an empty string when no rival is in play or the crane was buried, which result_words takes
// as nothing to say.
std::string MainFeedback::rival_words(const ScoreRecord& score)
{
    const RivalBoard& r = score.rival;
    if (!r.on || score.verdict == Job::BURIED)
    {
        return "";
    }
    if (r.win)
    {
        return format_text(RIVAL_BEATEN_FORMAT, SimUtil::commas(r.bonus).c_str());
    }
    // The rival's house counts as hit when its side is among the neighbours the fall struck, and
    // that delays them just as rival pieces do.
    const bool hit_theirs =
        std::find(score.neighbours.begin(), score.neighbours.end(), r.side) != score.neighbours.end();
    if (r.pieces > 0 || hit_theirs)
    {
        return RIVAL_DELAYED;
    }
    return format_text(RIVAL_FINISHED_FORMAT, static_cast<long long>(r.finish));
}

std::string MainFeedback::support_words(const SwingYard& yard)
{
    return support_text(yard.building->support_share(), yard.building->spec.holds_at);
}

std::string MainFeedback::support_text(double share, double holds_at)
{
    // A share of 0 rounds up to -0, which reads as 0 once it is a whole number.
    const auto support = static_cast<int>(std::ceil(share * 100.0 - 0.000001));
    const auto falls = static_cast<int>(std::lround(holds_at * 100.0));
    return format_text(SUPPORT_FORMAT, support, falls);
}

std::string MainFeedback::rival_board(const SwingYard& yard)
{
    // The side and the finish follow from the job number alone, while the piece count is read from
    // the building as it stands now. A job without a rival gives an empty string.
    const std::string side = TuningJobs::rival_side_for(yard.job);
    if (side.empty())
    {
        return "";
    }
    return format_text(RIVAL_BOARD_FORMAT, upper(side).c_str(),
                       static_cast<long long>(TuningJobs::rival_finish_for(yard.job)),
                       static_cast<long long>(yard.building->rival_pieces));
}

} // namespace razebrook
