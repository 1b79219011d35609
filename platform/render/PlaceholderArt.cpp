/*
 * Draws sprites in code and hands them out by address. A public function builds an address, and
 * Cached returns the sprite kept under it or runs the matching Make function, which fills shapes
 * given as signed distances into a Raster and turns that into a texture with a sprite over it.
 * Find goes from an address string back to the same public functions, so both routes share one
 * cache entry. The cache and the every-pixel switch are process-wide state used without a lock, so
 * callers must not run these functions concurrently. Raster positions are in pixels with y down.
 */
#include "platform/render/PlaceholderArt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace Platform::Render::PlaceholderArt {

using Engine::Color;
using Engine::Vector2;

namespace {

// Returned by reference so that DrawEveryPixel can set what ForEachCovered reads. When true, the
// distance is evaluated at each pixel of a shape's box instead of block by block.
bool& EveryPixelDrawn() {
    static bool everyPixel = false;
    return everyPixel;
}

// ---- drawing --------------------------------------------------------------------------------------------

// A shape as a signed distance in pixels (negative inside) and the box it stays in, so filling it only
// visits the pixels it can touch.
struct Shape {
    // Must not change faster than the point moves. VisitBlock judges a whole block by the value at
    // its middle, so a steeper function could have covered pixels skipped or edge pixels filled
    // solid.
    std::function<float(Vector2)> distance;
    // The box may be larger than the shape, which costs only time. If it is too small, the shape
    // is cut off, as ForEachCovered looks just one pixel beyond it.
    Vector2 min;
    Vector2 max;
};

// Float RGBA with straight alpha; shapes are blended over what is there with one pixel of anti-aliasing.
class Raster {
public:
    // Starts fully transparent. Rows run top to bottom, with pixel (x, y) at index y * width + x,
    // the same order the texture gets in ToSprite.
    Raster(int width, int height)
        : _width(width), _height(height), _pixels(static_cast<std::size_t>(width * height), Color::Clear()) {}

    // Coverage scales only the alpha, so an opaque colour over a half covered edge pixel is
    // blended with alpha 0.5. Later fills lie over earlier ones, which is why the Make functions
    // draw from back to front.
    void Fill(const Shape& shape, Color color) {
        ForEachCovered(shape, [&](int x, int y, float coverage) { Blend(x, y, color.WithAlpha(color.a * coverage)); });
    }

    // Makes the shape's pixels transparent again (with the same anti-aliased edge).
    void Erase(const Shape& shape) {
        // Only the alpha shrinks, by the share that is covered: coverage 0.25 leaves three
        // quarters of it, and coverage 1 leaves nothing. The colour channels stay as they were.
        ForEachCovered(shape, [&](int x, int y, float coverage) {
            _pixels[static_cast<std::size_t>(y * _width + x)].a *= 1.f - coverage;
        });
    }

    // Blends `color` by a coverage mask of the raster's size.
    void FillMask(const std::vector<float>& mask, Color color) {
        // The index is turned back into x and y with this raster's width, so a mask made for
        // another width would come out skewed.
        for (std::size_t i = 0; i < mask.size(); ++i) {
            // The cap at 1 below matters because DrawLabel sums cell areas, and rounding may take
            // such a sum slightly over 1.
            if (mask[i] > 0.f) {
                Blend(static_cast<int>(i) % _width, static_cast<int>(i) / _width,
                      color.WithAlpha(color.a * std::min(mask[i], 1.f)));
            }
        }
    }

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Converts the float pixels to 8-bit RGBA and wraps them in a sprite covering the whole
    // texture. One `border`, in pixels, serves all four sides; zero means nothing is set apart for
    // slicing. The raster itself is left unchanged.
    std::shared_ptr<const Sprite> ToSprite(std::string name, float border = 0.f, Vector2 pivot = {0.5f, 0.5f}) const {
        auto texture = std::make_shared<Texture>();
        // Copied here and moved into the sprite further down; the other way round the texture
        // would get a moved-from name.
        texture->Name = name;
        texture->Width = _width;
        texture->Height = _height;
        texture->Pixels.reserve(_pixels.size() * 4);
        for (const auto& p : _pixels) {
            for (const float channel : {p.r, p.g, p.b, p.a}) {
                // Clamped before rounding so that the cast to a byte can't wrap. A channel of 0.5
                // gives 127.5, which lround takes to 128.
                texture->Pixels.push_back(
                    static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f)));
            }
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->Name = std::move(name);
        sprite->SourceTexture = std::move(texture);
        sprite->Region = Engine::Rect(0.f, 0.f, static_cast<float>(_width), static_cast<float>(_height));
        sprite->BorderLeft = sprite->BorderRight = sprite->BorderTop = sprite->BorderBottom = border;
        sprite->Pivot = pivot;
        return sprite;
    }

private:
    // Calls `visit(x, y, coverage)` for every pixel the shape covers, with one pixel of anti-aliasing.
    // Every shape's distance changes by at most the distance moved, so one evaluation at a block's middle
    // tells whether the whole block is out of the shape or fully in it; a block across an edge is split in
    // four, down to blocks of two by two, which are evaluated pixel by pixel. The pixels come out the same
    // either way.
    template <class Visit>
    void ForEachCovered(const Shape& shape, const Visit& visit) {
        // One pixel wider than the shape's box, since anti-aliasing reaches half a pixel past the
        // edge, and then cut to the raster so that a visitor never indexes outside it. A circle of
        // radius 46 around 48 spans 2 to 94, so x runs from 1 up to, but not including, 95. A box
        // wholly off the raster leaves an empty range.
        const int x0 = std::max(0, static_cast<int>(std::floor(shape.min.x - 1.f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(shape.min.y - 1.f)));
        const int x1 = std::min(_width, static_cast<int>(std::ceil(shape.max.x + 1.f)));
        const int y1 = std::min(_height, static_cast<int>(std::ceil(shape.max.y + 1.f)));
        if (EveryPixelDrawn()) {
            VisitEachPixel(shape, visit, x0, y0, x1, y1);
            return;
        }
        // Blocks are laid out from the corner of the box, not at multiples of 16 in the raster.
        // The last ones in a row or column are cut to the box.
        for (int by = y0; by < y1; by += BlockSize) {
            for (int bx = x0; bx < x1; bx += BlockSize) {
                VisitBlock(shape, visit, bx, by, std::min(bx + BlockSize, x1), std::min(by + BlockSize, y1));
            }
        }
    }

    // Covers the pixels from x0 up to but not including x1, and likewise for y. The parts of a
    // split never overlap, so a pixel is visited at most once; a second visit would blend a
    // see-through colour twice. A side of 16 goes to 8, 4 and 2, so the recursion is at most three
    // splits deep.
    template <class Visit>
    static void VisitBlock(const Shape& shape, const Visit& visit, int x0, int y0, int x1, int y1) {
        if (x1 - x0 <= 2 && y1 - y0 <= 2) {
            VisitEachPixel(shape, visit, x0, y0, x1, y1);
            return;
        }
        // From the middle of the block to its farthest pixel centre, and a margin for rounding.
        const float halfWidth = static_cast<float>(x1 - x0 - 1) / 2.f;
        const float halfHeight = static_cast<float>(y1 - y0 - 1) / 2.f;
        const float reach = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight) + 0.01f;
        // The middle of a block usually lies between pixel centres. For a full block the farthest
        // centre is sqrt(7.5 * 7.5 * 2), about 10.61 pixels away, or 10.62 with the margin.
        const float d = shape.distance({static_cast<float>(x0 + x1) / 2.f, static_cast<float>(y0 + y1) / 2.f});
        // Coverage is 0.5 - d, so nothing is drawn from half a pixel outside onwards. A full block
        // whose middle is 11.2 pixels outside has 11.2 - 10.62 = 0.58 left, and all 256 pixels are
        // dismissed after one evaluation.
        if (d - reach >= 0.5f) {
            return;
        }
        // Even the farthest centre is at least half a pixel inside, where coverage is 1, so the
        // block is filled without asking for the distance again.
        if (d + reach <= -0.5f) {
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    visit(x, y, 1.f);
                }
            }
            return;
        }
        // A side of two or less is not split: the middle is set to the far end and the checks
        // below drop the empty parts. A block 16 wide and 2 high gives two parts, not four.
        const int xm = x1 - x0 > 2 ? (x0 + x1) / 2 : x1;
        const int ym = y1 - y0 > 2 ? (y0 + y1) / 2 : y1;
        VisitBlock(shape, visit, x0, y0, xm, ym);
        if (xm < x1) {
            VisitBlock(shape, visit, xm, y0, x1, ym);
        }
        if (ym < y1) {
            VisitBlock(shape, visit, x0, ym, xm, y1);
            if (xm < x1) {
                VisitBlock(shape, visit, xm, ym, x1, y1);
            }
        }
    }

    template <class Visit>
    static void VisitEachPixel(const Shape& shape, const Visit& visit, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Pixels are sampled at their centres, hence the half pixel added to the indices.
                const float d = shape.distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                // An edge running through the pixel's centre has d = 0 and covers half of it. At
                // 0.25 outside the coverage is 0.25, and from 0.5 inside it is 1.
                const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
                if (coverage > 0.f) {
                    visit(x, y, coverage);
                }
            }
        }
    }

    // Halves evenly down to the two pixel blocks where VisitBlock stops splitting.
    static constexpr int BlockSize = 16;

    // Source-over blending with straight alpha: colours are weighted by their alphas and divided
    // by the resulting alpha. White at alpha 0.5 over opaque black gives alpha 0.5 + 1 * 0.5 = 1
    // and channels of 0.5. Over a fully transparent pixel the target has no weight, so the
    // source's colour arrives unchanged and edges don't pick up the colour of the empty
    // background.
    void Blend(int x, int y, Color source) {
        Color& target = _pixels[static_cast<std::size_t>(y * _width + x)];
        const float outAlpha = source.a + target.a * (1.f - source.a);
        // Both are transparent; dividing by zero below would leave NaN in the pixel.
        if (outAlpha <= 0.f) {
            return;
        }
        const auto mix = [&](float s, float t) { return (s * source.a + t * target.a * (1.f - source.a)) / outAlpha; };
        // The new colour is complete before it is assigned, which it has to be, as mix still reads
        // the old alpha through the reference.
        target = Color(mix(source.r, target.r), mix(source.g, target.g), mix(source.b, target.b), outAlpha);
    }

    int _width;
    int _height;
    std::vector<Color> _pixels;
};

// Multiplies the channels and keeps the alpha. A factor below 1 darkens; one above 1 brightens
// until a channel stops at 1, as for MakeItem's lowest tier with 1.08.
Color Shade(Color c, float factor) {
    return {std::clamp(c.r * factor, 0.f, 1.f), std::clamp(c.g * factor, 0.f, 1.f), std::clamp(c.b * factor, 0.f, 1.f),
            c.a};
}
// White takes the colour's own alpha, so moving towards it doesn't make a see-through colour more
// opaque.
Color Lighten(Color c, float amount) {
    return Color::Lerp(c, Color::White().WithAlpha(c.a), amount);
}

