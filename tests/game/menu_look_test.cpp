// The game's menu look and the capitals node: every field of the made look, the capitals rule over a table
// of texts (length, the middle dot, the build line, values left alone) and the node's six-frame beat.
#include "engine/platform/files.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/check_button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/build_stamp.h"
#include "game/menu_look.h"
#include "game/ui_theme.h"

#include <gtest/gtest.h>
#include <string>

namespace razebrook
{
namespace
{

// Checks the look that MenuLook::make() builds and the capitals that MenuLook::Caps puts on menu
// texts. The static Caps::apply() walks a node tree and rewrites the texts of buttons and labels
// in place, so those tests need only a bare root node. As a node in a scene tree, Caps does the
// same to its target on a beat of six frames, which is how texts set later are caught.
TEST(MenuLook, MakeFillsEveryFieldInTheGamesLook)
{
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    // 0.0 is a real request for a clear scrim and must not be replaced by a default; the alpha
    // reaches the scrim alone.
    for (const float alpha : {0.8F, 0.35F, 0.0F})
    {
        SCOPED_TRACE(alpha);
        const std::shared_ptr<MenuTheme> look = MenuLook::make(alpha);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->display_font, UiTheme::display());
        EXPECT_EQ(look->text_font, UiTheme::display_semi());
        // The two checks above would also pass if UiTheme gave one font for both roles; this one
        // rules that out.
        EXPECT_NE(look->display_font, look->text_font);
        EXPECT_EQ(look->button_style, MenuTheme::ButtonStyle::OUTLINE);
        EXPECT_EQ(look->accent, glm::vec4(1.0F, 0.75F, 0.19F, 1.0F));
        EXPECT_EQ(look->on_accent, glm::vec4(0.09F, 0.08F, 0.06F, 1.0F));
        EXPECT_EQ(look->surface, glm::vec4(0.105F, 0.11F, 0.12F, 1.0F));
        EXPECT_EQ(look->raised, glm::vec4(0.2F, 0.21F, 0.23F, 1.0F));
        EXPECT_EQ(look->text, glm::vec4(0.96F, 0.96F, 0.94F, 1.0F));
        EXPECT_EQ(look->muted, glm::vec4(0.84F, 0.72F, 0.38F, 1.0F));
        EXPECT_EQ(look->danger, glm::vec4(0.78F, 0.2F, 0.16F, 1.0F));
        EXPECT_EQ(look->scrim, glm::vec4(0.0F, 0.0F, 0.0F, alpha));
        EXPECT_FLOAT_EQ(look->corner_radius, 4.0F);
        EXPECT_FLOAT_EQ(look->corner_px(), 11.0F);
    }
    EXPECT_NE(MenuLook::make(), MenuLook::make()); // each call a new look
}

TEST(MenuLookCaps, ApplyCapitalisesShortTextsOfButtonsAndLabelsOnly)
{
    const std::string forty_eight(48, 'a');
    const std::string forty_nine(49, 'a');
    // 47 letters and the two-byte middle dot: 48 characters in 49 bytes.
    const std::string dotted_48 = std::string(23, 'b') + "\xc2\xb7" + std::string(24, 'c');
    struct Case
    {
        const char* name;
        std::string text;
        std::string shown;
    };
    // The limit is inclusive: 48 characters are capitalised, 49 are left whole. dotted_48 has 49
    // bytes, so a limit on size() would wrongly spare it. The two bytes of the dot must come
    // through unchanged, or the text is no longer valid UTF-8.
    const Case cases[] = {
        {"sentence case", "Next job", "NEXT JOB"},
        {"already capitals", "PLAY", "PLAY"},
        {"48 characters", forty_eight, std::string(48, 'A')},
        {"49 characters keep their case", forty_nine, forty_nine},
        {"the middle dot survives", "Job 3 \xc2\xb7 two stars", "JOB 3 \xc2\xb7 TWO STARS"},
        {"48 characters counted as code points", dotted_48,
         std::string(23, 'B') + "\xc2\xb7" + std::string(24, 'C')},
        {"digits and signs stay", "v0.15.1 | 3f2a | x", "V0.15.1 | 3F2A | X"},
        {"line breaks stay", "two\nlines", "TWO\nLINES"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node root("Root");
        auto* button = root.add_child(std::make_unique<Button>("B", c.text));
        // The label sits one level below the button, so it changes only if apply() goes down
        // through a plain Control.
        auto* deep =
            root.add_child(std::make_unique<Control>("Box"))->add_child(std::make_unique<Label>("L", c.text));
        MenuLook::Caps::apply(root);
        EXPECT_EQ(button->text(), c.shown);
        EXPECT_EQ(deep->text(), c.shown);
        // Only the shown text changes; the node's name keeps its case, so a lookup by name still
        // works.
        EXPECT_EQ(button->name(), "B");
    }
}

TEST(MenuLookCaps, TheBuildLineKeepsItsCaseAndValuesAndStatesStayAsTheyWere)
{
    Node root("Root");
    auto* build = root.add_child(std::make_unique<Label>("Version", BuildStamp::line()));
    auto* near_build = root.add_child(std::make_unique<Button>("B", BuildStamp::line()));
    auto* toggle = root.add_child(std::make_unique<CheckButton>("Vibration", "Vibration"));
    toggle->set_toggle_mode(true);
    toggle->set_pressed(true);
    auto* slider = root.add_child(std::make_unique<HSlider>("Music"));
    slider->set_value(0.25);
    auto* choice = root.add_child(std::make_unique<Button>("Graphics", "Medium"));
    MenuLook::Caps::apply(root);
    EXPECT_EQ(build->text(), BuildStamp::line());
    EXPECT_NE(build->text(), MenuLook::Caps::upper(build->text())); // it has lower-case letters to keep
    EXPECT_EQ(near_build->text(), MenuLook::Caps::upper(BuildStamp::line())); // only labels keep it
    EXPECT_TRUE(toggle->is_pressed());
    EXPECT_EQ(toggle->text(), "VIBRATION");
    EXPECT_DOUBLE_EQ(slider->value(), 0.25);
    EXPECT_EQ(choice->text(), "MEDIUM");
    EXPECT_EQ(choice->name(), "Graphics");
}

TEST(MenuLookCaps, TheNodeCapitalisesItsTargetOnEverySixthFrameWhileTheTargetExists)
{
    SceneTree tree;
    auto* panel = tree.root()->add_child(std::make_unique<Control>("Panel"));
    auto* status = panel->add_child(std::make_unique<Label>("Words", "Job 1, Hallam Homes"));
    auto* caps = tree.root()->add_child(std::make_unique<MenuLook::Caps>());
    caps->target = NodeHandle<Node>(panel);
    // The count starts when the node joins the tree: frames 1 to 5 leave the text alone and the
    // sixth changes it.
    for (int frame = 1; frame <= 5; ++frame)
    {
        tree.iterate(1.0 / 60.0);
    }
    EXPECT_EQ(status->text(), "Job 1, Hallam Homes");
    tree.iterate(1.0 / 60.0);
    EXPECT_EQ(status->text(), "JOB 1, HALLAM HOMES");
    EXPECT_EQ(caps->frames(), 6);

    // A text set later reads in capitals within six frames.
    status->set_text("Job 2, Mercer Civil");
    // Six frames in a row contain one beat whatever the count was at the start; here it falls on
    // frame 12.
    for (int frame = 0; frame < 6; ++frame)
    {
        tree.iterate(1.0 / 60.0);
    }
    EXPECT_EQ(status->text(), "JOB 2, MERCER CIVIL");

    // With the target gone the node runs on and touches nothing.
    auto kept = tree.root()->remove_child(panel);
    // remove_child() handed the panel's ownership to kept, so this destroys the panel and its
    // label. Both raw pointers dangle from here on, and the handle must notice that its target is
    // gone.
    kept.reset();
    // Two full beats, so the node reaches its target check twice with nothing there.
    for (int frame = 0; frame < 12; ++frame)
    {
        tree.iterate(1.0 / 60.0);
    }
    // The count goes on without a target: 6 + 6 + 12 = 24.
    EXPECT_EQ(caps->frames(), 24);
}

} // namespace
} // namespace razebrook
