// Node names made from ids, and word lookups that a maker may have thinned out.
#include "menu_kit/menu_words.h"

#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

// Checks how ids are split into capitalised words and joined node names, and what a word table
// answers for a key it lacks.
TEST(MenuWords, IdsBecomeCapitalisedNamesAndAnIdWithNoWordsGetsTheFallback)
{
    struct Case
    {
        const char* id;
        const char* words;
        const char* name;
    };
    // Separators never reach the result, and capitals inside a word are lowered: SHOUTY_key gives
    // "Shouty Key".
    const Case cases[] = {
        {"calm_motion", "Calm Motion", "CalmMotion"},
        {"boxes", "Boxes", "Boxes"},
        {"save_slots", "Save Slots", "SaveSlots"},
        {"whats_new", "Whats New", "WhatsNew"},
        {"SHOUTY_key", "Shouty Key", "ShoutyKey"},
        {"__a__b", "A B", "AB"},
        {"", "Row", "Row"},
        {"_ -", "Row", "Row"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(capitalized_words(c.id), c.words);
        EXPECT_EQ(capitalized_name(c.id), c.name);
    }
    // The caller's fallback replaces the default "Row".
    EXPECT_EQ(capitalized_name("", "Game"), "Game");
    EXPECT_EQ(word_of({{"next", "Next"}}, "next"), "Next");
    // An absent word reads as empty text, not as an error.
    EXPECT_EQ(word_of({}, "next"), "");
}

} // namespace
} // namespace razebrook
