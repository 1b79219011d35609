/*
 * Turns marked-up text into styled spans in one pass from left to right. Plain characters gather
 * in a pending buffer, and a recognised tag changes the current style or adds a sprite, after the
 * buffered text has been turned into a span in the style it was read under. Each style property
 * keeps its own stack of open values, so tags need not be closed in the order they were opened. A
 * tag that is refused goes back into the text character by character, and stripping markup reuses
 * the same pass, so both agree on what counts as a tag.
 */
#include "platform/render/RichText.h"

#include "platform/engine/HtmlColor.h"

#include <charconv>
#include <optional>
#include <ostream>

namespace Platform::Render {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Blanks outside the quotes are dropped, those inside are kept. Only one matching pair is removed,
// and the length check stops a lone quote from serving as both ends.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

// Rich text takes only the long forms, "#RRGGBB" and "#RRGGBBAA".
std::optional<Engine::Color> ParseHexColor(std::string_view value) {
    value = Unquote(value);
    // The lengths include the '#': 7 for six digits, 9 for eight.
    if (value.empty() || value.front() != '#' || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    return Engine::ParseHtmlColor(value);
}

std::optional<float> ParseSize(std::string_view value, float current) {
    value = Unquote(value);
    const bool percent = !value.empty() && value.back() == '%';
    if (percent) {
        value.remove_suffix(1);
    }
    float number = 0.f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be a number, so "20px" is refused, as is a bare "%", which leaves
    // nothing to parse. Writing the test as !(number > 0) also refuses NaN, along with zero and
    // negatives.
    if (error != std::errc() || end != value.data() + value.size() || !(number > 0.f)) {
        return std::nullopt;
    }
    return percent ? current * number / 100.f : number;
}

// The tag's name and, after '=', its value; for <sprite name="x"> the value after "name=".
struct Tag {
    // Both views point into the text being parsed, so a Tag must not outlive it.
    std::string_view Name;
    std::optional<std::string_view> Value;
    bool Closing = false;
};

Tag SplitTag(std::string_view body) {
    Tag tag;
    body = Trim(body);
    if (!body.empty() && body.front() == '/') {
        tag.Closing = true;
        body = Trim(body.substr(1));
    }
    const auto stop = body.find_first_of("= ");
    tag.Name = body.substr(0, stop);
    if (stop == std::string_view::npos) {
        return tag;
    }
    auto rest = Trim(body.substr(stop));
    if (!rest.empty() && rest.front() == '=') {
        // The value is left raw, quotes and blanks included; Apply's helpers unquote it.
        tag.Value = rest.substr(1);
    } else if (rest.substr(0, 4) == "name") {
        auto afterName = Trim(rest.substr(4));
        if (!afterName.empty() && afterName.front() == '=') {
            tag.Value = afterName.substr(1);
        }
    }
    return tag;
}

class Parser {
public:
    explicit Parser(const RichTextStyle& base) : _base(base), _style(base) {}

    std::vector<RichTextSpan> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                const auto close = text.find('>', i + 1);
                if (close != std::string_view::npos && Apply(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Only the '<' is taken as text, not everything up to the '>', so a real tag further
            // on is still found: in "1 < 2 <b>x" the first '<' is kept and <b> still applies.
            _pending.push_back(text[i]);
            ++i;
        }
        Flush();
        return std::move(_spans);
    }

private:
    void Flush() {
        if (_pending.empty()) {
            return;
        }
        // Joins text whose style changed and came back with nothing in between: "a<b></b>c" gives
        // one span, "ac". A sprite in between keeps the two sides apart.
        if (!_spans.empty() && !_spans.back().IsSprite && _spans.back().Style == _style) {
            _spans.back().Text += _pending;
        } else {
            _spans.push_back(RichTextSpan{std::move(_pending), _style, false});
        }
        _pending.clear();
    }

    // Pending text belongs to the old style, so it must be flushed before _style is replaced.
    void Restyle(RichTextStyle next) {
        if (!(next == _style)) {
            Flush();
            _style = std::move(next);
        }
    }

    template <class T>
    void Close(std::vector<T>& stack, T RichTextStyle::*member, T baseValue) {
        if (stack.empty()) {
            return;
        }
        stack.pop_back();
        RichTextStyle next = _style;
        // Falls back to the next outer value still open, or to the base style when none is left.
        // With size 36, <size=50%> gives 18 and a nested <size=200%> gives 36; the first </size>
        // returns to 18.
        next.*member = stack.empty() ? baseValue : stack.back();
        Restyle(std::move(next));
    }

    template <class T>
    void Open(std::vector<T>& stack, T RichTextStyle::*member, T value) {
        // Pushed even when the style stays the same, so that the matching closing tag removes this
        // entry and not an outer one.
        stack.push_back(value);
        RichTextStyle next = _style;
        next.*member = std::move(value);
        Restyle(std::move(next));
    }

    // False when the tag is not one of ours; the caller then keeps it as text.
    bool Apply(std::string_view body) {
        const Tag tag = SplitTag(body);
        if (tag.Closing) {
            if (tag.Value) {
                return false;
            }
            // A known closing tag is consumed even when nothing is open, so it does not show up in
            // the text.
            if (tag.Name == "color") {
                Close(_colors, &RichTextStyle::Tint, _base.Tint);
            } else if (tag.Name == "size") {
                Close(_sizes, &RichTextStyle::Size, _base.Size);
            } else if (tag.Name == "b") {
                Close(_bolds, &RichTextStyle::Bold, _base.Bold);
            } else if (tag.Name == "link") {
                Close(_links, &RichTextStyle::Link, _base.Link);
            } else {
                return false;
            }
            return true;
        }
        if (tag.Name == "b" && !tag.Value) {
            Open(_bolds, &RichTextStyle::Bold, true);
            return true;
        }
        if (!tag.Value) {
            return false;
        }
        if (tag.Name == "color") {
            const auto color = ParseHexColor(*tag.Value);
            if (!color) {
                return false;
            }
            Open(_colors, &RichTextStyle::Tint, *color);
            return true;
        }
        if (tag.Name == "size") {
            const auto size = ParseSize(*tag.Value, _style.Size);
            if (!size) {
                return false;
            }
            Open(_sizes, &RichTextStyle::Size, *size);
            return true;
        }
        if (tag.Name == "link") {
            Open(_links, &RichTextStyle::Link, std::string(Unquote(*tag.Value)));
            return true;
        }
        if (tag.Name == "sprite") {
            const auto name = Unquote(*tag.Value);
            if (name.empty()) {
                return false;
            }
            // Text before the sprite must become a span first, or it would end up after it.
            Flush();
            _spans.push_back(RichTextSpan{std::string(name), _style, true});
            return true;
        }
        return false;
    }

    // Held by reference, so the base style must outlive the parser; ParseRichText uses the parser
    // only within its own call.
    const RichTextStyle& _base;
    RichTextStyle _style;
    std::string _pending;
    std::vector<RichTextSpan> _spans;
    std::vector<Engine::Color> _colors;
    std::vector<float> _sizes;
    std::vector<bool> _bolds;
    std::vector<std::string> _links;
};

} // namespace

std::ostream& operator<<(std::ostream& out, const RichTextSpan& span) {
    out << (span.IsSprite ? "sprite '" : "text '") << span.Text << "' " << span.Style.Tint << " size "
        << span.Style.Size << (span.Style.Bold ? " bold" : "");
    if (!span.Style.Link.empty()) {
        out << " link " << span.Style.Link;
    }
    return out;
}

std::vector<RichTextSpan> ParseRichText(std::string_view text, const RichTextStyle& base) {
    // Run moves its spans out, so each call gets a fresh parser.
    return Parser(base).Run(text);
}

std::string StripRichText(std::string_view text) {
    std::string result;
    // The default style is enough, because only the text of the spans is read.
    for (const auto& span : ParseRichText(text, RichTextStyle{})) {
        if (!span.IsSprite) {
            result += span.Text;
        }
    }
    return result;
}

} // namespace Platform::Render