Shape CircleShape(Vector2 centre, float radius) {
    return {[=](Vector2 p) { return Vector2::Distance(p, centre) - radius; }, centre - Vector2{radius, radius},
            centre + Vector2{radius, radius}};
}

// The absolute values fold the point into one quarter, and q is its position relative to the
// centre of that quarter's corner circle. Beyond that centre on both axes the distance to the
// circle counts, otherwise the nearer side does. With half sizes 44 and radius 20, a point 50 to
// the right of the middle has q = (26, -24), so the result is 26 - 20 = 6. Keep `radius` within
// the smaller half size, or the ends fall short of `half`.
Shape RoundedBoxShape(Vector2 centre, Vector2 half, float radius) {
    return {
        [=](Vector2 p) {
            const Vector2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
            const Vector2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
            return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.f) - radius;
        },
        centre - half, centre + half};
}

// Any simple polygon, convex or not: distance to the nearest edge, negative inside (even-odd rule).
Shape PolygonShape(std::vector<Vector2> points) {
    // Needs at least one point. The outline closes by itself, so the first point must not be
    // repeated at the end.
    Vector2 min = points.front();
    Vector2 max = points.front();
    for (const auto& p : points) {
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    // The points move into the function only now, after the box has been worked out from them.
    // From here on the shape owns them.
    return {[points = std::move(points)](Vector2 p) {
                float best = 1e30f;
                bool inside = false;
                // j trails i by one and starts at the last point, which brings in the closing
                // edge. Three points give the pairs 2-0, 0-1 and 1-2.
                for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const Vector2 a = points[j];
                    const Vector2 b = points[i];
                    const Vector2 edge = b - a;
                    // How far along the edge the nearest point lies, held to 0..1 so that it stays
                    // between the ends. The lower limit on the divisor covers two equal points in
                    // a row: t is then 0 and the distance to that point is used.
                    const float t =
                        std::clamp(Vector2::Dot(p - a, edge) / std::max(edge.SqrMagnitude(), 1e-6f), 0.f, 1.f);
                    best = std::min(best, Vector2::Distance(p, a + edge * t));
                    // Counts the edges crossed by a ray to the right; an odd number means inside.
                    // Comparing both ends with the same strict test counts a corner shared by two
                    // edges once, and it leaves out level edges before the division by b.y - a.y.
                    // For p = (4, 4), an edge from (10, 0) to (10, 8) is crossed at x = 10 and
                    // flips the flag.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                        inside = !inside;
                    }
                }
                return inside ? -best : best;
            },
            min, max};
}

// Grows (positive) or shrinks a shape by `amount` pixels.
Shape Grow(Shape shape, float amount) {
    // Moving the zero line of a distance moves the edge by the same amount all round. A polygon's
    // corners come out rounded when grown, because the points at one distance from a corner form
    // an arc. The box must move along, or the added rim would be cut off.
    return {[distance = std::move(shape.distance), amount](Vector2 p) { return distance(p) - amount; },
            shape.min - Vector2{amount, amount}, shape.max + Vector2{amount, amount}};
}

// What is in either.
Shape Union(Shape a, Shape b) {
    // Taking the smaller distance before Grow is the same as growing both shapes by themselves,
    // which MakeFlaskPart relies on when it shrinks the tube.
    return {[da = std::move(a.distance), db = std::move(b.distance)](Vector2 p) { return std::min(da(p), db(p)); },
            Vector2::Min(a.min, b.min), Vector2::Max(a.max, b.max)};
}

// What is in `outer` but not in `inner`.
Shape Ring(Shape outer, Shape inner) {
    // Negating the inner distance swaps its inside and outside, and the larger value is negative
    // only where both conditions hold. Taking something away can't extend the shape, so the outer
    // box is enough. Parts of `inner` that lie beyond `outer` have no effect.
    return {[o = std::move(outer.distance), i = std::move(inner.distance)](Vector2 p) { return std::max(o(p), -i(p)); },
            outer.min, outer.max};
}

// The sine is subtracted because y points down, so 90 degrees is straight up and the points run
// anticlockwise on screen. Four sides starting at 90 give top, left, bottom and right.
std::vector<Vector2> RegularPolygon(Vector2 centre, float radius, int sides, float startDegrees) {
    std::vector<Vector2> points;
    for (int i = 0; i < sides; ++i) {
        const float a =
            (startDegrees + 360.f * static_cast<float>(i) / static_cast<float>(sides)) * Engine::Mathf::Deg2Rad;
        points.push_back({centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)});
    }
    return points;
}

// Outer and inner corners alternate, 180 / tips degrees apart, with the first tip straight up.
// Five tips put an outer corner at 90 degrees, an inner one at 126 and the next outer one at 162.
std::vector<Vector2> StarPoints(Vector2 centre, float outer, float inner, int tips) {
    std::vector<Vector2> points;
    for (int i = 0; i < tips * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = (90.f + 180.f * static_cast<float>(i) / static_cast<float>(tips)) * Engine::Mathf::Deg2Rad;
        points.push_back({centre.x + r * std::cos(a), centre.y - r * std::sin(a)});
    }
    return points;
}

// Points given in 0..1 of a square `size` pixels wide, y down.
std::vector<Vector2> Scaled(std::initializer_list<Vector2> unit, float size) {
    std::vector<Vector2> points;
    for (const auto& p : unit) {
        points.push_back(p * size);
    }
    return points;
}

// ---- a 5 x 7 pixel font for labels and tier numbers -----------------------------------------------------

struct Glyph {
    char character;
    // From top to bottom, with '#' for a filled cell. DrawLabel reads columns 0 to 4 unchecked, so
    // a row needs five characters.
    std::array<const char*, 7> rows;
};

// Adding an entry is all it takes to allow a new character, as Drawable and DrawLabel both go
// through FindGlyph.
constexpr Glyph Glyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'x', {".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
};

// Lower case letters are drawn as capitals, except for 'x', which has a smaller glyph of its own.
// Characters without a glyph give null, and DrawLabel dereferences the result, so a label has to
// pass Drawable or consist of characters known to be in the table, such as digits.
const Glyph* FindGlyph(char c) {
    if (c >= 'a' && c <= 'z' && c != 'x') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    for (const auto& glyph : Glyphs) {
        if (glyph.character == c) {
            return &glyph;
        }
    }
    return nullptr;
}

// An empty label is ruled out by itself, since all_of is true for no characters. Three is the
// longest label for which MakeIcon has a size.
bool Drawable(std::string_view label) {
    return !label.empty() && label.size() <= 3 &&
           std::all_of(label.begin(), label.end(), [](char c) { return FindGlyph(c) != nullptr; });
}

// Draws `label` centred on `centre`, each font pixel a `cell` pixel square, with a shadow below it.
void DrawLabel(Raster& raster, std::string_view label, Vector2 centre, float cell, Color color, Color shadow) {
    // A character advances six cells, five for the glyph and one for the gap, and the last gap is
    // dropped. Two characters with cells of 5 pixels are (12 - 1) * 5 = 55 pixels wide.
    const float width = (static_cast<float>(label.size()) * 6.f - 1.f) * cell;
    const float height = 7.f * cell;
    const Vector2 origin{centre.x - width / 2.f, centre.y - height / 2.f};
    // Collects the whole label in one mask before anything is blended. With fractional cell sizes
    // neighbouring cells share pixels; their areas add up to full coverage here, whereas blending
    // cell by cell would leave faint seams.
    const auto mask = [&](Vector2 offset) {
        std::vector<float> coverage(static_cast<std::size_t>(raster.Width() * raster.Height()), 0.f);
        for (std::size_t i = 0; i < label.size(); ++i) {
            const Glyph* glyph = FindGlyph(label[i]);
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    if (glyph->rows[static_cast<std::size_t>(row)][column] != '#') {
                        continue;
                    }
                    // The cell's area over each pixel it touches.
                    const float cx =
                        origin.x + offset.x + (static_cast<float>(i) * 6.f + static_cast<float>(column)) * cell;
                    const float cy = origin.y + offset.y + static_cast<float>(row) * cell;
                    for (int y = std::max(0, static_cast<int>(cy));
                         y < std::min(raster.Height(), static_cast<int>(std::ceil(cy + cell))); ++y) {
                        for (int x = std::max(0, static_cast<int>(cx));
                             x < std::min(raster.Width(), static_cast<int>(std::ceil(cx + cell))); ++x) {
                            // The overlap of the cell with the pixel along x. A cell 3.4 wide
                            // starting at 10 covers pixels 10 to 12 fully and 0.4 of pixel 13. The
                            // product with the height is the covered share of the pixel.
                            const float w =
                                std::min(cx + cell, static_cast<float>(x + 1)) - std::max(cx, static_cast<float>(x));
                            const float h =
                                std::min(cy + cell, static_cast<float>(y + 1)) - std::max(cy, static_cast<float>(y));
                            if (w > 0.f && h > 0.f) {
                                coverage[static_cast<std::size_t>(y * raster.Width() + x)] += w * h;
                            }
                        }
                    }
                }
            }
        }
        return coverage;
    };
    // A third of a cell, but at least one pixel: cells of 7 give about 2.3, cells of 2.6 are
    // raised to 1.
    const float drop = std::max(1.f, cell / 3.f);
    // The badge labels pass a shadow with alpha 0, for which no mask is built. The shadow has to
    // be filled before the letters, or it would lie over them.
    if (shadow.a > 0.f) {
        raster.FillMask(mask({drop, drop}), shadow);
    }
    raster.FillMask(mask({0.f, 0.f}), color);
}

// ---- the art --------------------------------------------------------------------------------------------

struct NamedColor {
    const char* name;
    Color color;
};

// Serves both button faces and icon backgrounds. The names become parts of addresses, so renaming
// one changes the addresses that find it, and a slash in a name would upset the way Find splits an
// icon's address.
constexpr NamedColor ButtonPalette[] = {
    {"green", Color::FromBytes(76, 175, 80)},   {"blue", Color::FromBytes(66, 133, 214)},
    {"red", Color::FromBytes(220, 76, 70)},     {"yellow", Color::FromBytes(240, 190, 50)},
    {"gray", Color::FromBytes(140, 146, 156)},  {"purple", Color::FromBytes(150, 95, 205)},
    {"orange", Color::FromBytes(240, 140, 50)}, {"teal", Color::FromBytes(40, 170, 170)},
};

struct PanelPreset {
    const char* name;
    Color fill;
    Color border;
};

// The fill of "frame" has alpha 0, which Blend leaves without effect, so only its border ring is
// visible. "dark" lets a little of what is behind it through.
constexpr PanelPreset PanelPalette[] = {
    {"light", Color::FromBytes(250, 246, 236), Color::FromBytes(170, 150, 120)},
    {"dark", Color::FromBytes(48, 52, 64, 235), Color::FromBytes(20, 22, 28)},
    {"parchment", Color::FromBytes(240, 222, 180), Color::FromBytes(150, 110, 60)},
    {"blue", Color::FromBytes(210, 230, 250), Color::FromBytes(70, 110, 170)},
    {"frame", Color::FromBytes(255, 255, 255, 0), Color::FromBytes(255, 255, 255)},
};

