/*
 * Tests the two stages that turn marked-up text into positioned runs: ParseRichText splits a
 * string into styled spans, and LayoutText places those spans in a box. Tables drive most of it,
 * with a name, an input and the exact result in each row. Parsing starts from a base style of size
 * 20, and a row states how its spans differ from that. The layout expectations are exact
 * rectangles that rest on the regular character widths and line heights of HeadlessRenderer, so a
 * change to those measurements breaks them.
 */
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Platform::Render;
using Platform::Engine::Color;
using Platform::Engine::Rect;

// A span in short: text, then the style's differences from the base.
struct Expected {
    // The defaults repeat the base style used in the parsing test, so {"a"} in a row means an
    // unstyled span. If the base size there changes, the 20 here must change with it. The
    // constructor has to stay non-explicit for such braces to compile.
    Expected(std::string text_, Color tint_ = Color::White(), float size_ = 20.f, bool bold_ = false,
             std::string link_ = {}, bool sprite_ = false)
        : text(std::move(text_)), tint(tint_), size(size_), bold(bold_), link(std::move(link_)), sprite(sprite_) {}
    std::string text;
    Color tint;
    float size;
    bool bold;
    std::string link;
    // When set, text holds the name of the sprite instead of words to show.
    bool sprite;
};

struct ParseCase {
    const char* name;
    std::string input;
    std::vector<Expected> spans;
};

const Color Red = Color::FromBytes(255, 0, 0);

TEST(RichTextTest, ParsesTheSupportedTagsAndKeepsEverythingElseAsText) {
    // Some rows settle a choice. In the size row, 50% inside size 30 gives 15, so a percentage is
    // taken of the enclosing size; of the base 20 it would give 10. Tags may close out of nesting
    // order: after </b> the y loses its boldness but keeps the red that was opened inside. Text on
    // both sides of a tag that changes nothing stays in one span, as "ab" shows in the last two
    // rows.
    const std::vector<ParseCase> cases = {
        {"plain text is one span", "Hello world", {{"Hello world"}}},
        {"empty text has no spans", "", {}},
        {"colour", "a<color=#FF0000>b</color>c", {{"a"}, {"b", Red}, {"c"}}},
        {"colour with alpha and quotes", "<color=\"#00FF0080\">x", {{"x", Color::FromBytes(0, 255, 0, 128)}}},
        {"size in units and percent",
         "<size=30>a<size=50%>b</size>c</size>d",
         {{"a", Color::White(), 30.f}, {"b", Color::White(), 15.f}, {"c", Color::White(), 30.f}, {"d"}}},
        {"bold", "<b>bold</b> not", {{"bold", Color::White(), 20.f, true}, {" not"}}},
        {"nested tags close in order", "<b><color=#FF0000>x</b>y</color>", {{"x", Red, 20.f, true}, {"y", Red}}},
        {"sprite with name",
         "Get <sprite name=\"coin\"> now",
         {{"Get "}, {"coin", Color::White(), 20.f, false, "", true}, {" now"}}},
        {"sprite shorthand", "<sprite=gem>", {{"gem", Color::White(), 20.f, false, "", true}}},
        {"link",
         "see <link=\"terms\">terms</link>.",
         {{"see "}, {"terms", Color::White(), 20.f, false, "terms"}, {"."}}},
        {"sprite inside a link",
         "<link=shop><sprite=\"coin\"></link>",
         {{"coin", Color::White(), 20.f, false, "shop", true}}},
        {"unknown tags stay as text", "<i>x</i>", {{"<i>x</i>"}}},
        {"malformed values stay as text",
         "<color=red>a<size=big>b<sprite=\"\">",
         {{"<color=red>a<size=big>b<sprite=\"\">"}}},
        {"a lone angle bracket stays", "1 < 2 > 0", {{"1 < 2 > 0"}}},
        {"an unclosed bracket stays", "a <b", {{"a <b"}}},
        {"closing what is not open does nothing", "a</b></color>b", {{"ab"}}},
        {"a style that changes nothing does not split", "a<size=20>b</size>", {{"ab"}}},
    };
    RichTextStyle base;
    base.Size = 20.f;
    for (const auto& c : cases) {
        const auto spans = ParseRichText(c.input, base);
        std::vector<RichTextSpan> expected;
        for (const auto& e : c.spans) {
            expected.push_back(RichTextSpan{e.text, RichTextStyle{e.tint, e.size, e.bold, e.link}, e.sprite});
        }
        EXPECT_EQ(spans, expected) << c.name;
    }
    // Stripping drops a sprite together with its name but keeps the space before it, which leaves
    // a single space between the two words.
    EXPECT_EQ(StripRichText("<b>Hi</b> <sprite=x><color=#112233>there</color>"), "Hi there");
}

