/*
 * Checks the sprites that are drawn in code to stand in for real artwork. A sprite is asked for by
 * an address such as "art/item/star/7" or by a direct call, and both share one cache. The tests
 * read single pixels to confirm shape, colour and transparency, and compare whole pixel arrays to
 * tell sprites apart. The last test sets the quick block drawing against the plain pixel-by-pixel
 * one, which needs the cache emptied between the two.
 */
#include "platform/render/PlaceholderArt.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Platform::Render;
namespace Art = Platform::Render::PlaceholderArt;

// Pixels are stored row by row from the top, four bytes each for red, green, blue and alpha. In a
// texture 100 wide, the pixel at x 2, y 1 starts at (1 * 100 + 2) * 4 = 408. Positions are not
// checked, so callers have to stay inside the texture.
std::array<int, 4> PixelAt(const Sprite& sprite, int x, int y) {
    const auto& texture = *sprite.SourceTexture;
    const auto i = static_cast<std::size_t>((y * texture.Width + x) * 4);
    return {texture.Pixels[i], texture.Pixels[i + 1], texture.Pixels[i + 2], texture.Pixels[i + 3]};
}

TEST(PlaceholderArtTest, EveryStandardAddressMakesAWellFormedSpriteOfThatName) {
    const auto addresses = Art::StandardAddresses(3);
    // A set drops duplicates, so equal sizes prove that no address is listed twice.
    std::set<std::string> unique(addresses.begin(), addresses.end());
    EXPECT_EQ(unique.size(), addresses.size());
    for (const auto& address : addresses) {
        const auto sprite = Art::Find(address);
        ASSERT_TRUE(sprite) << address;
        EXPECT_EQ(sprite->Name, address);
        ASSERT_TRUE(sprite->SourceTexture) << address;
        const auto& texture = *sprite->SourceTexture;
        EXPECT_GT(texture.Width, 0) << address;
        EXPECT_EQ(texture.Pixels.size(), static_cast<std::size_t>(texture.Width * texture.Height * 4)) << address;
        EXPECT_EQ(sprite->Region.width, static_cast<float>(texture.Width)) << address;
    }
    EXPECT_EQ(Art::Find("art/item/star/7")->Name, "art/item/star/7");
    EXPECT_EQ(Art::Find("art/icon/blue/OK")->Name, "art/icon/blue/OK");
    // Pointers are compared here: the address and the direct call have to lead to the same cached
    // sprite, not to two equal ones.
    EXPECT_EQ(Art::Find("art/generator/pouch/10"), Art::Generator(Art::BoardPiece::Pouch, 10));
    EXPECT_EQ(Art::Find("art/generator/crate/8")->Name, "art/generator/crate/8");
    // The number has to be visible in the drawing, so 10 and 9 may not give the same pixels.
    EXPECT_NE(Art::Generator(Art::BoardPiece::Pouch, 10)->SourceTexture->Pixels,
              Art::Generator(Art::BoardPiece::Pouch, 9)->SourceTexture->Pixels) << "the charges show";
}

TEST(PlaceholderArtTest, RefusesAddressesItCannotDraw) {
    // Refusal is a null pointer, not an exception. Besides unknown names, the list covers numbers
    // outside the range (0 and 100), leading zeros such as "01", a missing last part, an icon
    // label of four letters where three are accepted, and a sign that cannot be drawn.
    for (const char* address :
         {"art/item/blob/1", "art/item/circle/0", "art/item/circle/100", "art/item/circle/01", "art/item/circle/x",
          "art/item/circle", "art/panel/nope", "art/button/", "art/currency/gold", "art/nav/shop", "art/effect/smoke",
          "art/bar/knob", "art/icon/blue/", "art/icon/blue/ABCD", "art/icon/nocolor/A", "art/icon/blue/#", "art/flask/",
          "art/flask/lid", "art/figure/dragon", "art/figure/", "art/generator/cell/3", "art/generator/pouch/0",
          "art/generator/crate/100", "art/generator/pouch/", "art/generator/crate/07",
          "sprites/item", ""}) {
        EXPECT_EQ(Art::Find(address), nullptr) << address;
    }
}

