/*
 * Runs a table of texts through the HTML colour parser and checks that each gives the expected
 * colour or no value.
 */
#include "platform/engine/HtmlColor.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::Engine::Color;
using Platform::Engine::ParseHtmlColor;

TEST(HtmlColorTest, ReadsTheHexFormsAndTheNamesAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    };
    // Short forms double each digit: in "#F80" the 8 becomes 0x88, which is 136. A fourth digit or
    // pair is alpha, so "#FF80" reads as 255, 255, 136 with alpha 0. Names ignore case but not
    // surrounding spaces.
    const std::vector<Case> cases = {
        {"#FF8000", Color::FromBytes(255, 128, 0)},
        {"#ff800080", Color::FromBytes(255, 128, 0, 128)},
        {"#F80", Color::FromBytes(255, 136, 0)},
        {"#F808", Color::FromBytes(255, 136, 0, 136)},
        {"red", Color::Red()},
        {"Orange", Color::FromBytes(255, 165, 0)},
        {"GREY", Color::FromBytes(128, 128, 128)},
        {"#FF80", Color::FromBytes(255, 255, 136, 0)},
        {"#FF800", std::nullopt},
        {"#GG8000", std::nullopt},
        {"FF8000", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"sky", std::nullopt},
        {" red", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseHtmlColor(c.text);
        ASSERT_EQ(parsed.has_value(), c.color.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(*parsed, *c.color) << c.text;
        }
    }
}

} // namespace
