// frame_probe: times one whole job as a player sees it, drawn off screen at phone size: the start screen,
// the flight in, the play (the operator bot, one tick a frame), the result card and the flight into the
// next job. Prints each phase's frame times, GPU time and pipeline compilations. For example
//   SDL_VIDEODRIVER=offscreen frame_probe -- visuals=low
// The career it plays is the frozen one, never saved. Exit code 0 after the report, 1 when it gave up.
#include "dev/frame_phases.h"
#include "dev/yard_bot.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/color_rect.h"
#include "game/shell.h"
#include "sim/building.h"
#include "tool_start.h"

#include <cstdio>
#include <memory>

namespace razebrook
{
namespace
{

// Each process call condenses the tree, the viewport and the yard into a FrameRecord and
// ProbeFacts, hands both to FramePhases and carries out the one ProbeAction it answers with. Which
// phase the run is in is thus decided in FramePhases, while FrameProbe does the touching of the
// game. main prepares the view and the root first and adds the probe last, so the set-up is over
// before anything is recorded. The run ends through end(), with 0 after a report and 1 after
// giving up.
constexpr std::string_view TOOL = "frame_probe";
constexpr glm::ivec2 SIZE{1080, 2340};
// Play advances by this amount per drawn frame however long the frame took, so a slow frame does
// not lengthen the step.
constexpr double TICK_S = 1.0 / 60.0;
// The curtain counts as black only above this alpha, so one that is still fading does not.
constexpr float BLACK_ALPHA = 0.99F;

// The values are passed by position, so their order here has to match the one CompileCounters
// expects.
CompileCounters counters_of(const RenderStats& stats)
{
    return {stats.compilations_surface, stats.compilations_draw, stats.compilations_specialization,
            stats.compilations_mesh, stats.compilations_canvas};
}

// Measures and steps after the game each frame.
class FrameProbe : public Node
{
  public:
    // The counters read at construction are the starting point for FramePhases, so the probe
    // should be created once the set-up has finished.
    FrameProbe(Viewport& view, Main& root)
        : Node("FrameProbe"), _view(view), _root(root), _phases(counters_of(view.render_stats()))
    {
    }

  protected:
    void process(double /*dt*/) override
    {
        // Frames may still run after end() has asked the tree to quit; they must neither be
        // recorded nor bring a second report.
        if (_ended)
        {
            return;
        }
        // The state is read before the action is carried out, so what an action changes is seen by
        // the next frame's call at the earliest.
        const ProbeAction action = _phases.frame(record(), facts());
        switch (action)
        {
        case ProbeAction::PRESS_PLAY:
            _root.shell()->start_play();
            break;
        case ProbeAction::PLAY_TICK:
            // The probe drives play itself: frozen is set on each tick, the bot acts, and then the
            // game advances by one tick. CLEARED takes frozen back.
            _root.frozen = true;
            _root._bot_step(YardBot::OPERATOR, _bot);
            _root.advance(TICK_S, TICK_S);
            break;
        case ProbeAction::CLEARED:
            _root.frozen = false;
            // Noted at the clear and printed later with the report; a yard without a swing counts
            // as 0 swings.
            _outcome =
                "cleared in " + std::to_string(_root.yard->swing ? _root.yard->swing->swings : 0) + " swings";
            break;
        case ProbeAction::DISMISS:
            _root.dismiss_result(false);
            break;
        case ProbeAction::REPORT:
            for (const std::string& line : _phases.report())
            {
                std::printf("%s\n", line.c_str());
            }
            std::printf("frame_probe: the run %s\n", _outcome.c_str());
            end(0);
            break;
        case ProbeAction::GIVE_UP:
            // The phase name is copied into a std::string because %s needs a terminated text.
            std::printf("frame_probe: gave up after %d frames in phase %s\n", _phases.total_frames(),
                        std::string(_phases.phase_name()).c_str());
            end(1);
            break;
        case ProbeAction::NONE:
            break;
        }
    }

  private:
    [[nodiscard]] FrameRecord record() const
    {
        FrameRecord r;
        // Seconds become milliseconds: a delta of 0.0125 is recorded as 12.5.
        r.frame_ms = tree()->last_frame_delta() * 1000.0;
        const RenderStats& stats = _view.render_stats();
        r.gpu_ms = stats.gpu_ms;
        r.counters = counters_of(stats);
        const ColorRect* curtain = _root.curtain();
        r.black = curtain != nullptr && curtain->is_visible() && curtain->color().a > BLACK_ALPHA;
        // Stays null while there is no yard, and the record then says not fallen, with a fall time
        // of 0.
        const Building* building = _root.yard ? _root.yard->building.get() : nullptr;
        r.fallen = building != nullptr && building->fallen;
        r.fallen_s = r.fallen ? building->fall_time : 0.0;
        r.down = _root._down();
        return r;
    }

    [[nodiscard]] ProbeFacts facts() const
    {
        return {.in_flight = _root.in_flight(),
                .cleared = _root.yard && _root.yard->is_cleared,
                .result_on_top = _root.screens.top() == Main::RESULT};
    }

    void end(int code)
    {
        // The flag goes up first, and stdout is flushed so that the report is out before the tree
        // is told to quit.
        _ended = true;
        std::fflush(stdout);
        tree()->quit(code);
    }

    // The view and the root are borrowed, not owned, and have to outlive this node.
    Viewport& _view;
    Main& _root;
    FramePhases _phases;
    // Kept as a member so that what the bot remembers carries over from one tick to the next.
    BotMemory _bot;
    std::string _outcome;
    bool _ended = false;
};

} // namespace
} // namespace razebrook

int main(int argc, char** argv)
{
    using namespace razebrook;
    const std::vector<std::string> args = tool_start::engine_args(argc, argv, false);
    const std::map<std::string, std::string> kv = tool_start::key_values(tool_start::user_args(args));
    tool_start::CaptureStart start;
    // Without a visuals= argument the high tier is measured.
    start.tier = kv.contains("visuals") ? kv.at("visuals") : "high";
    start.chrome = false;
    start.state = "title";
    return tool_start::run_on_tree(TOOL, args,
                                   [&start](SceneTree& tree) -> tool_start::SetUp
                                   {
                                       // Without pictures there is nothing to time, so the run
                                       // stops with 1 before a view is made.
                                       if (!tool_start::has_pictures(TOOL))
                                       {
                                           return tool_start::SetUp::quits(1);
                                       }
                                       Viewport* view = tool_start::make_capture_view(tree, SIZE);
                                       Main* root = tool_start::make_root_in(*view);
                                       if (!tool_start::start_capture(TOOL, *root, *view, start).seek)
                                       {
                                           std::fprintf(
                                               stderr, "frame_probe: the start screen could not be sought\n");
                                           return tool_start::SetUp::quits(1);
                                       }
                                       // The clear leads to the result card as in a player's run, and nothing
                                       // is saved in any folder.
                                       root->no_save = true;
                                       root->release_harness();
                                       // Switched on before the probe joins the tree, since
                                       // record() reads gpu_ms from its first frame on.
                                       view->render_settings().measure_render_time = true;
                                       std::printf("frame_probe: tier=%s size=%dx%d max_fps=%d\n",
                                                   start.tier.c_str(), SIZE.x, SIZE.y, tree.max_fps());
                                       tree.root()->add_child(std::make_unique<FrameProbe>(*view, *root));
                                       return tool_start::SetUp::runs();
                                   });
}