// The flask's parts stand on one another: layers from their bottom edge, the stream from its top, each as
// wide as the inside of the see-through glass.
TEST(PlaceholderArtTest, TheFlaskPartsFitTheGlass) {
    const auto glass = Art::Flask(Art::FlaskPart::Glass);
    // Index 3 is alpha. The three samples go from the inside through the wall to the outside:
    // nearly clear, nearly solid, fully clear.
    EXPECT_LT(PixelAt(*glass, 50, 150)[3], 64) << "the inside shows what is in it";
    EXPECT_GT(PixelAt(*glass, 8, 150)[3], 200) << "the wall";
    EXPECT_EQ(PixelAt(*glass, 50, 258)[3], 0) << "below the bottom";
    for (const auto part : {Art::FlaskPart::BottomLayer, Art::FlaskPart::Layer, Art::FlaskPart::Line}) {
        // Equal widths let the parts lie on one another without a step at the sides.
        EXPECT_EQ(Art::Flask(part)->Region.width, 78.f);
    }
    // Pivots count upwards, so y 0 is the bottom edge and y 1 the top, the opposite of the texture
    // rows. A layer therefore grows upwards from where it stands, and the stream hangs down from
    // its start.
    EXPECT_EQ(Art::Flask(Art::FlaskPart::Layer)->Pivot, (Platform::Engine::Vector2{0.5f, 0.f}));
    EXPECT_EQ(Art::Flask(Art::FlaskPart::Stream)->Pivot, (Platform::Engine::Vector2{0.5f, 1.f}));
    const auto layer = Art::Flask(Art::FlaskPart::Layer);
    EXPECT_EQ(PixelAt(*layer, 1, 1), (std::array<int, 4>{255, 255, 255, 255})) << "white, to be tinted";
    const auto bottom = Art::Flask(Art::FlaskPart::BottomLayer);
    // This pixel lies near the left edge at the lower end of the layer; a square corner would be
    // opaque here and stick out of the glass.
    EXPECT_EQ(PixelAt(*bottom, 1, 48)[3], 0) << "rounded like the glass's bottom";
    EXPECT_EQ(Art::Find("art/flask/cork"), Art::Flask(Art::FlaskPart::Cork));
    EXPECT_EQ(Art::FlaskParts().size(), 6u);
}

TEST(PlaceholderArtTest, SameRequestSamePixelsAndDifferentRequestsLookDifferent) {
    const auto first = Art::Item(Art::ItemShape::Hexagon, 4);
    EXPECT_EQ(Art::Item(Art::ItemShape::Hexagon, 4), first) << "made once and shared";
    // "first" keeps its sprite alive after the cache lets go of it. The new sprite therefore
    // cannot land at the same memory address, and the pointer comparison below is reliable.
    Art::ClearCache();
    const auto redrawn = Art::Item(Art::ItemShape::Hexagon, 4);
    EXPECT_NE(redrawn, first);
    EXPECT_EQ(redrawn->SourceTexture->Pixels, first->SourceTexture->Pixels);

    std::vector<std::vector<std::uint8_t>> items;
    for (const auto shape : {Art::ItemShape::Circle, Art::ItemShape::Square, Art::ItemShape::Diamond,
                             Art::ItemShape::Triangle, Art::ItemShape::Hexagon, Art::ItemShape::Star}) {
        items.push_back(Art::Item(shape, 1)->SourceTexture->Pixels);
        EXPECT_NE(Art::Item(shape, 1)->SourceTexture->Pixels, Art::Item(shape, 2)->SourceTexture->Pixels)
            << "tiers are told apart";
    }
    // Compares each pair once: six shapes give 15 pairs.
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            EXPECT_NE(items[i], items[j]) << i << " and " << j;
        }
    }

    // Currencies differ in colour at their centres.
    std::set<std::array<int, 4>> centres;
    for (const auto currency :
         {Art::Currency::Energy, Art::Currency::Hard, Art::Currency::Star, Art::Currency::Token, Art::Currency::Dust}) {
        const auto sprite = Art::CurrencyIcon(currency);
        EXPECT_EQ(sprite->Name, "art/currency/" + std::string(Art::CurrencyName(currency)));
        // The sample is taken near the middle of the icon, where its main colour is. Five
        // currencies have to leave five different entries in the set.
        centres.insert(PixelAt(*sprite, 40, 42));
    }
    EXPECT_EQ(centres.size(), 5u);

    // Every figure draws something of its own.
    std::set<std::vector<std::uint8_t>> figures;
    // Runs over the enum by number, which needs the values to be consecutive from 0 with Leaf as
    // the last. A figure added after Leaf would not be tested until this bound and the count of 12
    // below are changed.
    for (int i = 0; i <= static_cast<int>(Art::Figure::Leaf); ++i) {
        const auto figure = static_cast<Art::Figure>(i);
        const auto sprite = Art::FigureSprite(figure);
        // The name has to lead back to the same figure, because addresses are parsed by that name.
        EXPECT_EQ(Art::ParseFigure(Art::FigureName(figure)), figure);
        const auto& pixels = sprite->SourceTexture->Pixels;
        int opaque = 0;
        // Starting at 3 and going in fours visits the alpha bytes alone. More than 100 fairly
        // solid pixels show that the figure is not blank.
        for (std::size_t p = 3; p < pixels.size(); p += 4) {
            opaque += pixels[p] > 128 ? 1 : 0;
        }
        EXPECT_GT(opaque, 100) << sprite->Name;
        figures.insert(pixels);
    }
    EXPECT_EQ(figures.size(), 12u);
}

