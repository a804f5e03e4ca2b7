// The screen layer's stand-in until the real shell exists: a full-screen control named "Shell" that draws
// nothing and lets every touch through. It keeps the root's stack and the play controls in step, and names
// once each screen on the stack that nothing draws.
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
    // One layer back, as the back button does (saving first), then syncs.
    void close();
    // Any screen is open: play stops.
    [[nodiscard]] bool blocking() const;
    // The "Ads" node under the tree's root once it is ready; none otherwise.
    [[nodiscard]] static AdsPort* _ads(const SceneTree* tree);

  private:
    Main& _game;
    std::set<std::string> _named; // screens already reported as drawn by nothing
};

} // namespace razebrook
