// The screen layer's stand-in until the real shell exists: a full-screen control named "Shell" that draws
// nothing. A press while the start screen, the intro or the result is on top plays, skips the intro or
// leaves the result; every other touch goes through. It keeps the root's stack and the play controls in
// step, and names once each screen on the stack that nothing draws.
#pragma once

#include "engine/ui/control.h"

#include <set>
#include <string>

namespace razebrook
{

class AdsPort;
class Main;
class SceneTree;

class StandInShell : public Control
{
  public:
    explicit StandInShell(Main& game);

    // Makes what is shown match the root's stack.
    void sync();
    // Pushes the screen and syncs.
    void open(const std::string& screen);
    // Play from the start screen or the intro: the stack cleared and the flight in begun.
    void start_play();
    // One layer back, as the back button does (saving first), then syncs.
    void close();
    // Any screen is open: play stops.
    [[nodiscard]] bool blocking() const;
    // The "Ads" node under the tree's root once it is ready; none otherwise.
    [[nodiscard]] static AdsPort* _ads(const SceneTree* tree);

  protected:
    void gui_input(InputEvent& event) override;

  private:
    // The top screen is one whose presses this stand-in answers.
    [[nodiscard]] bool _answers_presses() const;

    Main& _game;
    std::set<std::string> _named; // screens already reported as drawn by nothing
};

} // namespace razebrook
