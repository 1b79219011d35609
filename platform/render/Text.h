#pragma once

#include "platform/render/Graphic.h"

#include <string>

namespace Platform::Render {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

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
};

} // namespace Platform::Render
