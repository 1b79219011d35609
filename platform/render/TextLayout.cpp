/*
 * Turns styled spans into positioned runs in three passes. Atomize cuts the spans into measured
 * atoms, BreakLines distributes those over lines, and LayoutText adds up the line sizes, aligns
 * the block in the box and merges neighbouring atoms of one style. The measurer is consulted only
 * in the first pass; after that, widths and heights stored in the atoms are simply added up. Atoms
 * point back into the caller's spans, so the spans must stay in place until the runs have been
 * built.
 */
#include "platform/render/TextLayout.h"

#include "platform/render/Utf8.h"

#include <algorithm>

namespace Platform::Render {

namespace {

// The smallest piece layout moves around: a word part, a run of spaces, a line break or a sprite. A word
// that changes style midway is several atoms with `joined` set on all but the first.
struct Atom {
    std::string text;
    // Borrowed from the span list given to LayoutText; the style is copied out of it only when a
    // run is made.
    const RichTextSpan* span = nullptr;
    enum class Kind { Word, Space, Break, Sprite } kind = Kind::Word;
    bool joined = false;
    float width = 0.f;
    float height = 0.f;
    float pixelSize = 0.f;
};

// The width includes the spaces between words, and the height is that of the tallest atom, or of
// the break that ended an empty line.
struct Line {
    std::vector<Atom> atoms;
    float width = 0.f;
    float height = 0.f;
};

// Cuts each span at spaces and line breaks and measures the pieces. The spans "Hi  ", "yo" and "u"
// become the word "Hi", one space atom two spaces long, the word "yo" and the word "u" joined to
// it, so "you" cannot be split by a wrap.
std::vector<Atom> Atomize(const std::vector<RichTextSpan>& spans, float scale, ITextMeasurer& measurer) {
    std::vector<Atom> atoms;
    bool previousWasWord = false;
    for (const auto& span : spans) {
        const float pixelSize = span.Style.Size * scale;
        const float lineHeight = measurer.LineHeight(pixelSize, span.Style.Bold);
        if (span.IsSprite) {
            // A sprite counts as part of a word: it is joined to a word just before it, and a word
            // right after it is joined to the sprite, so neither is wrapped apart from the other.
            atoms.push_back(
                Atom{span.Text, &span, Atom::Kind::Sprite, previousWasWord, pixelSize, lineHeight, pixelSize});
            previousWasWord = true;
            continue;
        }
        std::string_view rest = span.Text;
        while (!rest.empty()) {
            Atom atom;
            atom.span = &span;
            atom.pixelSize = pixelSize;
            atom.height = lineHeight;
            std::size_t length = 0;
            if (rest.front() == '\n') {
                atom.kind = Atom::Kind::Break;
                length = 1;
            } else if (rest.front() == ' ') {
                atom.kind = Atom::Kind::Space;
                length = rest.find_first_not_of(' ');
            } else {
                atom.kind = Atom::Kind::Word;
                atom.joined = previousWasWord;
                length = rest.find_first_of(" \n");
            }
            // The searches return npos when the run reaches the end of the span; this cuts it down
            // to what is left.
            length = std::min(length, rest.size());
            atom.text = std::string(rest.substr(0, length));
            rest.remove_prefix(length);
            if (atom.kind != Atom::Kind::Break) {
                atom.width = measurer.MeasureWidth(atom.text, pixelSize, span.Style.Bold);
            }
            // Outlives the span loop on purpose: a word that continues in the next span is
            // recognised as joined, while a space or break in between resets it.
            previousWasWord = atom.kind == Atom::Kind::Word;
            atoms.push_back(std::move(atom));
        }
    }
    return atoms;
}

// Fills lines greedily. Spaces are held back in pendingSpaces until a word follows, because only
// then is it known whether they stay on the line or vanish at a wrap.
std::vector<Line> BreakLines(std::vector<Atom> atoms, const TextLayoutSettings& settings) {
    std::vector<Line> lines(1);
    std::vector<Atom> pendingSpaces;
    float pendingWidth = 0.f;
    std::size_t i = 0;
    while (i < atoms.size()) {
        Atom& atom = atoms[i];
        if (atom.kind == Atom::Kind::Break) {
            // An empty line still has the height of its break.
            lines.back().height = std::max(lines.back().height, atom.height);
            lines.emplace_back();
            // Spaces held back before an explicit break are dropped and never count towards the
            // line's width, so they do not shift its alignment.
            pendingSpaces.clear();
            pendingWidth = 0.f;
            ++i;
            continue;
        }
        if (atom.kind == Atom::Kind::Space) {
            pendingWidth += atom.width;
            pendingSpaces.push_back(std::move(atom));
            ++i;
            continue;
        }
        // A word (with the atoms joined to it) goes on this line or, when it does not fit, the next one.
        std::size_t end = i + 1;
        float wordWidth = atom.width;
        while (end < atoms.size() && atoms[end].joined) {
            wordWidth += atoms[end].width;
            ++end;
        }
        Line* line = &lines.back();
        // In a box 100 wide, a line of 60 with a pending space of 5 and a word of 40 needs 105 and
        // wraps. An empty line never wraps, so a word wider than the box still gets placed and the
        // loop advances. The 0.01 absorbs float rounding when the text fits exactly.
        if (settings.WordWrap && !line->atoms.empty() &&
            line->width + pendingWidth + wordWidth > settings.Width + 0.01f) {
            lines.emplace_back();
            // Adding a line may reallocate the vector, so the pointer has to be taken again.
            line = &lines.back();
            pendingSpaces.clear();
            pendingWidth = 0.f;
        }
        for (auto& space : pendingSpaces) {
            line->height = std::max(line->height, space.height);
            line->atoms.push_back(std::move(space));
        }
        line->width += pendingWidth;
        pendingSpaces.clear();
        pendingWidth = 0.f;
        for (; i < end; ++i) {
            line->width += atoms[i].width;
            line->height = std::max(line->height, atoms[i].height);
            line->atoms.push_back(std::move(atoms[i]));
        }
    }
    // Trailing spaces still count on the last line, as they do when the text is typed.
    for (auto& space : pendingSpaces) {
        lines.back().width += space.width;
        lines.back().height = std::max(lines.back().height, space.height);
        lines.back().atoms.push_back(std::move(space));
    }
    // Removes the empty line opened by a final break: "a\n" yields one line, and no text yields
    // none. Blank lines in the middle stay, since their break gave them a height.
    while (!lines.empty() && lines.back().atoms.empty() && lines.back().height == 0.f) {
        lines.pop_back();
    }
    return lines;
}

// The fraction of the spare width that goes to the left of a line: 0 for left, 0.5 for centred, 1
// for right alignment.
float HorizontalShare(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
        return 0.f;
    case TextAlignment::Top:
    case TextAlignment::Center:
    case TextAlignment::Bottom:
        return 0.5f;
    default:
        return 1.f;
    }
}

// The same for the spare height above the whole block: 0 at the top, 0.5 in the middle, 1 at the
// bottom.
float VerticalShare(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
        return 0.f;
    case TextAlignment::Left:
    case TextAlignment::Center:
    case TextAlignment::Right:
        return 0.5f;
    default:
        return 1.f;
    }
}

} // namespace

