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
//   art/currency/<kind>            currency icon (energy, hard, star, token, dust)
//   art/figure/<name>              a figure of a playfield: a falling flower, a bud, insects, a basket, a
//                                  bubble, a heart and effects (FigureName())

enum class ItemShape { Circle, Square, Diamond, Triangle, Hexagon, Star };
enum class Currency { Energy, Hard, Star, Token, Dust };
enum class Figure { Flower, Bud, Wasp, Spider, Web, Basket, Bubble, Heart, Magnet, Splash, Burst, Leaf };

inline constexpr int MaxTier = 99;

std::string_view ShapeName(ItemShape shape);
std::optional<ItemShape> ParseShape(std::string_view name);
std::string_view CurrencyName(Currency currency);
std::optional<Currency> ParseCurrency(std::string_view name);
std::string_view FigureName(Figure figure);
std::optional<Figure> ParseFigure(std::string_view name);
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
std::shared_ptr<const Sprite> FigureSprite(Figure figure);

// The sprite for any address above, or null when the address is not one of them.
std::shared_ptr<const Sprite> Find(std::string_view address);
// Forgets the sprites made so far (their holders keep theirs); the next request draws anew.
void ClearCache();
// Every fixed address (items up to `maxTier`; icons are left out, their labels are open-ended).
std::vector<std::string> StandardAddresses(int maxTier = 12);

} // namespace Platform::Render::PlaceholderArt
