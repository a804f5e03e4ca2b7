// What the screens' character tests share: the texts shown under a node, and the check that each of their
// characters, as written and in capitals, is in all four of the game's faces.
#pragma once

#include "engine/draw/font.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ui_theme.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook::test
{

// Appends the words of every label and button under `from`.
inline void collect_texts(Node& from, std::vector<std::string>& texts)
{
    from.walk(
        [&](Node& n)
        {
            if (auto* l = dynamic_cast<Label*>(&n))
            {
                texts.push_back(l->text());
            }
            if (auto* b = dynamic_cast<Button*>(&n))
            {
                texts.push_back(b->text());
            }
            return true;
        });
}

// Fails once for each character a face lacks (line breaks aside); returns how many middle dots it met.
inline int expect_in_the_four_faces(const std::vector<std::string>& texts)
{
    const std::array<std::shared_ptr<const Font>, 4> faces = {UiTheme::display(), UiTheme::display_semi(),
                                                              UiTheme::text(), UiTheme::text_semi()};
    int middle_dots = 0;
    for (const std::string& raw : texts)
    {
        std::string shouted = raw;
        std::transform(shouted.begin(), shouted.end(), shouted.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        for (const std::string& text : {raw, shouted})
        {
            for (const char32_t c : utf8_decode(text))
            {
                if (c == U'\n')
                {
                    continue;
                }
                middle_dots += c == U'\u00b7' ? 1 : 0;
                for (const auto& face : faces)
                {
                    if (face == nullptr)
                    {
                        ADD_FAILURE() << "a face did not load";
                        return middle_dots;
                    }
                    EXPECT_TRUE(face->has_char(c))
                        << "U+" << std::hex << static_cast<std::uint32_t>(c) << " in " << text;
                }
            }
        }
    }
    return middle_dots;
}

} // namespace razebrook::test