std::optional<Color> ButtonColor(std::string_view name) {
    for (const auto& entry : ButtonPalette) {
        if (name == entry.name) {
            return entry.color;
        }
    }
    return std::nullopt;
}

// These name arrays are indexed by the enum's value and searched to get back to it, so their order
// must follow their enums, and an enum must not have more values than its array has names. The
// names are also parts of the addresses.
constexpr std::array<const char*, 6> ShapeNames = {"circle", "square", "diamond", "triangle", "hexagon", "star"};
constexpr std::array<const char*, 5> CurrencyNames = {"energy", "hard", "star", "token", "dust"};
constexpr std::array<const char*, 3> NavigationNames = {"home", "adventure", "settings"};

// The enum value whose name (in the order of the enum) is `name`.
template <class E, std::size_t N>
std::optional<E> ParseName(const std::array<const char*, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            // The position is taken as the enum's value, which holds as long as the enumerators
            // count up from zero without gaps.
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}
constexpr std::array<const char*, 6> FlaskPartNames = {"glass", "bottom", "layer", "line", "stream", "cork"};

Color ShapeColor(ItemShape shape) {
    switch (shape) {
    case ItemShape::Circle:
        return Color::FromBytes(226, 84, 84);
    case ItemShape::Square:
        return Color::FromBytes(70, 130, 220);
    case ItemShape::Diamond:
        return Color::FromBytes(160, 92, 214);
    case ItemShape::Triangle:
        return Color::FromBytes(76, 180, 92);
    case ItemShape::Hexagon:
        return Color::FromBytes(242, 150, 48);
    case ItemShape::Star:
        return Color::FromBytes(240, 200, 52);
    }
    return Color::White();
}

constexpr Color Ink = Color::FromBytes(40, 34, 44);

// A local static is built on first use, so it is ready whichever caller comes first. Its entries
// share ownership and keep each sprite alive until ClearCache.
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache;
    return cache;
}

// `make` runs only when the address is new, and before anything is inserted, so nothing is stored
// if it throws. It is called before this function returns, which lets callers capture their locals
// by reference. A null result is stored like any other. `address` must determine the picture
// fully, as whatever was made first is returned from then on.
std::shared_ptr<const Sprite> Cached(const std::string& address,
                                     const std::function<std::shared_ptr<const Sprite>()>& make) {
    auto& cache = Cache();
    if (auto found = cache.find(address); found != cache.end()) {
        return found->second;
    }
    auto sprite = make();
    cache.emplace(address, sprite);
    return sprite;
}

std::shared_ptr<const Sprite> MakePanel(const std::string& name, Color fill, Color border) {
    constexpr int size = 96;
    constexpr float radius = 22.f;
    constexpr float line = 5.f;
    const Vector2 centre{size / 2.f, size / 2.f};
    const Vector2 half{size / 2.f - 1.f, size / 2.f - 1.f};
    const auto outer = RoundedBoxShape(centre, half, radius);
    // The radius shrinks by the line's width along with the half size. Both corner arcs then share
    // a centre, 47 - 22 = 42 - 17 = 25 from the middle, and the border is 5 pixels wide all the
    // way round.
    const auto inner = RoundedBoxShape(centre, half - Vector2{line, line}, radius - line);
    // The border is a ring, so a see-through fill stays see-through.
    Raster result(size, size);
    result.Fill(Ring(outer, inner), border);
    result.Fill(inner, fill);
    // 22 + 5 + 4 = 31 pixels on each side keep the rounded corners and the line out of the part
    // that stretches, which is the 96 - 62 = 34 pixels in the middle.
    return result.ToSprite(name, radius + line + 4.f);
}

std::shared_ptr<const Sprite> MakeButton(const std::string& name, Color face) {
    constexpr int size = 96;
    constexpr float radius = 20.f;
    Raster raster(size, size);
    const Vector2 half{size / 2.f - 2.f, size / 2.f - 6.f};
    // A darker base under the face makes it look raised.
    raster.Fill(RoundedBoxShape({size / 2.f, size / 2.f + 4.f}, half, radius), Shade(face, 0.55f));
    // Six pixels higher than the base: it spans y 4 to 88 and the base 10 to 94, so a dark lip
    // stays visible along the bottom. The face on top is three pixels smaller all round, which
    // leaves this shade as a rim.
    raster.Fill(RoundedBoxShape({size / 2.f, size / 2.f - 2.f}, half, radius), Shade(face, 0.8f));
    raster.Fill(RoundedBoxShape({size / 2.f, size / 2.f - 2.f}, half - Vector2{3.f, 3.f}, radius - 3.f), face);
    // A gloss from x 12 to 84. Its rounded ends finish 8 pixels in, at 20, so they lie within the
    // 30 pixel side borders and keep their shape when the middle is stretched in width.
    raster.Fill(RoundedBoxShape({size / 2.f, size / 2.f - 14.f}, {half.x - 10.f, 8.f}, 8.f),
                Lighten(face, 0.35f).WithAlpha(0.6f));
    return raster.ToSprite(name, radius + 10.f);
}

std::shared_ptr<const Sprite> MakeIcon(const std::string& name, Color background, std::string_view label) {
    constexpr int size = 96;
    Raster raster(size, size);
    const Vector2 centre{size / 2.f, size / 2.f};
    raster.Fill(CircleShape(centre, 46.f), Shade(background, 0.6f));
    raster.Fill(CircleShape(centre, 41.f), background);
    raster.Fill(CircleShape({centre.x - 12.f, centre.y - 16.f}, 14.f), Color::White().WithAlpha(0.18f));
    // The cells shrink as the label grows, so that the text stays within the disc of radius 41.
    // One character is 35 by 49 pixels, two are 55 by 35 and three 68 by 28, whose corners lie
    // about 30, 33 and 37 pixels from the middle.
    const float cell = label.size() == 1 ? 7.f : (label.size() == 2 ? 5.f : 4.f);
    DrawLabel(raster, label, centre, cell, Color::White(), Shade(background, 0.45f));
    return raster.ToSprite(name);
}

// `radius` is a common measure, not an exact extent: the shapes scale it by their own factors,
// from a half side of 0.86 for the square to 1.1 for the triangle's corners. MakeItem calls this
// twice, for the outline and for its shifted shadow.
Shape ItemOutline(ItemShape shape, Vector2 centre, float radius) {
    switch (shape) {
    case ItemShape::Circle:
        return CircleShape(centre, radius);
    case ItemShape::Square:
        return RoundedBoxShape(centre, {radius * 0.86f, radius * 0.86f}, radius * 0.18f);
    case ItemShape::Diamond:
        return PolygonShape(RegularPolygon(centre, radius * 1.05f, 4, 90.f));
    case ItemShape::Triangle:
        // A triangle around its centre reaches 1.1 radii up but only 0.55 down. Moving it down by
        // 0.15 makes that 0.95 and 0.70, so it sits better in the middle.
        return PolygonShape(RegularPolygon({centre.x, centre.y + radius * 0.15f}, radius * 1.1f, 3, 90.f));
    case ItemShape::Hexagon:
        return PolygonShape(RegularPolygon(centre, radius, 6, 90.f));
    case ItemShape::Star:
        return PolygonShape(StarPoints(centre, radius * 1.08f, radius * 0.48f, 5));
    }
    // For a value that none of the cases names.
    return CircleShape(centre, radius);
}

std::shared_ptr<const Sprite> MakeItem(const std::string& name, ItemShape shape, int tier) {
    constexpr int size = 128;
    Raster raster(size, size);
    const Color base = ShapeColor(shape);
    // Higher tiers are a little larger and deeper in colour.
    const float growth = static_cast<float>(std::min(tier, 10) - 1) / 9.f;
    // Tier 1 has growth 0 and tier 10 has 1, so the radius goes from 38 to 48 pixels and the shade
    // factor below from 1.08 to 0.83. From tier 10 on the size and colour stay the same and only
    // the number on the badge differs.
    const float radius = 38.f + 10.f * growth;
    const Color fill = Shade(base, 1.08f - 0.25f * growth);
    // Up and to the left of the middle, at (58, 60), to leave room for the shadow and the badge.
    const Vector2 centre{size / 2.f - 6.f, size / 2.f - 4.f};
    const auto outline = ItemOutline(shape, centre, radius);
    // The shadow comes first, so the item covers all but its lower right rim. It is the same
    // outline moved by (3, 4) and grown by two pixels.
    raster.Fill(Grow(ItemOutline(shape, {centre.x + 3.f, centre.y + 4.f}, radius), 2.f), Color(0.f, 0.f, 0.f, 0.25f));
    raster.Fill(Grow(outline, 3.f), Shade(fill, 0.55f));
    raster.Fill(outline, fill);
    // A soft highlight at the top left, kept inside the shape.
    const auto highlight = CircleShape({centre.x - radius * 0.3f, centre.y - radius * 0.35f}, radius * 0.45f);
    // The larger of two distances is the part common to both shapes. The outline is shrunk by a
    // fifth of the radius first, which keeps the highlight clear of the edge. The spot's own box
    // is enough, because the common part can't reach beyond it.
    raster.Fill({[inside = Grow(outline, -radius * 0.2f).distance, spot = highlight.distance](Vector2 p) {
                     return std::max(inside(p), spot(p));
                 },
                 highlight.min, highlight.max},
                Color::White().WithAlpha(0.3f));
    // Tier badge at the bottom right.
    const Vector2 badge{size - 24.f, size - 24.f};
    raster.Fill(CircleShape(badge, 21.f), Ink);
    raster.Fill(CircleShape(badge, 18.f), Color::White());
    const std::string digits = std::to_string(tier);
    // Two digits with cells of 2.6 are 11 * 2.6 = 28.6 pixels wide, which fits the white disc of
    // 36; a single digit can afford cells of 3.4. The transparent shadow colour makes DrawLabel
    // skip the shadow.
    DrawLabel(raster, digits, badge, digits.size() == 1 ? 3.4f : 2.6f, Ink, Color(0.f, 0.f, 0.f, 0.f));
    return raster.ToSprite(name);
}

