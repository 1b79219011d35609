#include "flow/network/LogMasking.h"

#include <gtest/gtest.h>
#include <string>

namespace Quillmoor::Fablegrove::Network {
namespace {

std::string JsonArrayOf(std::size_t bytes) {
    // ["aaaa…"] of exactly `bytes` characters.
    return "[\"" + std::string(bytes - 4, 'a') + "\"]";
}

TEST(LogMaskingTest, LongBodiesAreCutAndHugeOnesShownByTheirLengthOnly) {
    EXPECT_EQ(MaskBodyForLog(""), "");
    EXPECT_EQ(MaskBodyForLog(R"({"token":"t","n":1})"), R"({"token":"***","n":1})");

    const auto fits = JsonArrayOf(MaxLoggedBodyChars);
    EXPECT_EQ(MaskBodyForLog(fits), fits);

    const auto longer = JsonArrayOf(MaxLoggedBodyChars + 100);
    const auto cut = MaskBodyForLog(longer);
    EXPECT_EQ(cut, longer.substr(0, MaxLoggedBodyChars) + "... <" + std::to_string(longer.size()) + " bytes in all>");

    // A token past the cut is masked all the same: the whole body is masked before it is cut.
    const auto tokenLate = "[\"" + std::string(MaxLoggedBodyChars, 'a') + "\",{\"token\":\"secret\"}]";
    EXPECT_EQ(MaskBodyForLog(tokenLate).find("secret"), std::string::npos);

    const auto huge = JsonArrayOf(MaxMaskedBodyBytes + 1);
    EXPECT_EQ(MaskBodyForLog(huge), "<" + std::to_string(huge.size()) + " bytes>");
}

TEST(LogMaskingTest, ACutNeverSplitsACharacter) {
    // Two-byte characters from the first one on: a cut at an odd byte would land inside one.
    std::string text = "[\"a";
    while (text.size() < MaxLoggedBodyChars + 10) {
        text += "\xC3\xA9";
    }
    text += "\"]";
    const auto cut = MaskBodyForLog(text);
    const auto kept = cut.substr(0, cut.find("... <"));
    EXPECT_LE(kept.size(), MaxLoggedBodyChars);
    EXPECT_EQ((kept.size() - 3) % 2, 0u) << "whole characters only";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Network