TEST(PlaceholderArtTest, ShapesAreOpaqueInsideClearOutsideAndSlicedWhereTheyStretch) {
    const auto white = Art::White();
    EXPECT_EQ(PixelAt(*white, 1, 1), (std::array<int, 4>{255, 255, 255, 255}));

    const auto circle = Art::Circle();
    EXPECT_EQ(PixelAt(*circle, 48, 48), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(*circle, 1, 1)[3], 0) << "corners of a disc are clear";

    const auto panel = Art::Panel("light");
    // The borders stay unstretched when the sprite is resized. Together they must be narrower than
    // the texture, so that a strip remains in the middle to stretch.
    EXPECT_GT(panel->BorderLeft, 0.f);
    EXPECT_LT(panel->BorderLeft + panel->BorderRight, static_cast<float>(panel->SourceTexture->Width));
    EXPECT_EQ(PixelAt(*panel, 0, 0)[3], 0) << "rounded corner";
    // The samples at x 48 share a column: y 48 is well inside the panel and y 3 falls in the
    // border line along the top.
    EXPECT_EQ(PixelAt(*panel, 48, 48), (std::array<int, 4>{250, 246, 236, 255})) << "fill";
    EXPECT_EQ(PixelAt(*panel, 48, 3), (std::array<int, 4>{170, 150, 120, 255})) << "border";

    // The fill sits inside the groove's dark rim; both stretch between their rounded ends.
    const auto track = Art::BarTrack();
    const auto fill = Art::BarFill();
    // With equal texture sizes the two can be laid over each other in the same rectangle and still
    // line up.
    EXPECT_EQ(fill->SourceTexture->Width, track->SourceTexture->Width);
    EXPECT_EQ(fill->SourceTexture->Height, track->SourceTexture->Height);
    EXPECT_GT(track->BorderLeft, 0.f);
    EXPECT_LT(track->BorderLeft + track->BorderRight, static_cast<float>(track->SourceTexture->Width));
    // At y 1 the track is solid and the fill is clear, so the rim stays visible above a full bar.
    EXPECT_EQ(PixelAt(*track, 48, 1)[3], 255);
    EXPECT_EQ(PixelAt(*fill, 48, 1)[3], 0);
    EXPECT_EQ(PixelAt(*fill, 48, 20)[3], 255);

    const auto frame = Art::Panel("frame");
    EXPECT_EQ(PixelAt(*frame, 48, 48)[3], 0) << "a frame is only its border";

    const auto button = Art::Button("green");
    EXPECT_GT(button->BorderTop, 0.f);
    EXPECT_EQ(PixelAt(*button, 48, 60)[3], 255);

    // The tier badge sits at the bottom right, white with a dark ring, the number drawn in it.
    const auto item = Art::Item(Art::ItemShape::Circle, 3);
    EXPECT_EQ(PixelAt(*item, 0, 0)[3], 0);
    // The badge is centred on (104, 104), and 20 pixels above that lies its dark ring.
    const auto badgeRing = PixelAt(*item, 104, 104 - 20);
    EXPECT_LT(badgeRing[0], 80);
    int dark = 0;
    // Counts dark pixels in a 24 by 24 square around the badge's centre. Its corners reach about
    // 17 pixels out, short of the ring sampled at 20, so the dark pixels found belong to the
    // digit.
    for (int y = 92; y < 116; ++y) {
        for (int x = 92; x < 116; ++x) {
            dark += PixelAt(*item, x, y)[0] < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 40) << "the digit is drawn inside the badge";
}

// Skipping whole blocks is only a shortcut: every sprite, at every tier, comes out pixel for pixel as it
// does when each pixel is worked out by itself.
TEST(PlaceholderArtTest, DrawingByBlocksGivesTheSamePixelsAsDrawingEveryPixel) {
    auto addresses = Art::StandardAddresses();
    // The icon labels are free text, so a few of one, two and three characters are added by hand.
    for (const char* icon : {"art/icon/blue/OK", "art/icon/green/7", "art/icon/red/ABC"}) {
        addresses.emplace_back(icon);
    }
    const auto draw = [&addresses](bool everyPixel) {
        // The cache is emptied before drawing, or sprites made in the other mode would be handed
        // back and the comparison would prove nothing.
        Art::ClearCache();
        Art::DrawEveryPixel(everyPixel);
        std::vector<std::shared_ptr<const Sprite>> sprites;
        for (const auto& address : addresses) {
            sprites.push_back(Art::Find(address));
        }
        // The mode is a global setting. It is put back and the cache emptied again, so later tests
        // do not get sprites from this one; the returned list keeps its own sprites alive.
        Art::DrawEveryPixel(false);
        Art::ClearCache();
        return sprites;
    };
    const auto slow = draw(true);
    const auto fast = draw(false);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        // Both have to exist before their pixels are read; a null here would otherwise crash the
        // run instead of naming the address.
        ASSERT_TRUE(slow[i] && fast[i]) << addresses[i];
        EXPECT_EQ(fast[i]->SourceTexture->Pixels, slow[i]->SourceTexture->Pixels) << addresses[i];
    }
}

} // namespace