std::shared_ptr<const Sprite> MakeCurrency(const std::string& name, Currency currency) {
    constexpr int size = 96;
    constexpr auto s = static_cast<float>(size);
    Raster raster(size, size);
    const Vector2 centre{s / 2.f, s / 2.f};
    switch (currency) {
    case Currency::Energy: {
        const auto bolt = PolygonShape(Scaled({{0.60f, 0.04f},
                                               {0.20f, 0.56f},
                                               {0.46f, 0.56f},
                                               {0.36f, 0.96f},
                                               {0.80f, 0.40f},
                                               {0.54f, 0.40f},
                                               {0.66f, 0.04f}},
                                              s));
        // The outline is the same shape grown by three pixels and filled first, so just its rim
        // shows around the bolt. The gem, the star and the sparkles below are built the same way.
        raster.Fill(Grow(bolt, 3.f), Color::FromBytes(190, 110, 20));
        raster.Fill(bolt, Color::FromBytes(255, 214, 48));
        break;
    }
    case Currency::Hard: {
        const auto gem = PolygonShape(Scaled({{0.5f, 0.06f}, {0.90f, 0.36f}, {0.5f, 0.94f}, {0.10f, 0.36f}}, s));
        raster.Fill(Grow(gem, 3.f), Color::FromBytes(150, 20, 90));
        raster.Fill(gem, Color::FromBytes(236, 64, 150));
        // Shares the gem's left, top and right corners but has (0.5, 0.40) in place of the bottom
        // one, so only the upper facet is brightened.
        raster.Fill(PolygonShape(Scaled({{0.5f, 0.06f}, {0.90f, 0.36f}, {0.5f, 0.40f}, {0.10f, 0.36f}}, s)),
                    Color::White().WithAlpha(0.35f));
        break;
    }
    case Currency::Star: {
        // A five-pointed star reaches its full 44 pixels upwards but only 44 * cos(36°), about
        // 35.6, downwards. Three pixels down brings the two closer, to 41 and 38.6 from the
        // middle.
        const auto star = PolygonShape(StarPoints({centre.x, centre.y + 3.f}, 44.f, 20.f, 5));
        raster.Fill(Grow(star, 3.f), Color::FromBytes(180, 120, 10));
        raster.Fill(star, Color::FromBytes(255, 200, 40));
        break;
    }
    case Currency::Token: {
        raster.Fill(CircleShape(centre, 44.f), Color::FromBytes(24, 110, 64));
        raster.Fill(CircleShape(centre, 38.f), Color::FromBytes(56, 176, 106));
        DrawLabel(raster, "T", centre, 6.f, Color::White(), Color::FromBytes(24, 110, 64));
        break;
    }
    case Currency::Dust: {
        const Color dust = Color::FromBytes(150, 200, 255);
        // The centres are shares of the sprite's size, while the radii are already in pixels. The
        // inner radius of 0.3 times the outer makes the four rays narrow.
        for (const auto& [at, r] : std::initializer_list<std::pair<Vector2, float>>{
                 {{0.42f * s, 0.44f * s}, 30.f}, {{0.74f * s, 0.24f * s}, 16.f}, {{0.74f * s, 0.74f * s}, 12.f}}) {
            const auto sparkle = PolygonShape(StarPoints(at, r, r * 0.3f, 4));
            raster.Fill(Grow(sparkle, 2.5f), Color::FromBytes(60, 90, 180));
            raster.Fill(sparkle, dust);
        }
        break;
    }
    }
    return raster.ToSprite(name);
}

std::shared_ptr<const Sprite> MakeNavigation(const std::string& name, Navigation navigation) {
    constexpr int size = 96;
    constexpr auto s = static_cast<float>(size);
    Raster raster(size, size);
    const Color white = Color::White();
    switch (navigation) {
    case Navigation::Home: {
        raster.Fill(PolygonShape(Scaled({{0.5f, 0.10f}, {0.92f, 0.48f}, {0.08f, 0.48f}}, s)), white);
        // The wall ends at 0.90 of the height and the door erased from it at 0.91, so the opening
        // runs out at the bottom. Erasing has to come after the fills, since a later fill would
        // close the hole again.
        raster.Fill(RoundedBoxShape({0.5f * s, 0.68f * s}, {0.30f * s, 0.22f * s}, 4.f), white);
        // The door is cut out of the wall.
        raster.Erase(RoundedBoxShape({0.5f * s, 0.80f * s}, {0.08f * s, 0.11f * s}, 3.f));
        break;
    }
    case Navigation::Adventure: {
        raster.Fill(RoundedBoxShape({0.26f * s, 0.52f * s}, {0.04f * s, 0.40f * s}, 3.f), white);
        // The flag begins at 0.30, exactly where the pole ends (0.26 + 0.04), so no gap shows
        // between them.
        raster.Fill(PolygonShape(Scaled({{0.30f, 0.14f}, {0.86f, 0.30f}, {0.30f, 0.50f}}, s)), white);
        break;
    }
    case Navigation::Settings: {
        const Vector2 centre{s / 2.f, s / 2.f};
        raster.Fill(PolygonShape(StarPoints(centre, 0.46f * s, 0.34f * s, 8)), white);
        // The disc of 0.36 covers the star's inner corners at 0.34, and only the tips stand out of
        // it as eight teeth. The hole is erased last, through both.
        raster.Fill(CircleShape(centre, 0.36f * s), white);
        raster.Erase(CircleShape(centre, 0.14f * s));
        break;
    }
    }
    return raster.ToSprite(name);
}

std::shared_ptr<const Sprite> MakeSparkle(const std::string& name) {
    constexpr int size = 128;
    constexpr auto s = static_cast<float>(size);
    Raster raster(size, size);
    const Vector2 centre{s / 2.f, s / 2.f};
    // A soft halo, then the long rays and a bright core.
    for (int ring = 6; ring >= 1; --ring) {
        // The discs lie on one another, so the glow builds up towards the middle. One layer has
        // alpha 28 / 255, about 0.11, which is all there is at the rim; where all six overlap the
        // alpha is 1 - 0.89^6, about 0.5.
        raster.Fill(CircleShape(centre, 9.f * static_cast<float>(ring)), Color::FromBytes(255, 236, 150, 28));
    }
    raster.Fill(PolygonShape(StarPoints(centre, 0.48f * s, 0.08f * s, 4)), Color::FromBytes(255, 244, 190, 230));
    raster.Fill(CircleShape(centre, 0.10f * s), Color::White());
    return raster.ToSprite(name);
}

// The flask in its parts, drawn at FlaskPixelsPerUnit (the sprites' default density): a tube 100 x 260
// pixels with a lip, its inside 78 pixels wide from 10 pixels above its bottom; layers of 78 x 50 pixels
// stand on one another from there.
std::shared_ptr<const Sprite> MakeFlaskPart(const std::string& name, FlaskPart part) {
    // The parts differ only in size and pivot; none has borders for slicing. A pivot of y 0 is the
    // sprite's bottom and 1 its top.
    const auto finish = [&name](const Raster& raster, Vector2 pivot) { return raster.ToSprite(name, 0.f, pivot); };
    // The parts that take the potion's colour: one white shape.
    const auto white = [&finish](int width, int height, const Shape& shape, Vector2 pivot) {
        Raster raster(width, height);
        raster.Fill(shape, Color::White());
        return finish(raster, pivot);
    };
    switch (part) {
    case FlaskPart::Glass: {
        Raster raster(100, 260);
        // Rounded at the bottom, square at the top under the lip.
        const auto tube = Union(RoundedBoxShape({50.f, 160.f}, {44.f, 95.f}, 38.f),
                                RoundedBoxShape({50.f, 100.f}, {44.f, 75.f}, 0.f));
        // Shrinking the union shrinks both boxes, which still overlap between y 70 and 170, so no
        // gap opens. The inside runs from x 11 to 89, 78 pixels, and ends at y 250, 10 pixels
        // above the sprite's bottom. The layer sprites are sized to these numbers and must change
        // with them.
        const auto inside = Grow(tube, -5.f);
        raster.Fill(inside, Color::White().WithAlpha(0.10f));
        raster.Fill(Ring(tube, inside), Color::FromBytes(225, 240, 250, 225));
        // The lip spans y 17 to 35 over the full width of 100 and so covers the tube's top edge at
        // y 25.
        raster.Fill(RoundedBoxShape({50.f, 26.f}, {50.f, 9.f}, 7.f), Color::FromBytes(225, 240, 250, 240));
        raster.Fill(RoundedBoxShape({21.f, 140.f}, {4.f, 78.f}, 4.f), Color::White().WithAlpha(0.45f));
        return finish(raster, {0.5f, 0.5f});
    }
    // The box is centred on the sprite's top edge and 100 pixels high, so only its lower half
    // falls in the raster: straight at the top, rounded at the bottom. The radius of 33 is the
    // tube's 38 less the 5 of the glass, so the liquid follows the inside of the wall.
    case FlaskPart::BottomLayer:
        // Rounded like the inside of the tube's bottom.
        return white(78, 50, RoundedBoxShape({39.f, 0.f}, {39.f, 50.f}, 33.f), {0.5f, 0.f});
    case FlaskPart::Layer:
        // Half a pixel taller than the raster at either end. The first and last rows are thus
        // fully covered, and layers stacked on one another meet without a soft line between them.
        return white(78, 50, RoundedBoxShape({39.f, 25.f}, {39.f, 25.5f}, 0.f), {0.5f, 0.f});
    case FlaskPart::Line:
        return white(78, 10, RoundedBoxShape({39.f, 5.f}, {38.f, 4.f}, 4.f), {0.5f, 0.5f});
    case FlaskPart::Stream:
        // Hangs from its top.
        return white(16, 160, RoundedBoxShape({8.f, 80.f}, {6.f, 79.f}, 6.f), {0.5f, 1.f});
    case FlaskPart::Cork: {
        Raster raster(80, 44);
        raster.Fill(RoundedBoxShape({40.f, 22.f}, {36.f, 20.f}, 8.f), Color::FromBytes(120, 80, 44));
        // Spans y 4 to 32 within the darker 2 to 42, which leaves a thin rim above and ten pixels
        // of shade below.
        raster.Fill(RoundedBoxShape({40.f, 18.f}, {32.f, 14.f}, 6.f), Color::FromBytes(186, 132, 78));
        raster.Fill(RoundedBoxShape({30.f, 13.f}, {14.f, 4.f}, 4.f), Color::White().WithAlpha(0.3f));
        return finish(raster, {0.5f, 0.5f});
    }
    }
    return nullptr;
}

constexpr std::array<const char*, 12> FigureNames = {"flower", "bud",    "wasp",  "spider", "web",    "basket",
                                                    "bubble", "heart",  "magnet", "splash", "burst", "leaf"};

std::vector<Vector2> EllipsePoints(Vector2 centre, float radiusX, float radiusY, float degrees = 0.f) {
    // Enough for the sizes drawn here: on a radius of 54 pixels the middle of a side lies at most
    // 54 * (1 - cos 4.5°), about 0.17 pixels, inside the true curve.
    constexpr int sides = 40;
    const float turn = degrees * Engine::Mathf::Deg2Rad;
    std::vector<Vector2> points;
    for (int i = 0; i < sides; ++i) {
        const float a = 2.f * Engine::Mathf::Pi * static_cast<float>(i) / static_cast<float>(sides);
        const Vector2 p{radiusX * std::cos(a), radiusY * std::sin(a)};
        // Turns the point around the centre. With y down, positive degrees turn it clockwise on
        // screen, the opposite sense to RegularPolygon and StarPoints.
        points.push_back({centre.x + p.x * std::cos(turn) - p.y * std::sin(turn),
                          centre.y + p.x * std::sin(turn) + p.y * std::cos(turn)});
    }
    return points;
}

// Going through a polygon yields a real distance in pixels, which Grow and the block test of
// Raster depend on. The price is a test of 40 edges for each point evaluated.
Shape EllipseShape(Vector2 centre, float radiusX, float radiusY, float degrees = 0.f) {
    return PolygonShape(EllipsePoints(centre, radiusX, radiusY, degrees));
}