// Layout parses its text first, so the tests can write tags to get runs of different styles. No
// frame is begun on the renderer here; it is passed along as the source of measurements.
class TextLayoutTest : public ::testing::Test {
protected:
    // Ten pixels a character at size 20, lines 25 pixels apart.
    TextLayoutResult Layout(const std::string& text, float width, float height, TextAlignment alignment,
                            bool wrap = true, float scale = 1.f) {
        RichTextStyle base;
        base.Size = 20.f;
        TextLayoutSettings settings;
        settings.Width = width;
        settings.Height = height;
        settings.Alignment = alignment;
        settings.WordWrap = wrap;
        settings.Scale = scale;
        return LayoutText(ParseRichText(text, base), settings, measurer);
    }

    HeadlessRenderer measurer;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndAlignsEachLine) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        TextAlignment alignment;
        bool wrap;
        // Runs go from the top line down and from left to right within a line. A box is x, y,
        // width, height, with y growing downwards.
        std::vector<std::pair<std::string, Rect>> runs;
    };
    // At ten pixels a character "ab cd" is 50 wide, so it fits in 100 but breaks in 40. A word
    // wider than the box is not cut: "abcdefgh" keeps its 80 pixels in a box of 50. In the last
    // row bold "cd" is 22 wide, and 20 + 22 = 42 still fits in 45, so the change of style inside
    // "abcd" makes a new run but no new line; " ef" no longer fits and wraps.
    const std::vector<Case> cases = {
        {"fits on one line, top left", "ab cd", 100.f, TextAlignment::TopLeft, true, {{"ab cd", Rect(0, 0, 50, 25)}}},
        {"wraps and drops the space at the break",
         "ab cd",
         40.f,
         TextAlignment::TopLeft,
         true,
         {{"ab", Rect(0, 0, 20, 25)}, {"cd", Rect(0, 25, 20, 25)}}},
        {"no wrap overflows", "ab cd", 40.f, TextAlignment::TopLeft, false, {{"ab cd", Rect(0, 0, 50, 25)}}},
        {"explicit breaks",
         "ab\ncd",
         100.f,
         TextAlignment::TopLeft,
         true,
         {{"ab", Rect(0, 0, 20, 25)}, {"cd", Rect(0, 25, 20, 25)}}},
        {"a long word gets its own line",
         "a abcdefgh b",
         50.f,
         TextAlignment::TopLeft,
         true,
         {{"a", Rect(0, 0, 10, 25)}, {"abcdefgh", Rect(0, 25, 80, 25)}, {"b", Rect(0, 50, 10, 25)}}},
        {"centre",
         "ab\nabcd",
         100.f,
         TextAlignment::Center,
         true,
         {{"ab", Rect(40, 25, 20, 25)}, {"abcd", Rect(30, 50, 40, 25)}}},
        {"bottom right", "ab", 100.f, TextAlignment::BottomRight, true, {{"ab", Rect(80, 75, 20, 25)}}},
        {"styles split runs but not words",
         "ab<b>cd</b> ef",
         45.f,
         TextAlignment::TopLeft,
         true,
         {{"ab", Rect(0, 0, 20, 25)}, {"cd", Rect(20, 0, 22, 25)}, {"ef", Rect(0, 25, 20, 25)}}},
    };
    for (const auto& c : cases) {
        // The height of 100 matters to the aligned rows. Two centred lines take 50, so the first
        // starts at (100 - 50) / 2 = 25, and "ab" starts at (100 - 20) / 2 = 40. At the bottom
        // right "ab" lands at 100 - 20 = 80 and 100 - 25 = 75.
        const auto layout = Layout(c.text, c.width, 100.f, c.alignment, c.wrap);
        // Must stop the test on a mismatch, because the loop indexes layout.Runs by the expected
        // count.
        ASSERT_EQ(layout.Runs.size(), c.runs.size()) << c.name;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(layout.Runs[i].Text, c.runs[i].first) << c.name;
            EXPECT_EQ(layout.Runs[i].Box, c.runs[i].second) << c.name << ", run " << i;
        }
    }
}

TEST_F(TextLayoutTest, MixedSizesShareALineAndScaleAppliesToSizes) {
    const auto layout = Layout("a<size=40>B</size>", 200.f, 100.f, TextAlignment::TopLeft);
    ASSERT_EQ(layout.Runs.size(), 2u);
    EXPECT_EQ(layout.LineCount, 1);
    // The tallest run sets the line height: size 40 is twice 20, so 2 * 25 = 50. The smaller run
    // then starts at 50 - 25 = 25.
    EXPECT_FLOAT_EQ(layout.Height, 50.f);
    EXPECT_EQ(layout.Runs[0].Box, Rect(0, 25, 10, 25)) << "smaller runs sit on the line's bottom";
    EXPECT_EQ(layout.Runs[1].Box, Rect(10, 0, 20, 50));

    const auto scaled = Layout("ab", 200.f, 100.f, TextAlignment::TopLeft, true, 2.f);
    ASSERT_EQ(scaled.Runs.size(), 1u);
    // Size 20 at scale 2 is 40 pixels, which doubles the character width to 20 and the line to 50.
    EXPECT_FLOAT_EQ(scaled.Runs[0].PixelSize, 40.f);
    EXPECT_EQ(scaled.Runs[0].Box, Rect(0, 0, 40, 50));
}

} // namespace