TextLayoutResult LayoutText(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& settings,
                            ITextMeasurer& measurer) {
    TextLayoutResult result;
    auto lines = BreakLines(Atomize(spans, settings.Scale, measurer), settings);
    result.LineCount = static_cast<int>(lines.size());
    for (const auto& line : lines) {
        result.Width = std::max(result.Width, line.width);
        result.Height += line.height;
    }
    // With a box 100 high and text 40 high, the block starts at 0, 30 or 60. When the text is
    // taller than the box the spare height is negative, so centred text overflows equally at both
    // ends and bottom-aligned text overflows at the top.
    float top = (settings.Height - result.Height) * VerticalShare(settings.Alignment);
    const float hShare = HorizontalShare(settings.Alignment);
    for (const auto& line : lines) {
        float x = (settings.Width - line.width) * hShare;
        for (const auto& atom : line.atoms) {
            const Engine::Rect box(x, top + line.height - atom.height, atom.width, atom.height);
            x += atom.width;
            const bool sprite = atom.kind == Atom::Kind::Sprite;
            auto& runs = result.Runs;
            // Neighbours in one style draw as one run.
            if (!sprite && !runs.empty() && !runs.back().IsSprite && runs.back().Style == atom.span->Style &&
                Engine::Mathf::Approximately(runs.back().Box.y, box.y) &&
                Engine::Mathf::Approximately(runs.back().Box.XMax(), box.x, 0.01f)) {
                runs.back().Text += atom.text;
                runs.back().Box.width += atom.width;
                continue;
            }
            runs.push_back(LaidOutRun{atom.text, atom.span->Style, sprite, atom.pixelSize, box});
        }
        top += line.height;
    }
    return result;
}

} // namespace Platform::Render