// A straight stroke from `a` to `b`, `width` pixels wide with round ends.
Shape LineShape(Vector2 a, Vector2 b, float width) {
    // If both ends are the same point, the limit on the divisor gives t = 0 and the stroke becomes
    // a round dot. The box is widened by the full width where half would do, which costs only a
    // few extra tests.
    const Vector2 edge = b - a;
    return {[=](Vector2 p) {
                const float t = std::clamp(Vector2::Dot(p - a, edge) / std::max(edge.SqrMagnitude(), 1e-6f), 0.f, 1.f);
                return Vector2::Distance(p, a + edge * t) - width / 2.f;
            },
            Vector2::Min(a, b) - Vector2{width, width}, Vector2::Max(a, b) + Vector2{width, width}};
}

// A horizontal band `halfWidth` either side of `y`, kept inside `inside`: stripes and weaves.
Shape Band(const Shape& inside, float y, float halfWidth) {
    // The larger distance keeps what is both inside the shape and within the band. The box is
    // narrowed to the band's height, with a pixel to spare, so the rest of the shape isn't
    // visited. The distance function is copied, so the band doesn't need `inside` to stay alive.
    return {[clip = inside.distance, y, halfWidth](Vector2 p) { return std::max(clip(p), std::fabs(p.y - y) - halfWidth); },
            {inside.min.x, y - halfWidth - 1.f},
            {inside.max.x, y + halfWidth + 1.f}};
}

// The same figure drawn as an outline first, then filled.
void FillOutlined(Raster& raster, const Shape& shape, Color fill, float outline = 3.f) {
    // The half bright shape lies underneath and shows `outline` pixels around the fill. When
    // touching parts are drawn one after another, a later part's outline crosses the earlier fill;
    // DrawFlower and the heart avoid that by drawing all the outlines first.
    raster.Fill(Grow(shape, outline), Shade(fill, 0.5f));
    raster.Fill(shape, fill);
}

void DrawFlower(Raster& raster, Vector2 centre, float size) {
    const Color petal = Color::FromBytes(244, 112, 160);
    // All five petal outlines come before the first petal fill, or the outline of one petal would
    // be drawn across its neighbour.
    for (int i = 0; i < 5; ++i) {
        const float a = (90.f + 72.f * static_cast<float>(i)) * Engine::Mathf::Deg2Rad;
        const Vector2 at{centre.x + size * 0.42f * std::cos(a), centre.y - size * 0.42f * std::sin(a)};
        raster.Fill(Grow(EllipseShape(at, size * 0.3f, size * 0.22f, -static_cast<float>(i) * 72.f + 90.f), 2.5f),
                    Shade(petal, 0.6f));
    }
    for (int i = 0; i < 5; ++i) {
        const float a = (90.f + 72.f * static_cast<float>(i)) * Engine::Mathf::Deg2Rad;
        const Vector2 at{centre.x + size * 0.42f * std::cos(a), centre.y - size * 0.42f * std::sin(a)};
        // Positions go anticlockwise in steps of 72 degrees while ellipses turn clockwise, hence
        // the minus sign. With the 90 added, each petal's long axis points away from the centre:
        // the first is upright above it, and the second, placed at 162 degrees, is turned by 18.
        raster.Fill(EllipseShape(at, size * 0.3f, size * 0.22f, -static_cast<float>(i) * 72.f + 90.f), petal);
    }
    // Drawn last to hide the petals' inner ends, which reach to 0.42 - 0.30 = 0.12 of the size,
    // within the disc's 0.2.
    FillOutlined(raster, CircleShape(centre, size * 0.2f), Color::FromBytes(250, 210, 60), 2.f);
}

std::shared_ptr<const Sprite> MakeFigure(const std::string& name, Figure figure) {
    // The side of the square figures, by which Scaled turns shares into pixels. The web and the
    // basket have rasters of their own size and are given in pixels directly.
    constexpr float s = 128.f;
    const Vector2 centre{s / 2.f, s / 2.f};
    const Color ink = Color::FromBytes(36, 30, 34);
    switch (figure) {
    case Figure::Flower: {
        Raster raster(128, 128);
        DrawFlower(raster, centre, 58.f);
        return raster.ToSprite(name);
    }
    case Figure::Bud: {
        // A closed bud on its calyx; tinted and grown by the spawn point as it opens.
        Raster raster(128, 128);
        FillOutlined(raster, EllipseShape({centre.x, centre.y - 8.f}, 26.f, 38.f), Color::FromBytes(246, 150, 184));
        const auto calyx = PolygonShape(Scaled({{0.26f, 0.58f}, {0.5f, 0.94f}, {0.74f, 0.58f}, {0.62f, 0.66f},
                                                {0.5f, 0.52f}, {0.38f, 0.66f}},
                                               s));
        FillOutlined(raster, calyx, Color::FromBytes(86, 168, 74), 2.5f);
        return raster.ToSprite(name);
    }
    case Figure::Wasp: {
        Raster raster(128, 128);
        const Color wing = Color::FromBytes(220, 240, 255, 200);
        // The wings are filled before the body, so the body hides where they join it. Their
        // colours are see-through, which lets the rim colour shine through the wing.
        raster.Fill(Grow(EllipseShape({46.f, 34.f}, 22.f, 14.f, -30.f), 2.f), Color::FromBytes(120, 150, 180, 200));
        raster.Fill(EllipseShape({46.f, 34.f}, 22.f, 14.f, -30.f), wing);
        raster.Fill(Grow(EllipseShape({78.f, 34.f}, 22.f, 14.f, 30.f), 2.f), Color::FromBytes(120, 150, 180, 200));
        raster.Fill(EllipseShape({78.f, 34.f}, 22.f, 14.f, 30.f), wing);
        const auto body = EllipseShape({64.f, 72.f}, 24.f, 36.f);
        FillOutlined(raster, body, Color::FromBytes(250, 200, 40));
        // The body spans y 36 to 108. Band cuts the stripes to it, so they follow its curve
        // without reaching over the outline.
        for (const float y : {60.f, 78.f, 96.f}) {
            raster.Fill(Band(body, y, 5.f), ink);
        }
        raster.Fill(PolygonShape(Scaled({{0.46f, 0.92f}, {0.5f, 1.0f}, {0.54f, 0.92f}}, s)), ink);
        FillOutlined(raster, CircleShape({64.f, 30.f}, 14.f), ink, 1.f);
        raster.Fill(CircleShape({58.f, 27.f}, 4.f), Color::White());
        raster.Fill(CircleShape({70.f, 27.f}, 4.f), Color::White());
        return raster.ToSprite(name);
    }
    case Figure::Spider: {
        Raster raster(128, 128);
        for (int side = -1; side <= 1; side += 2) {
            for (int leg = 0; leg < 4; ++leg) {
                const float y = 52.f + 12.f * static_cast<float>(leg);
                // The knees drop by 18 pixels from leg to leg and the starting points by 12, so
                // the front legs bend upwards and the rear ones lie nearly flat. The first leg
                // runs from y 52 up to 36, the last from 88 to 90. `side` mirrors them around x =
                // 64.
                const Vector2 knee{64.f + static_cast<float>(side) * 36.f, y - 16.f + 6.f * static_cast<float>(leg)};
                const Vector2 foot{64.f + static_cast<float>(side) * 56.f, y + 10.f + 4.f * static_cast<float>(leg)};
                raster.Fill(LineShape({64.f, y}, knee, 6.f), ink);
                raster.Fill(LineShape(knee, foot, 5.f), ink);
            }
        }
        // Drawn over the legs, whose starting points at y 52 to 88 all lie within this disc. The
        // head follows and overlaps its upper edge.
        FillOutlined(raster, CircleShape({64.f, 76.f}, 28.f), Color::FromBytes(70, 52, 80), 2.f);
        FillOutlined(raster, CircleShape({64.f, 44.f}, 17.f), Color::FromBytes(56, 42, 64), 2.f);
        for (const float x : {57.f, 71.f}) {
            raster.Fill(CircleShape({x, 41.f}, 5.5f), Color::White());
            raster.Fill(CircleShape({x, 42.f}, 2.5f), ink);
        }
        raster.Fill(CircleShape({56.f, 68.f}, 8.f), Color::White().WithAlpha(0.18f));
        return raster.ToSprite(name);
    }
    case Figure::Web: {
        // One thread, to be stretched along its length.
        Raster raster(16, 128);
        // As tall as the raster, so the top and bottom rows are fully covered and the ends stay
        // sharp when the thread is stretched.
        raster.Fill(RoundedBoxShape({8.f, 64.f}, {2.f, 64.f}, 0.f), Color::White().WithAlpha(0.85f));
        return raster.ToSprite(name);
    }
    case Figure::Basket: {
        Raster raster(192, 128);
        const Color wicker = Color::FromBytes(196, 136, 70);
        // Given in pixels because the raster is not square, so Scaled with its single size doesn't
        // fit.
        const auto bowl = PolygonShape({{14.f, 40.f}, {178.f, 40.f}, {158.f, 120.f}, {34.f, 120.f}});
        FillOutlined(raster, bowl, wicker);
        for (const float y : {62.f, 84.f, 106.f}) {
            raster.Fill(Band(bowl, y, 3.f), Shade(wicker, 0.72f));
        }
        for (const float x : {56.f, 96.f, 136.f}) {
            // The middle stave is upright, as x - 96 is zero for it. The outer two are shifted by
            // up to 40 * 40 / 400 = 4 pixels at the top and bottom of the bowl, so a box of 12
            // pixels either side has room for the shift, the half width of 2.5 and the soft edge.
            // The maximum with the bowl's distance cuts them to the bowl.
            raster.Fill({[inside = bowl.distance, x](Vector2 p) {
                             return std::max(inside(p), std::fabs(p.x - x - (p.y - 80.f) * (x - 96.f) / 400.f) - 2.5f);
                         },
                         {x - 12.f, 40.f},
                         {x + 12.f, 120.f}},
                        Shade(wicker, 0.8f));
        }
        // Comes last to cover the bowl's top edge and the ends of the staves, which all lie at y
        // 40, the middle of the rim.
        FillOutlined(raster, RoundedBoxShape({96.f, 40.f}, {88.f, 9.f}, 9.f), Lighten(wicker, 0.15f), 2.5f);
        return raster.ToSprite(name);
    }
    case Figure::Bubble: {
        Raster raster(128, 128);
        raster.Fill(CircleShape(centre, 60.f), Color::FromBytes(170, 220, 255, 70));
        raster.Fill(Ring(CircleShape(centre, 60.f), CircleShape(centre, 55.f)), Color::FromBytes(140, 200, 255, 200));
        raster.Fill(EllipseShape({44.f, 40.f}, 16.f, 9.f, -40.f), Color::White().WithAlpha(0.7f));
        return raster.ToSprite(name);
    }
    case Figure::Heart: {
        Raster raster(128, 128);
        const Color red = Color::FromBytes(232, 60, 72);
        // Only the lower, pointed part; the two discs of radius 28 make the lobes.
        const auto heart = PolygonShape(Scaled({{0.5f, 0.92f}, {0.1f, 0.5f}, {0.5f, 0.5f}, {0.9f, 0.5f}}, s));
        // The outlines of all three parts go down before their fills, which then cover the lines
        // inside the figure. Filling part by part would leave dark arcs where the parts overlap.
        raster.Fill(Grow(CircleShape({42.f, 46.f}, 28.f), 3.f), Shade(red, 0.5f));
        raster.Fill(Grow(CircleShape({86.f, 46.f}, 28.f), 3.f), Shade(red, 0.5f));
        raster.Fill(Grow(heart, 3.f), Shade(red, 0.5f));
        raster.Fill(CircleShape({42.f, 46.f}, 28.f), red);
        raster.Fill(CircleShape({86.f, 46.f}, 28.f), red);
        raster.Fill(heart, red);
        raster.Fill(EllipseShape({38.f, 38.f}, 12.f, 8.f, -30.f), Color::White().WithAlpha(0.45f));
        return raster.ToSprite(name);
    }
    case Figure::Magnet: {
        Raster raster(128, 128);
        const Color red = Color::FromBytes(220, 56, 60);
        const auto arch = Ring(CircleShape({64.f, 60.f}, 44.f), CircleShape({64.f, 60.f}, 20.f));
        // Adding p.y - 60 to the maximum keeps only what lies above y 60, the upper half of the
        // ring. The box is written out by hand to match and would have to follow any change to the
        // ring.
        const auto upper = Shape{[inside = arch.distance](Vector2 p) { return std::max(inside(p), p.y - 60.f); },
                                 {18.f, 14.f},
                                 {110.f, 62.f}};
        FillOutlined(raster, upper, red);
        // The ring is 24 pixels thick, from x 20 to 44 and from 84 to 108, which is just where
        // these legs stand, 12 either side of 32 and 96. They begin at y 58 and so overlap the
        // arch's cut ends.
        for (const float x : {32.f, 96.f}) {
            FillOutlined(raster, RoundedBoxShape({x, 78.f}, {12.f, 20.f}, 2.f), red);
            FillOutlined(raster, RoundedBoxShape({x, 104.f}, {12.f, 8.f}, 2.f), Color::FromBytes(210, 214, 222));
        }
        return raster.ToSprite(name);
    }
    case Figure::Splash: {
        Raster raster(128, 128);
        const Color water = Color::FromBytes(140, 110, 70, 220);
        raster.Fill(PolygonShape(StarPoints(centre, 56.f, 26.f, 9)), water);
        raster.Fill(CircleShape(centre, 24.f), Lighten(water, 0.2f));
        return raster.ToSprite(name);
    }
    case Figure::Burst: {
        Raster raster(128, 128);
        raster.Fill(PolygonShape(StarPoints(centre, 60.f, 24.f, 8)), Color::FromBytes(255, 200, 60, 230));
        // Both stars have eight tips starting straight up, so the bright rays lie along the middle
        // of the darker ones.
        raster.Fill(PolygonShape(StarPoints(centre, 36.f, 16.f, 8)), Color::FromBytes(255, 250, 220));
        return raster.ToSprite(name);
    }
    case Figure::Leaf: {
        Raster raster(128, 128);
        const Color green = Color::FromBytes(76, 160, 70);
        FillOutlined(raster, EllipseShape(centre, 54.f, 22.f, -30.f), green, 2.5f);
        // The vein passes through the centre and rises 48 pixels over 84, just under 30 degrees,
        // in line with the leaf's tilt.
        raster.Fill(LineShape({22.f, 88.f}, {106.f, 40.f}, 3.f), Shade(green, 0.6f));
        return raster.ToSprite(name);
    }
    }
    return nullptr;
}

