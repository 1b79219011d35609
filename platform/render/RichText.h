#pragma once

#include "platform/engine/Math.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Render {

// The style a run of text is drawn in.
struct RichTextStyle {
    Engine::Color Tint = Engine::Color::White();
    // In canvas units.
    float Size = 36.f;
    bool Bold = false;
    // The id of the enclosing <link="id">, empty outside links.
    std::string Link;

    friend bool operator==(const RichTextStyle&, const RichTextStyle&) = default;
};

// A piece of text in one style, or an inline sprite (Text then holds the sprite's name).
struct RichTextSpan {
    std::string Text;
    RichTextStyle Style;
    bool IsSprite = false;

    friend bool operator==(const RichTextSpan&, const RichTextSpan&) = default;
};

std::ostream& operator<<(std::ostream& out, const RichTextSpan& span);

// Splits marked-up text into styled spans. Tags: <color=#RRGGBB> and <color=#RRGGBBAA>, <size=N> (units)
// and <size=N%> (of the current size), <b>, <sprite name="..."> (also <sprite="...">), <link="id">, each
// closed by </color>, </size>, </b>, </link>; quotes around values are optional. A tag that does not
// parse is kept as text, so a stray '<' in a message shows as typed. Closing a tag that is not open does
// nothing. Adjacent text of one style comes out as one span; empty spans are left out.
std::vector<RichTextSpan> ParseRichText(std::string_view text, const RichTextStyle& base);

// Text with every tag ParseRichText understands removed.
std::string StripRichText(std::string_view text);

} // namespace Platform::Render
