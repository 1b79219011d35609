/*
 * Checks how ScaleRegion resamples part of a texture to a given size, and when UniformColor
 * reports a single colour. Sources are one-row textures written as RGBA numbers, while results
 * come back as packed ARGB, so the same colour has its bytes in a different order on each side.
 */
#include "platform/render/TextureScaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using Platform::Engine::Rect;
using Platform::Render::ScaleRegion;
using Platform::Render::Texture;
using Platform::Render::UniformColor;

// One row of RGBA pixels.
Texture Row(std::initializer_list<std::uint32_t> rgba) {
    Texture texture;
    texture.Width = static_cast<int>(rgba.size());
    texture.Height = 1;
    for (const std::uint32_t pixel : rgba) {
        // The highest byte goes first, so 0xff0000ff is stored as ff, 00, 00, ff: opaque red.
        for (const int shift : {24, 16, 8, 0}) {
            texture.Pixels.push_back(static_cast<std::uint8_t>(pixel >> shift));
        }
    }
    return texture;
}

constexpr std::uint32_t Red = 0xff0000ff;
constexpr std::uint32_t Green = 0x00ff00ff;
constexpr std::uint32_t Blue = 0x0000ffff;
constexpr std::uint32_t Clear = 0x00000000;

} // namespace

TEST(TextureScalingTest, StretchesBilinearlyWithTheEndsKeepingTheirColours) {
    const auto scaled = ScaleRegion(Row({Red, Blue}), Rect(0.f, 0.f, 2.f, 1.f), 4, 2);
    ASSERT_EQ(scaled.Width, 4);
    ASSERT_EQ(scaled.Height, 2);
    // Four pixels over two have their centres at 0.25, 0.75, 1.25 and 1.75, and the source centres
    // lie at 0.5 and 1.5. The outer two keep the end colours; the second is three quarters red,
    // 255 * 0.75 = bf, and one quarter blue, 40.
    const std::vector<std::uint32_t> row = {0xffff0000, 0xffbf0040, 0xff4000bf, 0xff0000ff};
    EXPECT_EQ(std::vector<std::uint32_t>(scaled.Argb.begin(), scaled.Argb.begin() + 4), row);
    EXPECT_EQ(std::vector<std::uint32_t>(scaled.Argb.begin() + 4, scaled.Argb.end()), row);

    const auto mirrored = ScaleRegion(Row({Red, Blue}), Rect(0.f, 0.f, 2.f, 1.f), 2, 1, true);
    EXPECT_EQ(mirrored.Argb, (std::vector<std::uint32_t>{0xff0000ff, 0xffff0000}));
}

TEST(TextureScalingTest, TransparentNeighboursFadeTheEdgeWithoutDarkeningIt) {
    const auto scaled = ScaleRegion(Row({Red, Clear}), Rect(0.f, 0.f, 2.f, 1.f), 4, 1);
    // Alpha falls while red stays at ff. A plain average with the clear pixel's zeros would darken
    // the second red to bf.
    EXPECT_EQ(scaled.Argb, (std::vector<std::uint32_t>{0xffff0000, 0xbfff0000, 0x40ff0000, 0x00000000}));
}

TEST(TextureScalingTest, SamplesStayInsideTheRegion) {
    // The middle of three, as one piece of a nine-sliced sprite: its neighbours never show.
    const auto scaled = ScaleRegion(Row({Red, Green, Blue}), Rect(1.f, 0.f, 1.f, 1.f), 5, 3);
    // An empty result would pass the loop below unnoticed.
    ASSERT_EQ(scaled.Argb.size(), 15u);
    for (const std::uint32_t pixel : scaled.Argb) {
        EXPECT_EQ(pixel, 0xff00ff00u);
    }
}

TEST(TextureScalingTest, NothingToScaleGivesNothing) {
    const Texture texture = Row({Red, Blue});
    Texture missing = texture;
    // Two RGBA pixels need eight bytes, so four are too few for the stated size.
    missing.Pixels.resize(4);
    for (const auto& scaled : {ScaleRegion(texture, Rect(0.f, 0.f, 2.f, 1.f), 0, 4),
                               ScaleRegion(texture, Rect(0.f, 0.f, 0.f, 1.f), 4, 4),
                               ScaleRegion(missing, Rect(0.f, 0.f, 2.f, 1.f), 4, 4), ScaleRegion(Texture{}, Rect(), 4, 4)}) {
        EXPECT_TRUE(scaled.Argb.empty());
        EXPECT_EQ(scaled.Width, 0);
    }
}

TEST(TextureScalingTest, UniformColourOnlyForTexturesOfOneColour) {
    EXPECT_EQ(UniformColor(Row({Red, Red, Red})), 0xffff0000u);
    // The last pixel differs by one step of alpha, which is enough to break uniformity.
    EXPECT_EQ(UniformColor(Row({Red, Red, 0xff0000fe})), std::nullopt);
    EXPECT_EQ(UniformColor(Texture{}), std::nullopt);
}