// A progress bar's parts share one pill, so the fill sits flush in the groove.
constexpr int BarWidth = 96;
constexpr int BarHeight = 40;
// Just under the half height of 40 / 2 - 1 = 19, so the ends are nearly half circles.
constexpr float BarRadius = 18.f;

// The inset comes off the half sizes and the radius alike, so the corner arcs keep their centres
// and the margin is even. It has to stay below BarRadius, or the radius turns negative.
Shape BarShape(float inset) {
    const Vector2 centre{BarWidth / 2.f, BarHeight / 2.f};
    return RoundedBoxShape(centre, {BarWidth / 2.f - 1.f - inset, BarHeight / 2.f - 1.f - inset}, BarRadius - inset);
}

std::shared_ptr<const Sprite> MakeBarTrack(const std::string& name) {
    Raster raster(BarWidth, BarHeight);
    raster.Fill(BarShape(0.f), Color::FromBytes(28, 30, 48));
    // Three pixels smaller, leaving the darker shape as a rim. MakeBarFill uses the same inset, so
    // the fill covers exactly this area.
    raster.Fill(BarShape(3.f), Color::FromBytes(52, 58, 86));
    // A shadow along the top edge makes the groove look sunken.
    raster.Fill(RoundedBoxShape({BarWidth / 2.f, 9.f}, {BarWidth / 2.f - 8.f, 3.f}, 3.f), Color(0.f, 0.f, 0.f, 0.3f));
    // 20 pixels a side contain the rounded ends. The top and bottom borders together take up the
    // full height of 40, so only the width has a middle to stretch, 96 - 40 = 56 pixels.
    return raster.ToSprite(name, BarRadius + 2.f);
}

std::shared_ptr<const Sprite> MakeBarFill(const std::string& name) {
    Raster raster(BarWidth, BarHeight);
    // Grey below white: a tint keeps the shading.
    raster.Fill(BarShape(3.f), Color(0.72f, 0.72f, 0.72f, 1.f));
    // White from y 6 to 28 within the grey from 4 to 36, moved up by three pixels, so most of the
    // grey remains as shading along the lower edge.
    raster.Fill(RoundedBoxShape({BarWidth / 2.f, BarHeight / 2.f - 3.f}, {BarWidth / 2.f - 6.f, BarHeight / 2.f - 9.f},
                                BarRadius - 8.f),
                Color::White());
    raster.Fill(RoundedBoxShape({BarWidth / 2.f, 11.f}, {BarWidth / 2.f - 14.f, 2.5f}, 2.5f),
                Color::White().WithAlpha(0.8f));
    return raster.ToSprite(name, BarRadius + 2.f);
}

// Must follow the order of BoardPiece. "pouch" and "crate" also occur in the generators'
// addresses.
constexpr std::array<const char*, 14> BoardPieceNames = {
    "cell", "selection", "highlight", "hint", "checkmark", "drop", "lock",
    "bubble", "bramble", "clock", "arrow", "pouch", "crate", "machine"};

// The pieces of the board screen, each 128 x 128 (y down) unless said: the cell tile and the marks drawn
// over an item, the modifiers' overlays, the items off the chains and the drop machine.
void DrawPouch(Raster& raster, float s) {
    // Only the Scaled points follow `s`. The cord and the leaves are in fixed pixels that suit a
    // size of 128, which is what both callers pass.
    const auto sack = PolygonShape(Scaled({{0.30f, 0.34f}, {0.70f, 0.34f}, {0.88f, 0.70f}, {0.80f, 0.90f},
                                           {0.20f, 0.90f}, {0.12f, 0.70f}},
                                          s));
    FillOutlined(raster, sack, Color::FromBytes(196, 150, 96), 3.f);
    FillOutlined(raster, PolygonShape(Scaled({{0.34f, 0.12f}, {0.66f, 0.12f}, {0.58f, 0.32f}, {0.42f, 0.32f}}, s)),
                 Color::FromBytes(214, 170, 110), 3.f);
    // The sack begins at y 43.5 and the neck ends at 41; the cord, 7 pixels wide around 42, covers
    // the join.
    raster.Fill(LineShape({38.f, 42.f}, {90.f, 42.f}, 7.f), Color::FromBytes(120, 70, 40));
    for (const auto at : {Vector2{50.f, 72.f}, Vector2{68.f, 86.f}, Vector2{80.f, 66.f}}) {
        FillOutlined(raster, EllipseShape(at, 6.f, 4.f, 30.f), Color::FromBytes(120, 200, 80), 1.5f);
    }
}

// Only the box follows `centre`. The boards, the brace and the round fitting are placed for a
// middle of (64, 64), which both callers pass.
void DrawCrate(Raster& raster, Vector2 centre) {
    const auto box = RoundedBoxShape(centre, {48.f, 44.f}, 6.f);
    FillOutlined(raster, box, Color::FromBytes(176, 122, 70), 4.f);
    for (const float y : {40.f, 64.f, 88.f}) {
        raster.Fill(Band(box, y, 1.5f), Color::FromBytes(120, 80, 44));
    }
    raster.Fill(LineShape({24.f, 28.f}, {104.f, 100.f}, 10.f), Color::FromBytes(150, 100, 56));
    FillOutlined(raster, CircleShape({94.f, 30.f}, 10.f), Color::FromBytes(160, 160, 170), 2.f);
}

// A pouch or a crate that gives out items, with a badge of its charges at the bottom right: a bolt and the
// number, on yellow.
std::shared_ptr<const Sprite> MakeGenerator(const std::string& name, BoardPiece piece, int charges) {
    constexpr float s = 128.f;
    Raster raster(128, 128);
    // Draws a crate for any other piece, which is why Generator turns the rest away before it gets
    // here.
    if (piece == BoardPiece::Pouch) {
        DrawPouch(raster, s);
    } else {
        DrawCrate(raster, {s / 2.f, s / 2.f});
    }
    // The badge is 60 by 36 around (96, 108), so it spans x 66 to 126 and y 90 to 126, just inside
    // the raster.
    const Vector2 badge{s - 32.f, s - 20.f};
    raster.Fill(RoundedBoxShape(badge, {30.f, 18.f}, 9.f), Ink);
    raster.Fill(RoundedBoxShape(badge, {27.f, 15.f}, 7.f), Color::FromBytes(255, 214, 48));
    // Placed relative to the badge, from 23 to 10 pixels left of its middle, which leaves the
    // right side to the number.
    const auto bolt = PolygonShape({{badge.x - 14.f, badge.y - 12.f},
                                    {badge.x - 23.f, badge.y + 2.f},
                                    {badge.x - 17.f, badge.y + 2.f},
                                    {badge.x - 20.f, badge.y + 12.f},
                                    {badge.x - 10.f, badge.y - 3.f},
                                    {badge.x - 16.f, badge.y - 3.f},
                                    {badge.x - 12.f, badge.y - 12.f}});
    raster.Fill(bolt, Ink);
    const std::string digits = std::to_string(charges);
    // Moved seven pixels to the right, clear of the bolt. Two digits are 11 * 2.4 = 26.4 pixels
    // wide and reach from 6.2 left of the badge's middle to 20.2 right of it, inside the yellow
    // field's 27.
    DrawLabel(raster, digits, {badge.x + 7.f, badge.y}, digits.size() == 1 ? 3.f : 2.4f, Ink, Color(0.f, 0.f, 0.f, 0.f));
    return raster.ToSprite(name);
}

