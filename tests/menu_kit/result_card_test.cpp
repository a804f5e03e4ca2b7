// The result card: a win's buttons and count, taps that finish the count and then go on, a loss's buttons
// and its deafness to taps, the back request, the hero, and answers that arrive twice.
#include "engine/draw/texture.h"
#include "engine/ui/texture_rect.h"
#include "kit_fixture.h"
#include "menu_kit/result_card.h"

#include <array>
#include <functional>

namespace razebrook
{
namespace
{

// Holds one counter for each of the card's four signals in a single array, so one comparison shows
// both the signal that was sent and that the other three were not. Whether the card slides is left
// to each test.
class ResultCards : public test::KitFixture
{
  protected:
    // A win gets two numbers and an extra button, a loss gets a reason. The handlers are connected
    // before the card opens, and setup runs after the defaults, so a test can replace them or give
    // a loss the fields of a win.
    ResultCard* open_card(bool won, const std::function<void(ResultCard&)>& setup = {})
    {
        auto made = std::make_unique<ResultCard>();
        made->won = won;
        if (won)
        {
            made->title_words = "Level 4 clear";
            made->numbers = {{"Coins", 120}, {"Time", 42}};
            made->extra_words = "Map";
        }
        else
        {
            made->title_words = "Out of swings";
            made->why = "The building still stands.";
        }
        made->keep(made->next_pressed.connect([this] { ++counts[0]; }));
        made->keep(made->retry_pressed.connect([this] { ++counts[1]; }));
        made->keep(made->home_pressed.connect([this] { ++counts[2]; }));
        made->keep(made->extra_pressed.connect([this] { ++counts[3]; }));
        if (setup)
        {
            setup(*made);
        }
        ResultCard* card = open(std::move(made));
        layout();
        return card;
    }
    // Finds the cell first, because both cells have a child named Figure. Needs a card with two
    // numbers.
    std::vector<std::string> figures(ResultCard& card)
    {
        std::vector<std::string> shown;
        for (const char* cell : {"Cell1", "Cell2"})
        {
            shown.push_back(find<Label>(*find<Node>(card, cell), "Figure")->text());
        }
        return shown;
    }
    std::vector<std::string> button_words(ResultCard& card)
    {
        std::vector<std::string> words;
        for (Button* b : buttons(card))
        {
            words.push_back(b->text());
        }
        return words;
    }
    // A point on the card outside every button.
    glm::vec2 off_the_buttons(ResultCard& card)
    {
        // Brings the button places up to date before they are compared. The point is fixed, so if
        // a button ever covers it, the check fails with that button's name and the tap tests are
        // not misread.
        layout();
        const glm::vec2 at(540.0F, 1500.0F);
        for (Button* b : buttons(card))
        {
            EXPECT_FALSE(b->global_rect().has_point(at)) << b->name();
        }
        return at;
    }

