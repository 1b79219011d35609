#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Render::PlaceholderArt {

// Generated stand-in art: simple, readable shapes drawn into textures in memory. The same request always
// gives the same pixels, and each sprite is made once and shared. Addresses:
//
//   art/white                      4 x 4 white, for solid tinted rectangles
//   art/shape/circle               white disc, tintable
//   art/shape/rounded              white rounded rectangle, nine-sliced, tintable
//   art/panel/<style>              rounded panel with a border, nine-sliced (PanelStyles())
//   art/button/<color>             raised rounded button, nine-sliced (ButtonColors())
//   art/icon/<color>/<label>       round icon with one to three characters (letters, digits, + - x ? ! / %)
//   art/item/<shape>/<tier>        board item: a coloured shape with its tier number, tier 1 to MaxTier
//   art/generator/<piece>/<n>      a board item that gives out items (a pouch or a crate) with a badge of its
//                                  n charges (1 to MaxTier)
//   art/currency/<kind>            currency icon (energy, hard, star, token, dust)
//   art/nav/<screen>               white navigation glyph, tintable: a house, a flag, a gear (home, adventure,
//                                  settings)
//   art/effect/sparkle             a soft four-pointed glow, for things landing
//   art/flask/<part>               a potion flask in parts (FlaskParts()): the see-through glass, the white
//                                  layers of potion inside it (bottom and upper ones), the surface line, the
//                                  pouring stream and the cork; the white parts are tinted, and each part's
//                                  pivot and size (FlaskPixelsPerUnit) make them fit one another
//   art/bar/track                  the sunken groove of a progress bar, nine-sliced
//   art/bar/fill                   the filled part of a progress bar, white with a shine, nine-sliced, tintable
//   art/figure/<name>              a figure of a playfield: a falling flower, a bud, insects, a basket, a
//                                  bubble, a heart and effects (FigureName())
//   art/board/<name>               a piece of the board screen (BoardPieceName()): the cell tile (white,
//                                  nine-sliced, tintable), the marks over an item (selection, merge
//                                  highlight, hint, checkmark, drop, the recharge clock), the overlays of a
//                                  locked, bubbled and blocking item, the arrow of a chain, the items off the
//                                  chains (a pouch and a crate) and the drop machine

enum class ItemShape { Circle, Square, Diamond, Triangle, Hexagon, Star };
enum class Currency { Energy, Hard, Star, Token, Dust };
enum class Navigation { Home, Adventure, Settings };
enum class Figure { Flower, Bud, Wasp, Spider, Web, Basket, Bubble, Heart, Magnet, Splash, Burst, Leaf };
enum class BoardPiece {
    Cell, Selection, Highlight, Hint, Checkmark, Drop, Lock, Bubble, Bramble, Clock, Arrow, Pouch, Crate, Machine
};

inline constexpr int MaxTier = 99;

std::string_view ShapeName(ItemShape shape);
std::optional<ItemShape> ParseShape(std::string_view name);
std::string_view CurrencyName(Currency currency);
std::optional<Currency> ParseCurrency(std::string_view name);
std::string_view NavigationName(Navigation navigation);
std::optional<Navigation> ParseNavigation(std::string_view name);
std::string_view FigureName(Figure figure);
std::optional<Figure> ParseFigure(std::string_view name);
std::string_view BoardPieceName(BoardPiece piece);
std::optional<BoardPiece> ParseBoardPiece(std::string_view name);
const std::vector<std::string>& PanelStyles();
const std::vector<std::string>& ButtonColors();

std::shared_ptr<const Sprite> White();
std::shared_ptr<const Sprite> Circle();
std::shared_ptr<const Sprite> RoundedRect();
// Null for a style or colour not in the lists above.
std::shared_ptr<const Sprite> Panel(std::string_view style);
std::shared_ptr<const Sprite> Button(std::string_view color);
// Null for an unknown colour (ButtonColors()) or an empty or too long label; letters are drawn upper-case.
std::shared_ptr<const Sprite> Icon(std::string_view color, std::string_view label);
// Null for a tier outside 1..MaxTier.
std::shared_ptr<const Sprite> Item(ItemShape shape, int tier);
std::shared_ptr<const Sprite> CurrencyIcon(Currency currency);
std::shared_ptr<const Sprite> NavigationIcon(Navigation navigation);
std::shared_ptr<const Sprite> Sparkle();
std::shared_ptr<const Sprite> BarTrack();
std::shared_ptr<const Sprite> BarFill();

enum class FlaskPart { Glass, BottomLayer, Layer, Line, Stream, Cork };
std::string_view FlaskPartName(FlaskPart part);
const std::vector<std::string>& FlaskParts();
// A flask is 1 unit wide and 2.6 units tall at this density; a layer of potion is 0.5 units tall.
inline constexpr float FlaskPixelsPerUnit = 100.f;
std::shared_ptr<const Sprite> Flask(FlaskPart part);
std::shared_ptr<const Sprite> FigureSprite(Figure figure);
std::shared_ptr<const Sprite> BoardPieceSprite(BoardPiece piece);
// Null for a piece other than Pouch and Crate, or charges outside 1..MaxTier.
std::shared_ptr<const Sprite> Generator(BoardPiece piece, int charges);

// The sprite for any address above, or null when the address is not one of them.
std::shared_ptr<const Sprite> Find(std::string_view address);
// Forgets the sprites made so far (their holders keep theirs); the next request draws anew.
void ClearCache();
// Shapes are drawn skipping the blocks of pixels that lie wholly in or out of them; with `everyPixel` each
// pixel is worked out by itself, the slow way to the same pixels, to compare against.
void DrawEveryPixel(bool everyPixel);
// Every fixed address (items up to `maxTier`; icons are left out, their labels are open-ended).
std::vector<std::string> StandardAddresses(int maxTier = 12);

} // namespace Platform::Render::PlaceholderArt
