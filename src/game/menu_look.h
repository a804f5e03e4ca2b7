// The game's look for the menu kit: a `MenuTheme` in the game's fonts and colours, and `Caps`, which shows
// every short text under a target in capitals. Capitals only change how a text reads, never what a control
// holds or does.
#pragma once

#include "engine/tree/node.h"
#include "engine/tree/node_id.h"
#include "menu_kit/menu_theme.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace razebrook
{

class MenuLook
{
  public:
    MenuLook() = delete;

    static constexpr glm::vec4 ON_ACCENT{0.09F, 0.08F, 0.06F, 1.0F};
    static constexpr glm::vec4 SURFACE{0.105F, 0.11F, 0.12F, 1.0F};
    static constexpr glm::vec4 RAISED{0.2F, 0.21F, 0.23F, 1.0F};
    static constexpr glm::vec4 MUTED{0.84F, 0.72F, 0.38F, 1.0F};
    static constexpr glm::vec4 DANGER{0.78F, 0.2F, 0.16F, 1.0F};
    static constexpr float CORNER_DP = 4.0F;
    static constexpr float SHELL_SCRIM_ALPHA = 0.8F;

    // A new look in the game's fonts and colours, its scrim black at `scrim_alpha`.
    [[nodiscard]] static std::shared_ptr<MenuTheme> make(float scrim_alpha = SHELL_SCRIM_ALPHA);

    // Capitalises the short texts of every button and label under `target`, every sixth frame it processes.
    class Caps : public Node
    {
      public:
        static constexpr std::size_t LONGEST = 48; // characters (code points); longer texts keep their case
        static constexpr std::int64_t EVERY_FRAMES = 6;

        explicit Caps(std::string name = "Caps") : Node(std::move(name)) {}

        // The node whose subtree is capitalised; none at first.
        NodeHandle<Node> target;
        [[nodiscard]] std::int64_t frames() const { return _frames; }

        // Capitalises one subtree now: buttons and labels whose text is at most LONGEST characters, except a
        // label showing the build line.
        static void apply(Node& node);
        // The text with a-z upper-cased code point by code point; every other character kept.
        [[nodiscard]] static std::string upper(std::string_view text);
        // The number of code points of a UTF-8 text.
        [[nodiscard]] static std::size_t length(std::string_view text);

      protected:
        void process(double dt) override;

      private:
        std::int64_t _frames = 0;
    };
};

} // namespace razebrook