    std::array<int, 4> counts{}; // next, retry, home, extra
};

// An instant card has no slide to wait for, so it is already counting when it opens, and shows
// zeros because no time has passed.
TEST_F(ResultCards, AWinCardHidesTheLayersHasNoXAndCountsFromTheStartWhenInstant)
{
    Sheet::set_instant(true);
    ResultCard* card = open_card(true);
    EXPECT_FALSE(layers_shown());
    // With no X, a card is left through its buttons, a tap on a win or a back request.
    EXPECT_EQ(card->close_button(), nullptr);
    EXPECT_EQ(card->screen, "results");
    EXPECT_EQ(button_words(*card), (std::vector<std::string>{"Next", "Home", "Map"}));
    EXPECT_EQ(card->primary_button->text(), "Next");
    EXPECT_EQ(card->primary_button->parent(), card->body());
    EXPECT_TRUE(card->is_counting());
    EXPECT_EQ(figures(*card), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(find<Label>(*find<Node>(*card, "Cell1"), "Caption")->text(), "Coins");
}

TEST_F(ResultCards, TheFiguresCountUpOnACubicEaseOut)
{
    Sheet::set_instant(true);
    ResultCard* card = open_card(true);
    struct Step
    {
        // Added to the steps before it: the three checks stand at 0, 24 and 48 ticks.
        int ticks; // 1/60 s each
        std::vector<std::string> shown;
        bool counting;
    };
    // At 0.4 s the eased share is 1 - 0.5^3 = 0.875: 105 and 36.75.
    const Step steps[] = {{0, {"0", "0"}, true}, {24, {"105", "37"}, true}, {24, {"120", "42"}, false}};
    // Half the time is over at 24 ticks, or 0.4 s, so the whole count takes 0.8 s and ends at 48
    // ticks. The value 36.75 is shown rounded, as 37.
    for (const Step& s : steps)
    {
        frames(s.ticks);
        EXPECT_EQ(figures(*card), s.shown);
        EXPECT_EQ(card->is_counting(), s.counting);
    }
    // The end of the count sends nothing; the card waits for the player.
    EXPECT_EQ(counts, (std::array<int, 4>{}));
}

// The first tap jumps to the final figures and is used up by that, so a player who taps to hurry
// the count does not skip the card. The second one counts as Next.
TEST_F(ResultCards, ATapOutsideTheButtonsFinishesTheCountAndTheNextOneGoesOn)
{
    Sheet::set_instant(true);
    ResultCard* card = open_card(true);
    const glm::vec2 at = off_the_buttons(*card);
    tap(at);
    EXPECT_FALSE(card->is_counting());
    EXPECT_EQ(figures(*card), (std::vector<std::string>{"120", "42"}));
    EXPECT_EQ(counts, (std::array<int, 4>{}));
    tap(at);
    EXPECT_EQ(counts, (std::array<int, 4>{1, 0, 0, 0}));
    frames(1);
    EXPECT_FALSE(Sheet::any_open());
    EXPECT_TRUE(layers_shown());
    EXPECT_EQ(tree.nodes_in_group("menu_sheet").size(), 0U);
}

// The count must wait for the slide, or part of it would run while the card is still moving. The
// Next button follows the same two steps as a tap beside it.
TEST_F(ResultCards, ASlidingCardCountsOnceItsSlideIsOverAndNextFirstFinishesTheCount)
{
    ResultCard* card = open_card(true);
    EXPECT_FALSE(card->is_counting());
    // 0.22 s is 13.2 frames at 60 a second, so 14, and the two frames of waiting make 16.
    frames(16); // the two-frame wait and the 0.22 s slide
    EXPECT_TRUE(card->is_counting());
    tap_on(*card->primary_button);
    EXPECT_FALSE(card->is_counting());
    EXPECT_EQ(counts, (std::array<int, 4>{}));
    tap_on(*card->primary_button);
    EXPECT_EQ(counts, (std::array<int, 4>{1, 0, 0, 0}));
}

// The setup hands the loss card an extra button, numbers and a hero. It must show none of them, so
// a game may fill these fields without looking at the outcome.
TEST_F(ResultCards, ALossCardHasRetryAndHomeOnlyAndIgnoresTapsOutsideThem)
{
    Sheet::set_instant(true);
    ResultCard* card = open_card(false,
                                 [](ResultCard& c)
                                 {
                                     c.extra_words = "Map";
                                     c.numbers = {{"Coins", 5}};
                                     c.hero = std::make_shared<const Texture>(Image(8, 8));
                                 });
    EXPECT_EQ(button_words(*card), (std::vector<std::string>{"Retry", "Home"}));
    EXPECT_EQ(find<Label>(*card, "Why")->text(), "The building still stands.");
    EXPECT_EQ(find<Node>(*card, "Hero"), nullptr);
    EXPECT_EQ(find<Node>(*card, "Figures"), nullptr);
    EXPECT_FALSE(card->is_counting());
    // Two taps, because on a win the second is the one that goes on; on a loss neither may do
    // anything.
    tap(off_the_buttons(*card));
    tap(off_the_buttons(*card));
    EXPECT_EQ(counts, (std::array<int, 4>{}));
    EXPECT_TRUE(card->is_top());
    tap_on(*card->primary_button);
    EXPECT_EQ(counts, (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_FALSE(Sheet::any_open());
}

// Unlike a tap, a back request does not finish the count first: one request leaves a counting win
// card at once.
TEST_F(ResultCards, ABackRequestGoesHomeAlsoMidCount)
{
    for (const bool won : {true, false})
    {
        SCOPED_TRACE(won ? "won" : "lost");
        counts = {};
        clock.step_msec(1000);
        Sheet::set_instant(true);
        ResultCard* card = open_card(won);
        // A win is still counting at this point and a loss never counts, so the expected value is
        // simply won.
        EXPECT_EQ(card->is_counting(), won);
        tree.notify(Notification::BACK_REQUEST);
        EXPECT_EQ(counts, (std::array<int, 4>{0, 0, 1, 0}));
        EXPECT_FALSE(Sheet::any_open());
        frames(1);
    }
}

// The hero takes two forms: a texture, for which the card makes a TextureRect named Hero, or a
// control of the game's own, which keeps its name.
TEST_F(ResultCards, TheHeroIsAPictureAtLeast420PxTallOrTheGamesControlAndTapsOnItReachTheCard)
{
    Sheet::set_instant(true);
    ResultCard* card =
        open_card(true, [](ResultCard& c) { c.hero = std::make_shared<const Texture>(Image(64, 32)); });
    auto* picture = find<TextureRect>(*card, "Hero");
    ASSERT_NE(picture, nullptr);
    layout();
    // The image is 64 by 32, so the height must come from the card and not from the picture.
    EXPECT_GE(picture->size().y, 420.0F);
    EXPECT_EQ(picture->stretch(), TextureRect::Stretch::KEEP_ASPECT_CENTERED);
    EXPECT_EQ(picture->mouse_filter(), Control::MouseFilter::IGNORE);
    Sheet::close_all();
    frames(1);

    card = open_card(true,
                     [](ResultCard& c)
                     {
                         auto own = std::make_unique<Control>("Trophy");
                         own->set_custom_minimum_size({300.0F, 300.0F});
                         // The control is moved in, so the card owns it from here on; the test
                         // finds it again by its name.
                         c.hero = std::move(own);
                     });
    auto* trophy = find<Control>(*card, "Trophy");
    ASSERT_NE(trophy, nullptr);
    // The test sets no filter on its control. With IGNORE the two taps below pass through it to
    // the card: the first finishes the count, the second goes on.
    EXPECT_EQ(trophy->mouse_filter(), Control::MouseFilter::IGNORE);
    tap_on(*trophy);
    EXPECT_FALSE(card->is_counting());
    tap_on(*trophy);
    EXPECT_EQ(counts, (std::array<int, 4>{1, 0, 0, 0}));
}

// Each button is tapped twice and the card once more beside the buttons. On a win that last tap
// could count as Next, so the table would show a second signal if the card still listened while
// leaving.
TEST_F(ResultCards, EachButtonSendsOneSignalForADoubleTap)
{
    struct Case
    {
        const char* name;
        bool won;
        const char* button;
        std::array<int, 4> counts;
    };
    const Case cases[] = {
        {"Next", true, "Next", {1, 0, 0, 0}},
        {"Home on a win", true, "Home", {0, 0, 1, 0}},
        {"the extra button", true, "Extra", {0, 0, 0, 1}},
        {"Retry", false, "Retry", {0, 1, 0, 0}},
        {"Home on a loss", false, "Home", {0, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        counts = {};
        ResultCard* card = open_card(c.won);
        // 16 frames for the slide and 48 for the count make 64, so 70 is past both. Were the card
        // still counting, the first tap on Next would just finish the count.
        frames(70); // the slide and the count are over
        ASSERT_FALSE(card->is_counting());
        Button* button = find<Button>(*card, c.button);
        ASSERT_NE(button, nullptr);
        tap_on(*button);
        tap_on(*button); // lands during the slide down
        tap(off_the_buttons(*card));
        frames(20);
        EXPECT_EQ(counts, c.counts);
        EXPECT_FALSE(Sheet::any_open());
    }
}

// Covers the rounding and the ends of the 64-bit range.
TEST_F(ResultCards, FigureTextsRoundHalvesAwayFromZeroAndKeepHugeValuesExact)
{
    struct Case
    {
        std::int64_t value;
        double share;
        const char* text;
    };
    // 3 at a half is 1.5 and gives 2, -3 gives -2. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, so a full share must not send the value through one. Half of INT64_MAX ends in
    // .5 and goes up to 4611686018427387904.
    const Case cases[] = {
        {120, 0.875, "105"},
        {42, 0.875, "37"},
        {3, 0.5, "2"},
        {-3, 0.5, "-2"},
        {120, 0.0, "0"},
        {9007199254740993, 1.0, "9007199254740993"},
        {INT64_MAX, 0.5, "4611686018427387904"},
        {INT64_MIN, 1.0, "-9223372036854775808"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ResultCard::figure_text(c.value, c.share), c.text) << c.value << " at " << c.share;
    }
}

} // namespace
} // namespace razebrook
