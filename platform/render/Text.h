#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/render/Graphic.h"

#include <string>
#include <vector>

namespace Platform::Render {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Where a <link="id"> part of a text was drawn, in screen pixels (origin bottom-left, y up). A link that
// wraps onto several lines has one region per line.
struct TextLinkRegion {
    std::string Id;
    Engine::Rect Bounds;
};

// A text label on a canvas. With RichText the text may hold the tags <color=#RRGGBB[AA]>, <size=N>, <b>,
// <sprite name="..."> and <link="id">.
class Text final : public Engine::ComponentT<Text, Graphic> {
public:
    std::string Value;
    float FontSize = 36.f;
    TextAlignment Alignment = TextAlignment::Center;
    bool RichText = true;
    bool Bold = false;
    bool WordWrap = true;

    // Written by the renderer each time the text is drawn; empty while it is not drawn.
    Engine::PerInstance<std::vector<TextLinkRegion>> LinkRegions;

    // The id of the link drawn under `screenPoint`, or empty.
    std::string LinkAt(Engine::Vector2 screenPoint) const {
        for (const auto& region : LinkRegions) {
            if (region.Bounds.Contains(screenPoint)) {
                return region.Id;
            }
        }
        return {};
    }
};

} // namespace Platform::Render
