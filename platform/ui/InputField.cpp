/*
 * Edits text held as UTF-32, so the caret and the limit count code points, not bytes. Typing,
 * deleting and setting from code all end in Replace, which cuts to the limit, stores the text,
 * clamps the caret, refreshes the label and then notifies. Focus gates keyboard input:
 * ActivateInputField saves the text that Escape brings back, and DeactivateInputField raises
 * OnEndEdit.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/EventData.h"
#include "platform/ui/HandlerFailure.h"
#include "platform/ui/TextEncoding.h"

#include <algorithm>

namespace Platform::Ui {

namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
// Letters beyond ASCII count as letters; the name rule only needs to tell them from punctuation.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || c >= 0xC0;
}
char32_t ToUpper(char32_t c) {
    // Only ASCII letters change case here and in ToLower; an accented letter stays as typed.
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}
char32_t ToLower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}
bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

std::string InputField::Text() const {
    return EncodeUtf8(_text);
}

void InputField::SetText(std::string_view utf8) {
    Replace(DecodeUtf8(utf8), true);
}

void InputField::SetTextWithoutNotify(std::string_view utf8) {
    Replace(DecodeUtf8(utf8), false);
}

void InputField::SetCharacterLimit(int limit) {
    // A negative limit becomes 0, no limit. The present text is cut at once: "abcdef" under a new
    // limit of 4 becomes "abcd" and raises OnValueChanged, while a text that already fits raises
    // nothing.
    _characterLimit = limit < 0 ? 0 : limit;
    Replace(_text, true);
}

void InputField::SetContentType(InputContentType type) {
    // Text already entered is not checked against the new rule; only its display changes, for
    // example to asterisks.
    _contentType = type;
    UpdateLabel();
}

void InputField::SetTextComponent(Render::Text* text) {
    _textComponent = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Render::Graphic* placeholder) {
    _placeholder = placeholder;
    UpdateLabel();
}

void InputField::SetCaretPosition(int position) {
    // The caret stands between characters, so the text's size is a valid position: the one after
    // the last character.
    _runtime.caret = std::clamp(position, 0, static_cast<int>(_text.size()));
}

void InputField::Replace(std::u32string text, bool notify) {
    // Cut before comparing, so a longer text whose kept part equals the present one counts as no
    // change.
    if (_characterLimit > 0 && text.size() > static_cast<std::size_t>(_characterLimit)) {
        text.resize(static_cast<std::size_t>(_characterLimit));
    }
    if (text == _text) {
        SetCaretPosition(_runtime.caret);
        return;
    }
    _text = std::move(text);
    // Callers may have moved the caret already, or the text may have become shorter. Clamping
    // before the event gives handlers a caret that fits the new text.
    SetCaretPosition(_runtime.caret);
    UpdateLabel();
    if (notify) {
        OnValueChanged.InvokeSafe(Detail::LogHandlerFailure("InputField.OnValueChanged"), Text());
    }
}

void InputField::UpdateLabel() {
    if (auto* label = _textComponent.Get()) {
        const bool masked = _contentType == InputContentType::Password || _contentType == InputContentType::Pin;
        // One asterisk for each code point, so the label gives away the length but not the
        // content.
        label->Value = masked ? std::string(_text.size(), '*') : EncodeUtf8(_text);
    }
    if (auto* placeholder = _placeholder.Get()) {
        placeholder->SetEnabled(_text.empty());
    }
}

char32_t InputField::ValidateForContentType(const std::u32string& text, int pos, char32_t ch) const {
    const auto at = [&text](int index) -> char32_t {
        // Reads as 0 outside the text, so the rules can look at a neighbour of the caret without
        // checking for either end.
        return index >= 0 && index < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(index)] : U'\0';
    };
    const char32_t previous = at(pos - 1);
    const bool leadingMinus = !text.empty() && text.front() == U'-';
    switch (_contentType) {
    case InputContentType::Standard:
    case InputContentType::Password:
        return ch;
    case InputContentType::Pin:
        return IsDigit(ch) ? ch : 0;
    case InputContentType::IntegerNumber:
    case InputContentType::DecimalNumber: {
        // Nothing goes in front of a minus sign.
        if (pos == 0 && leadingMinus) {
            return 0;
        }
        if (IsDigit(ch)) {
            return ch;
        }
        if (ch == U'-') {
            // A second minus at the front was already refused above, so this admits one at most.
            return pos == 0 ? ch : 0;
        }
        if (_contentType == InputContentType::DecimalNumber && (ch == U'.' || ch == U',')) {
            // Either separator blocks both: "1.5" takes no further '.' or ','.
            return text.find_first_of(U".,") == std::u32string::npos ? ch : 0;
        }
        return 0;
    }
    case InputContentType::Alphanumeric:
        return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
    case InputContentType::Name:
        if (IsLetter(ch)) {
            // Case is set by position, whatever was typed: "mARY aNN" typed from the start becomes
            // "Mary Ann".
            return pos == 0 || previous == U' ' ? ToUpper(ch) : ToLower(ch);
        }
        if (ch == U' ') {
            return pos > 0 && previous != U' ' && previous != U'\'' ? ch : 0;
        }
        if (ch == U'\'') {
            // At the start of the text previous is 0, which is no letter, so a name cannot begin
            // with an apostrophe.
            return IsLetter(previous) && text.find(U'\'') == std::u32string::npos ? ch : 0;
        }
        return 0;
    case InputContentType::EmailAddress: {
        if (IsAsciiLetter(ch) || IsDigit(ch)) {
            return ch;
        }
        if (ch == U'@') {
            return text.find(U'@') == std::u32string::npos ? ch : 0;
        }
        if (ch == U'.') {
            // Looks at both sides of the caret: in "a.b" another dot is refused at position 1 and
            // at position 2.
            return previous != U'.' && at(pos) != U'.' ? ch : 0;
        }
        static constexpr std::u32string_view specials = U"!#$%&'*+-/=?^_`{|}~";
        return specials.find(ch) != std::u32string_view::npos ? ch : 0;
    }
    }
    return 0;
}

void InputField::Type(char32_t ch) {
    // Refused here rather than left to Replace, which would cut the end instead: with limit 3,
    // typing x in front of "abc" would give "xab".
    if (_characterLimit > 0 && _text.size() >= static_cast<std::size_t>(_characterLimit)) {
        return;
    }
    const int caret = _runtime.caret;
    ch = ValidateForContentType(_text, caret, ch);
    // The validator sees only characters the content type let through, and what it answers is not
    // put through that rule again.
    if (ch != 0 && OnValidateInput) {
        ch = OnValidateInput(_text, caret, ch);
    }
    if (ch == 0) {
        return;
    }
    auto text = _text;
    text.insert(text.begin() + caret, ch);
    // Moved before Replace, which clamps against the new, longer text; handlers of OnValueChanged
    // then find the caret behind the inserted character.
    _runtime.caret = caret + 1;
    Replace(std::move(text), true);
}

void InputField::OnTextInput(const std::u32string& text) {
    if (!_runtime.focused) {
        return;
    }
    for (char32_t ch : text) {
        // In a single-line field a line break within the text is dropped and does not end the
        // edit, unlike the Return key.
        if (ch == U'\r' || ch == U'\n') {
            if (MultiLine) {
                Type(U'\n');
            }
            continue;
        }
        if (!IsControl(ch)) {
            Type(ch);
        }
        // A validator or a value handler may end the edit in the middle of the string; the rest is
        // then dropped.
        if (!_runtime.focused) {
            return;
        }
    }
}

void InputField::OnKeyDown(KeyCode key) {
    if (!_runtime.focused) {
        return;
    }
    const int caret = _runtime.caret;
    const int size = static_cast<int>(_text.size());
    switch (key) {
    case KeyCode::Backspace:
        if (caret > 0) {
            auto text = _text;
            text.erase(static_cast<std::size_t>(caret - 1), 1);
            _runtime.caret = caret - 1;
            Replace(std::move(text), true);
        }
        break;
    case KeyCode::Delete:
        if (caret < size) {
            auto text = _text;
            text.erase(static_cast<std::size_t>(caret), 1);
            Replace(std::move(text), true);
        }
        break;
    case KeyCode::LeftArrow:
        // Stepping past either end needs no check here, as SetCaretPosition clamps.
        SetCaretPosition(caret - 1);
        break;
    case KeyCode::RightArrow:
        SetCaretPosition(caret + 1);
        break;
    case KeyCode::Home:
        SetCaretPosition(0);
        break;
    case KeyCode::End:
        SetCaretPosition(size);
        break;
    case KeyCode::Return:
        if (MultiLine) {
            Type(U'\n');
        } else {
            DeactivateInputField();
        }
        break;
    case KeyCode::Escape:
        // Restored while still focused, so OnValueChanged, if the text differs, comes before
        // OnEndEdit, which then reports the original text.
        Replace(_runtime.original, true);
        DeactivateInputField();
        break;
    }
}

void InputField::ActivateInputField() {
    // An edit already running is left alone; otherwise a click during it would overwrite the text
    // saved for Escape and send the caret to the end.
    if (_runtime.focused || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    _runtime.focused = true;
    _runtime.original = _text;
    _runtime.caret = static_cast<int>(_text.size());
}

void InputField::DeactivateInputField() {
    if (!_runtime.focused) {
        return;
    }
    // Cleared before the event, so a handler that deactivates the field again does not raise
    // OnEndEdit twice.
    _runtime.focused = false;
    OnEndEdit.InvokeSafe(Detail::LogHandlerFailure("InputField.OnEndEdit"), Text());
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (!MayReact(eventData)) {
        return;
    }
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends a running edit before the base class disables; without focus it does nothing.
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace Platform::Ui