std::shared_ptr<const Sprite> MakeBoardPiece(const std::string& name, BoardPiece piece) {
    constexpr float s = 128.f;
    const Vector2 centre{s / 2.f, s / 2.f};
    Raster raster(128, 128);
    switch (piece) {
    case BoardPiece::Cell:
        // White, so a cell's image tints it (a chequer of two shades).
        raster.Fill(RoundedBoxShape(centre, {61.f, 61.f}, 16.f), Color::White().WithAlpha(0.55f));
        raster.Fill(RoundedBoxShape(centre, {55.f, 55.f}, 12.f), Color::White());
        // The outer corner starts 3 pixels in and has a radius of 16, so it ends at 19, within the
        // border of 20.
        return raster.ToSprite(name, 20.f);
    case BoardPiece::Selection:
        // A ring nine pixels wide, with a thin darker line following along its inner side, where
        // the second ring starts from the same box the first one ends with.
        raster.Fill(Ring(RoundedBoxShape(centre, {62.f, 62.f}, 18.f), RoundedBoxShape(centre, {53.f, 53.f}, 12.f)),
                    Color::FromBytes(255, 214, 40));
        raster.Fill(Ring(RoundedBoxShape(centre, {53.f, 53.f}, 12.f), RoundedBoxShape(centre, {50.f, 50.f}, 10.f)),
                    Color::FromBytes(160, 110, 10, 160));
        // The innermost corner starts at 64 - 50 = 14 and has a radius of 10, so it ends at 24,
        // which is the border. The highlight's 22 comes about the same way, from 10 + 12.
        return raster.ToSprite(name, 24.f);
    case BoardPiece::Highlight:
        raster.Fill(RoundedBoxShape(centre, {60.f, 60.f}, 16.f), Color::FromBytes(120, 230, 110, 110));
        raster.Fill(Ring(RoundedBoxShape(centre, {60.f, 60.f}, 16.f), RoundedBoxShape(centre, {54.f, 54.f}, 12.f)),
                    Color::FromBytes(60, 190, 70));
        return raster.ToSprite(name, 22.f);
    case BoardPiece::Hint:
        // Four rings of four pixels with a pixel between them, fading inwards: the first runs from
        // 60 to 56 at alpha 0.55, the last from 45 to 41 at 0.19.
        for (int i = 0; i < 4; ++i) {
            raster.Fill(Ring(CircleShape(centre, 60.f - 5.f * static_cast<float>(i)),
                             CircleShape(centre, 56.f - 5.f * static_cast<float>(i))),
                        Color::White().WithAlpha(0.55f - 0.12f * static_cast<float>(i)));
        }
        return raster.ToSprite(name);
    case BoardPiece::Checkmark: {
        FillOutlined(raster, CircleShape(centre, 52.f), Color::FromBytes(70, 180, 80), 5.f);
        // The strokes share the point (56, 86), and their round ends make a smooth joint there.
        raster.Fill(Union(LineShape({36.f, 66.f}, {56.f, 86.f}, 16.f), LineShape({56.f, 86.f}, {94.f, 42.f}, 16.f)),
                    Color::White());
        return raster.ToSprite(name);
    }
    case BoardPiece::Drop:
        for (int i = 0; i < 8; ++i) {
            // Eight strokes, 45 degrees apart, run from 44 to 58 pixels out. With the half width
            // of 3.5 they end at 61.5, inside the raster's 64.
            const float a = static_cast<float>(i) * Engine::Mathf::Pi / 4.f;
            const Vector2 tip{centre.x + 58.f * std::cos(a), centre.y + 58.f * std::sin(a)};
            raster.Fill(LineShape({centre.x + 44.f * std::cos(a), centre.y + 44.f * std::sin(a)}, tip, 7.f),
                        Color::FromBytes(120, 210, 255, 220));
        }
        return raster.ToSprite(name);
    case BoardPiece::Lock: {
        // A dim veil over the item and a padlock in its lower right corner.
        raster.Fill(RoundedBoxShape(centre, {58.f, 58.f}, 14.f), Color::FromBytes(30, 34, 48, 130));
        const Vector2 at{88.f, 86.f};
        // The shackle is a closed ring from y 50 to 86. The body, drawn after it from y 72 down,
        // hides its lower end so that it looks like a bow.
        raster.Fill(Ring(RoundedBoxShape({at.x, at.y - 18.f}, {15.f, 18.f}, 14.f),
                         RoundedBoxShape({at.x, at.y - 18.f}, {8.f, 12.f}, 8.f)),
                    Color::FromBytes(120, 120, 130));
        FillOutlined(raster, RoundedBoxShape({at.x, at.y + 4.f}, {22.f, 18.f}, 5.f), Color::FromBytes(236, 184, 52), 3.f);
        raster.Fill(CircleShape({at.x, at.y + 2.f}, 5.f), Color::FromBytes(90, 60, 20));
        return raster.ToSprite(name);
    }
    case BoardPiece::Bubble: {
        raster.Fill(CircleShape(centre, 60.f), Color::FromBytes(140, 220, 255, 70));
        raster.Fill(Ring(CircleShape(centre, 60.f), CircleShape(centre, 55.f)), Color::FromBytes(200, 245, 255, 220));
        raster.Fill(EllipseShape({42.f, 36.f}, 16.f, 9.f, -40.f), Color::White().WithAlpha(0.8f));
        raster.Fill(CircleShape({88.f, 94.f}, 5.f), Color::White().WithAlpha(0.6f));
        return raster.ToSprite(name);
    }
    case BoardPiece::Bramble: {
        // Thorny stems across the item: it stands in the way until merges nearby clear it.
        const Color stem = Color::FromBytes(92, 62, 34);
        const Color thorn = Color::FromBytes(60, 120, 50);
        const std::pair<Vector2, Vector2> stems[] = {{{8.f, 30.f}, {120.f, 98.f}}, {{10.f, 100.f}, {118.f, 24.f}},
                                                      {{6.f, 64.f}, {122.f, 60.f}}};
        // A stem is finished with its edge and thorns before the next begins, so later stems cross
        // over earlier ones.
        for (const auto& [a, b] : stems) {
            raster.Fill(LineShape(a, b, 12.f), Shade(stem, 0.6f));
            raster.Fill(LineShape(a, b, 8.f), stem);
            // At one to five sixths of the length, so no thorn sits on an end. A thorn points
            // straight up by 14 pixels whatever the slope of its stem.
            for (int k = 1; k < 6; ++k) {
                const Vector2 at = a + (b - a) * (static_cast<float>(k) / 6.f);
                raster.Fill(PolygonShape({at + Vector2{-6.f, 0.f}, at + Vector2{6.f, 0.f}, at + Vector2{0.f, -14.f}}),
                            thorn);
            }
        }
        return raster.ToSprite(name);
    }
    case BoardPiece::Clock: {
        // A ring with a tick every hour, drawn around as a lootbox recharges.
        raster.Fill(Ring(CircleShape(centre, 60.f), CircleShape(centre, 50.f)), Color::FromBytes(90, 190, 255, 230));
        for (int i = 0; i < 12; ++i) {
            // Steps of 30 degrees. The ticks run from 51 to 59 pixels, along the ring's width from
            // 50 to 60.
            const float a = static_cast<float>(i) * Engine::Mathf::Pi / 6.f;
            raster.Fill(LineShape({centre.x + 51.f * std::cos(a), centre.y + 51.f * std::sin(a)},
                                  {centre.x + 59.f * std::cos(a), centre.y + 59.f * std::sin(a)}, 3.f),
                        Color::White());
        }
        return raster.ToSprite(name);
    }
    case BoardPiece::Arrow: {
        const auto arrow = PolygonShape(Scaled({{0.12f, 0.40f}, {0.56f, 0.40f}, {0.56f, 0.22f}, {0.90f, 0.50f},
                                                {0.56f, 0.78f}, {0.56f, 0.60f}, {0.12f, 0.60f}},
                                               s));
        FillOutlined(raster, arrow, Color::FromBytes(240, 200, 90), 3.f);
        return raster.ToSprite(name);
    }
    // The bare pouch, and below it the bare crate; MakeGenerator draws the same pictures with a
    // badge of charges over them.
    case BoardPiece::Pouch:
        DrawPouch(raster, s);
        return raster.ToSprite(name);
    case BoardPiece::Crate:
        DrawCrate(raster, centre);
        return raster.ToSprite(name);
    case BoardPiece::Machine: {
        // A hopper on a box with a chute: where the drops come from.
        FillOutlined(raster, PolygonShape(Scaled({{0.10f, 0.08f}, {0.90f, 0.08f}, {0.66f, 0.40f}, {0.34f, 0.40f}}, s)),
                     Color::FromBytes(120, 170, 220), 3.f);
        // Its top at y 48 lies above the hopper's lower edge at about 51, and it is drawn later,
        // so the two join without a gap.
        FillOutlined(raster, RoundedBoxShape({64.f, 82.f}, {46.f, 34.f}, 10.f), Color::FromBytes(80, 120, 190), 3.f);
        raster.Fill(RoundedBoxShape({64.f, 84.f}, {24.f, 10.f}, 5.f), Color::FromBytes(30, 40, 60));
        raster.Fill(CircleShape({36.f, 70.f}, 6.f), Color::FromBytes(255, 214, 48));
        raster.Fill(CircleShape({92.f, 70.f}, 6.f), Color::FromBytes(120, 230, 110));
        return raster.ToSprite(name);
    }
    }
    // A value without a case ends here. The null is then stored by Cached like any other result.
    return nullptr;
}

} // namespace

// The view points at a string literal, so it stays valid for the whole run. The index is not
// checked: the value has to be one of the enum's own. The same goes for the other name functions
// below.
std::string_view ShapeName(ItemShape shape) {
    return ShapeNames[static_cast<std::size_t>(shape)];
}

std::optional<ItemShape> ParseShape(std::string_view name) {
    return ParseName<ItemShape>(ShapeNames, name);
}

std::string_view CurrencyName(Currency currency) {
    return CurrencyNames[static_cast<std::size_t>(currency)];
}

std::optional<Currency> ParseCurrency(std::string_view name) {
    return ParseName<Currency>(CurrencyNames, name);
}

std::string_view NavigationName(Navigation navigation) {
    return NavigationNames[static_cast<std::size_t>(navigation)];
}

std::optional<Navigation> ParseNavigation(std::string_view name) {
    return ParseName<Navigation>(NavigationNames, name);
}

std::string_view FigureName(Figure figure) {
    return FigureNames[static_cast<std::size_t>(figure)];
}

std::optional<Figure> ParseFigure(std::string_view name) {
    return ParseName<Figure>(FigureNames, name);
}

const std::vector<std::string>& PanelStyles() {
    // Built from the table on the first call and kept, so the names can't drift from what Panel
    // accepts and the reference stays valid.
    static const std::vector<std::string> styles = [] {
        std::vector<std::string> names;
        for (const auto& preset : PanelPalette) {
            names.emplace_back(preset.name);
        }
        return names;
    }();
    return styles;
}

const std::vector<std::string>& ButtonColors() {
    static const std::vector<std::string> colors = [] {
        std::vector<std::string> names;
        for (const auto& entry : ButtonPalette) {
            names.emplace_back(entry.name);
        }
        return names;
    }();
    return colors;
}

std::shared_ptr<const Sprite> White() {
    return Cached("art/white", [] {
        Raster raster(4, 4);
        // The box reaches a pixel beyond the raster on each side, so all 16 pixels are fully
        // covered and no soft edge appears when the sprite is stretched.
        raster.Fill(RoundedBoxShape({2.f, 2.f}, {3.f, 3.f}, 0.f), Color::White());
        return raster.ToSprite("art/white", 1.f);
    });
}

