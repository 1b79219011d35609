#pragma once

#include "platform/engine/Math.h"
#include "platform/render/IRenderer.h"
#include "platform/render/RichText.h"
#include "platform/render/Text.h"

#include <string>
#include <vector>

namespace Platform::Render {

struct TextLayoutSettings {
    // The box the text is laid out in, in pixels.
    float Width = 0.f;
    float Height = 0.f;
    TextAlignment Alignment = TextAlignment::Center;
    bool WordWrap = true;
    // Pixels per unit of the spans' sizes.
    float Scale = 1.f;

    friend bool operator==(const TextLayoutSettings&, const TextLayoutSettings&) = default;
};

// A run placed in the box: Box is in pixels from the box's top-left corner, y growing downwards.
struct LaidOutRun {
    std::string Text;
    RichTextStyle Style;
    bool IsSprite = false;
    float PixelSize = 0.f;
    Engine::Rect Box;
};

struct TextLayoutResult {
    std::vector<LaidOutRun> Runs;
    int LineCount = 0;
    // Extent of the laid-out lines, in pixels.
    float Width = 0.f;
    float Height = 0.f;
};

// Places styled spans in a box: explicit line breaks, word wrap at spaces (a word wider than the box gets
// a line of its own and overflows), lines stacked from the top with the tallest run setting each line's
// height, runs sitting on the line's bottom, then the whole block aligned. Inline sprites are squares of
// their style's size. Spaces that end a wrapped line are dropped.
TextLayoutResult LayoutText(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& settings,
                            ITextMeasurer& measurer);

} // namespace Platform::Render
