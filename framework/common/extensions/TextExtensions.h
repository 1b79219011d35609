#pragma once

#include <optional>
#include <string>

namespace Platform::Render {
class Text;
}

namespace Quillmoor::Fablegrove::Common {

class TextExtensions {
public:
    // The label's text; none without a label.
    static std::optional<std::string> GetTextSafe(const Platform::Render::Text* text);
    // Nothing without a label. An empty or missing value gives way to `defaultValue` (or ""); an empty
    // result hides the label's object and leaves its text, anything else shows the object with that text.
    static void SetTextSafe(Platform::Render::Text* text, std::optional<std::string> value,
                            std::optional<std::string> defaultValue = std::nullopt);
};

} // namespace Quillmoor::Fablegrove::Common