std::shared_ptr<const Sprite> Circle() {
    return Cached("art/shape/circle", [] {
        Raster raster(96, 96);
        // A radius of 47 in a half size of 48 leaves a pixel for the soft edge.
        raster.Fill(CircleShape({48.f, 48.f}, 47.f), Color::White());
        return raster.ToSprite("art/shape/circle");
    });
}

std::shared_ptr<const Sprite> RoundedRect() {
    return Cached("art/shape/rounded", [] {
        Raster raster(64, 64);
        raster.Fill(RoundedBoxShape({32.f, 32.f}, {31.f, 31.f}, 16.f), Color::White());
        // The corner ends 1 + 16 = 17 pixels in, within the border of 20.
        return raster.ToSprite("art/shape/rounded", 20.f);
    });
}

// The style has to match a preset's name exactly, including case. An unknown one returns null
// before the cache is touched, so bad names don't pile up there. Button and Icon check their
// arguments first in the same way.
std::shared_ptr<const Sprite> Panel(std::string_view style) {
    for (const auto& preset : PanelPalette) {
        if (style == preset.name) {
            const std::string address = "art/panel/" + std::string(style);
            return Cached(address, [&] { return MakePanel(address, preset.fill, preset.border); });
        }
    }
    return nullptr;
}

std::shared_ptr<const Sprite> Button(std::string_view color) {
    const auto face = ButtonColor(color);
    if (!face) {
        return nullptr;
    }
    const std::string address = "art/button/" + std::string(color);
    return Cached(address, [&] { return MakeButton(address, *face); });
}

std::shared_ptr<const Sprite> Icon(std::string_view color, std::string_view label) {
    const auto background = ButtonColor(color);
    if (!background || !Drawable(label)) {
        return nullptr;
    }
    // The label goes in as it is written, so "a" and "A" get separate cache entries although both
    // are drawn with the capital's glyph.
    const std::string address = "art/icon/" + std::string(color) + "/" + std::string(label);
    return Cached(address, [&] { return MakeIcon(address, *background, label); });
}

std::shared_ptr<const Sprite> Item(ItemShape shape, int tier) {
    // Checked before the address is made, so the cache can't hold more than MaxTier sprites for a
    // shape.
    if (tier < 1 || tier > MaxTier) {
        return nullptr;
    }
    const std::string address = "art/item/" + std::string(ShapeName(shape)) + "/" + std::to_string(tier);
    return Cached(address, [&] { return MakeItem(address, shape, tier); });
}

std::shared_ptr<const Sprite> Generator(BoardPiece piece, int charges) {
    // Only the pouch and the crate have a picture with charges. The count shares its upper limit
    // with the tiers.
    if ((piece != BoardPiece::Pouch && piece != BoardPiece::Crate) || charges < 1 || charges > MaxTier) {
        return nullptr;
    }
    const std::string address =
        "art/generator/" + std::string(BoardPieceName(piece)) + "/" + std::to_string(charges);
    return Cached(address, [&] { return MakeGenerator(address, piece, charges); });
}

std::shared_ptr<const Sprite> CurrencyIcon(Currency currency) {
    const std::string address = "art/currency/" + std::string(CurrencyName(currency));
    return Cached(address, [&] { return MakeCurrency(address, currency); });
}

std::shared_ptr<const Sprite> NavigationIcon(Navigation navigation) {
    const std::string address = "art/nav/" + std::string(NavigationName(navigation));
    return Cached(address, [&] { return MakeNavigation(address, navigation); });
}

std::shared_ptr<const Sprite> Sparkle() {
    return Cached("art/effect/sparkle", [] { return MakeSparkle("art/effect/sparkle"); });
}

std::string_view FlaskPartName(FlaskPart part) {
    return FlaskPartNames[static_cast<std::size_t>(part)];
}

const std::vector<std::string>& FlaskParts() {
    static const std::vector<std::string> parts(FlaskPartNames.begin(), FlaskPartNames.end());
    return parts;
}

std::shared_ptr<const Sprite> Flask(FlaskPart part) {
    const std::string address = "art/flask/" + std::string(FlaskPartName(part));
    return Cached(address, [&] { return MakeFlaskPart(address, part); });
}

std::shared_ptr<const Sprite> BarTrack() {
    return Cached("art/bar/track", [] { return MakeBarTrack("art/bar/track"); });
}

std::shared_ptr<const Sprite> BarFill() {
    return Cached("art/bar/fill", [] { return MakeBarFill("art/bar/fill"); });
}

std::string_view BoardPieceName(BoardPiece piece) {
    return BoardPieceNames[static_cast<std::size_t>(piece)];
}

std::optional<BoardPiece> ParseBoardPiece(std::string_view name) {
    return ParseName<BoardPiece>(BoardPieceNames, name);
}

std::shared_ptr<const Sprite> BoardPieceSprite(BoardPiece piece) {
    const std::string address = "art/board/" + std::string(BoardPieceName(piece));
    return Cached(address, [&] { return MakeBoardPiece(address, piece); });
}

std::shared_ptr<const Sprite> FigureSprite(Figure figure) {
    const std::string address = "art/figure/" + std::string(FigureName(figure));
    return Cached(address, [&] { return MakeFigure(address, figure); });
}

std::shared_ptr<const Sprite> Find(std::string_view address) {
    // On a match the prefix is removed, so `address` is then the rest, ready to pass on. Without a
    // match it stays as it was, and the next prefix can be tried.
    const auto take = [&address](std::string_view prefix) {
        if (address.substr(0, prefix.size()) != prefix) {
            return false;
        }
        address.remove_prefix(prefix.size());
        return true;
    };
    if (address == "art/white") {
        return White();
    }
    if (address == "art/shape/circle") {
        return Circle();
    }
    if (address == "art/shape/rounded") {
        return RoundedRect();
    }
    if (take("art/panel/")) {
        return Panel(address);
    }
    if (take("art/button/")) {
        return Button(address);
    }
    if (take("art/currency/")) {
        const auto currency = ParseCurrency(address);
        // Names that can't be parsed give null here, so the drawing functions get only values that
        // have a name.
        return currency ? CurrencyIcon(*currency) : nullptr;
    }
    if (take("art/nav/")) {
        const auto navigation = ParseNavigation(address);
        return navigation ? NavigationIcon(*navigation) : nullptr;
    }
    if (address == "art/effect/sparkle") {
        return Sparkle();
    }
    if (take("art/flask/")) {
        // There is no parse function for flask parts, so the names are searched here and the
        // position becomes the enum value.
        for (std::size_t i = 0; i < FlaskPartNames.size(); ++i) {
            if (address == FlaskPartNames[i]) {
                return Flask(static_cast<FlaskPart>(i));
            }
        }
        return nullptr;
    }
    if (address == "art/bar/track") {
        return BarTrack();
    }
    if (address == "art/bar/fill") {
        return BarFill();
    }
    if (take("art/figure/")) {
        const auto figure = ParseFigure(address);
        return figure ? FigureSprite(*figure) : nullptr;
    }
    if (take("art/board/")) {
        const auto piece = ParseBoardPiece(address);
        return piece ? BoardPieceSprite(*piece) : nullptr;
    }
    // The third slash separates the last part: "art/item/circle/3" is split into
    // "art/item/circle/" and "3". A label may contain a slash itself, as in "art/icon/red/1/2",
    // and still arrives whole as "1/2". An address with fewer than three slashes ends in null,
    // here or at the bottom.
    const auto slash = address.find('/', address.find('/', address.find('/') + 1) + 1);
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    // Taken before the prefixes are tried, because take changes `address`. Both are views of the
    // same text and stay valid after that.
    const auto head = address.substr(0, slash + 1);
    const auto tail = address.substr(slash + 1);
    if (take("art/icon/")) {
        // Skips the 9 characters of "art/icon/" and drops the closing slash: the 13 characters of
        // "art/icon/red/" leave 3, "red". The subtraction can't go below zero, as a matching
        // prefix puts the third slash at index 9 or later.
        return Icon(head.substr(9, head.size() - 10), tail);
    }
    // A whole number as it is written, without sign or leading zeros; none otherwise.
    const auto number = [&tail]() -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
        // Parsing must succeed and use up the whole tail, which rules out an empty one, "3a" and
        // numbers too large for an int. Comparing with the number written out again rejects "03",
        // so a sprite has one spelling only. Whether the number is in range is left to Item and
        // Generator.
        if (error != std::errc() || end != tail.data() + tail.size() || std::to_string(value) != tail) {
            return std::nullopt;
        }
        return value;
    };
    if (take("art/item/")) {
        const auto shape = ParseShape(head.substr(9, head.size() - 10));
        const auto tier = number();
        return shape && tier ? Item(*shape, *tier) : nullptr;
    }
    if (take("art/generator/")) {
        // "art/generator/" has 14 characters, one more is the closing slash. Any board piece's
        // name is accepted here; Generator returns null for those other than the pouch and the
        // crate.
        const auto piece = ParseBoardPiece(head.substr(14, head.size() - 15));
        const auto charges = number();
        return piece && charges ? Generator(*piece, *charges) : nullptr;
    }
    return nullptr;
}

// Sprites still held elsewhere live on through their shared pointers. The next request draws a new
// one, so pointers from before and after a clear differ even for the same address.
void ClearCache() {
    Cache().clear();
}

// Applies to sprites drawn from now on. Those in the cache are returned as they are, so clear it
// first to have them drawn the other way.
void DrawEveryPixel(bool everyPixel) {
    EveryPixelDrawn() = everyPixel;
}

// Lists addresses that Find understands, in a fixed order, without drawing anything. Icons and
// generators are not in it, so they have to be asked for by their own addresses.
std::vector<std::string> StandardAddresses(int maxTier) {
    std::vector<std::string> addresses = {"art/white", "art/shape/circle", "art/shape/rounded"};
    for (const auto& style : PanelStyles()) {
        addresses.push_back("art/panel/" + style);
    }
    for (const auto& color : ButtonColors()) {
        addresses.push_back("art/button/" + color);
    }
    for (const auto* shape : ShapeNames) {
        // Limited to MaxTier because Item returns null beyond it. A maxTier of zero or less adds
        // no items at all.
        for (int tier = 1; tier <= std::min(maxTier, MaxTier); ++tier) {
            addresses.push_back("art/item/" + std::string(shape) + "/" + std::to_string(tier));
        }
    }
    for (const auto* currency : CurrencyNames) {
        addresses.push_back("art/currency/" + std::string(currency));
    }
    for (const auto* navigation : NavigationNames) {
        addresses.push_back("art/nav/" + std::string(navigation));
    }
    addresses.emplace_back("art/effect/sparkle");
    for (const auto* part : FlaskPartNames) {
        addresses.push_back("art/flask/" + std::string(part));
    }
    addresses.emplace_back("art/bar/track");
    addresses.emplace_back("art/bar/fill");
    for (const auto* figure : FigureNames) {
        addresses.push_back("art/figure/" + std::string(figure));
    }
    for (const auto* piece : BoardPieceNames) {
        addresses.push_back("art/board/" + std::string(piece));
    }
    return addresses;
}

} // namespace Platform::Render::PlaceholderArt
