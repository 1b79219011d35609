#pragma once

#include <cstddef>
#include <string_view>

namespace Platform::Render::Utf8 {

// Length in bytes of the sequence that starts with `lead` (1 for stray continuation bytes, so a broken
// string still advances).
constexpr std::size_t SequenceLength(unsigned char lead) noexcept {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

constexpr std::size_t CountCodepoints(std::string_view text) noexcept {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        i += SequenceLength(static_cast<unsigned char>(text[i]));
    }
    return count;
}

} // namespace Platform::Render::Utf8
