#pragma once

#include <string>
#include <string_view>

namespace Platform::Ui {

// UTF-8 text (what labels and the game hold) to code points (what text fields edit) and back. Malformed
// bytes and surrogate code points become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

} // namespace Platform::Ui
