#pragma once

#include "platform/core/Event.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/ui/Selectable.h"

#include <functional>
#include <string>
#include <string_view>

namespace Platform::Ui {

enum class InputContentType {
    Standard,
    // Digits with an optional leading minus.
    IntegerNumber,
    // The same with one decimal separator ('.' or ',').
    DecimalNumber,
    // ASCII letters and digits.
    Alphanumeric,
    // Words of letters, each capitalised, single spaces and one apostrophe between them.
    Name,
    EmailAddress,
    // Any text, shown as asterisks.
    Password,
    // Digits, shown as asterisks.
    Pin,
};

namespace Detail {
// What an InputField learns while it runs; a copy starts without it.
struct InputFieldRuntime {
    bool focused = false;
    int caret = 0;
    std::u32string original;
};
} // namespace Detail

// An editable text. It takes keyboard input (through the event system, or OnTextInput / OnKeyDown called
// directly) while focused: it is focused when selected (a press selects it) and stops at Return (single
// line), Escape (which restores the text from before the edit), deselection or disabling, each raising
// OnEndEdit. Every typed character passes the content type's rule, then OnValidateInput, then the
// character limit; text set by code is only cut to the limit.
class InputField : public Engine::ComponentT<InputField, Selectable>,
                   public IPointerClickHandler,
                   public ITextInputHandler {
public:
    // Called with the text so far, the caret position and the typed character; answers the character to
    // insert (possibly another one) or 0 to drop it.
    using CharacterValidator = std::function<char32_t(const std::u32string& text, int pos, char32_t ch)>;

    Engine::PerInstance<Core::Event<const std::string&>> OnValueChanged;
    Engine::PerInstance<Core::Event<const std::string&>> OnEndEdit;
    CharacterValidator OnValidateInput;
    // Return inserts a line break instead of ending the edit.
    bool MultiLine = false;

    std::string Text() const;
    const std::u32string& Characters() const noexcept { return _text; }
    void SetText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);
    // 0 means no limit.
    int CharacterLimit() const noexcept { return _characterLimit; }
    void SetCharacterLimit(int limit);
    InputContentType ContentType() const noexcept { return _contentType; }
    void SetContentType(InputContentType type);

    // The label that shows the text, and what shows while the text is empty.
    Render::Text* TextComponent() const noexcept { return _textComponent.Get(); }
    void SetTextComponent(Render::Text* text);
    Render::Graphic* Placeholder() const noexcept { return _placeholder.Get(); }
    void SetPlaceholder(Render::Graphic* placeholder);

    int CaretPosition() const noexcept { return _runtime.caret; }
    void SetCaretPosition(int position);
    bool IsFocused() const noexcept { return _runtime.focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnTextInput(const std::u32string& text) override;
    void OnKeyDown(KeyCode key) override;
    bool IsReceivingText() const override { return _runtime.focused; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The content type's rule for one typed character: the character to insert or 0.
    virtual char32_t ValidateForContentType(const std::u32string& text, int pos, char32_t ch) const;

private:
    void Type(char32_t ch);
    void Replace(std::u32string text, bool notify);
    void UpdateLabel();

    std::u32string _text;
    int _characterLimit = 0;
    InputContentType _contentType = InputContentType::Standard;
    Engine::Ref<Render::Text> _textComponent;
    Engine::Ref<Render::Graphic> _placeholder;
    Engine::PerInstance<Detail::InputFieldRuntime> _runtime;
};

} // namespace Platform::Ui
