/*
 * Drives a text field the way a user would, through clicks, typed text and keys, and checks the
 * text it stores, the text it shows and the callbacks it raises. The fixture builds one field with
 * a label and a placeholder, then logs value changes and finished edits into two lists. Tests
 * focus the field first, because typed input reaches it only while it is being edited. The helpers
 * that type or press a key also step the fixture, so expectations can follow them directly.
 */
#include "platform/ui/InputField.h"

#include "platform/render/Text.h"
#include "tests/platform/ui/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using namespace Platform::Ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InputFieldTest : public Platform::Testing::UiTest {
protected:
    InputFieldTest() : canvas(MakeCanvas("canvas")), object(MakeBox(canvas, "field", {100, 100, 400, 80})) {
        field = &object.AddComponent<InputField>();
        auto& labelObject = GameObject::Create<RectTransform>("label", object);
        label = &labelObject.AddComponent<Platform::Render::Text>();
        label->RaycastTarget = false;
        placeholder = &MakeBox(object, "placeholder", {0, 0, 400, 80}).AddComponent<Platform::Render::Text>();
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        subscriptions.push_back(
            field->OnValueChanged.Subscribe([this](const std::string& text) { changes.push_back(text); }));
        subscriptions.push_back(field->OnEndEdit.Subscribe([this](const std::string& text) { ends.push_back(text); }));
    }

    // The point lies inside the field's box, which spans x 100..500 and y 100..180.
    void Focus() { input->Click({150, 140}); }
    void Type(std::string_view utf8) {
        eventSystem->FeedText(utf8);
        Step();
    }
    void Key(KeyCode key) {
        eventSystem->FeedKey(key);
        Step();
    }

    GameObject& canvas;
    GameObject& object;
    InputField* field = nullptr;
    Platform::Render::Text* label = nullptr;
    Platform::Render::Text* placeholder = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    // Declared after the lists its callbacks write to, so it is destroyed before them.
    std::vector<Platform::Core::Subscription> subscriptions;
};

TEST_F(InputFieldTest, TheValidatorSeesEachCharacterAndMayRejectOrReplaceIt) {
    std::vector<std::pair<std::u32string, int>> seen;
    // Returning 0 drops the character, and any other result is inserted in its place.
    field->OnValidateInput = [&seen](const std::u32string& text, int pos, char32_t ch) -> char32_t {
        seen.emplace_back(text, pos);
        if (ch == U'x') {
            return 0;
        }
        return ch == U'a' ? U'A' : ch;
    };
    Focus();
    ASSERT_TRUE(field->IsFocused());
    ASSERT_TRUE(eventSystem->IsTextInputActive());

    Type("axb");

    EXPECT_EQ(field->Text(), "Ab");
    // The validator sees the text as it stands before the insertion: 'a' arrives at an empty text
    // and goes in as 'A', so both the rejected 'x' and the later 'b' see "A" with the caret at 1.
    EXPECT_THAT(seen, ElementsAre(std::pair{std::u32string(), 0}, std::pair{std::u32string(U"A"), 1},
                                  std::pair{std::u32string(U"A"), 1}));
    // The rejected 'x' raises no change.
    EXPECT_THAT(changes, ElementsAre("A", "Ab"));
    EXPECT_EQ(label->Value, "Ab");
    EXPECT_FALSE(placeholder->IsEnabled());
}

TEST_F(InputFieldTest, ContentTypesFilterTypedCharacters) {
    struct Case {
        InputContentType type;
        std::string typed;
        std::string text;
        std::string shown;
    };
    // A second minus, dot or '@' is dropped, as are a repeated space and a second apostrophe in a
    // name. Password and Pin keep the real text and mask only what the label shows.
    const Case cases[] = {
        {InputContentType::Standard, "Hi there!", "Hi there!", "Hi there!"},
        {InputContentType::IntegerNumber, "-12-3a", "-123", "-123"},
        {InputContentType::DecimalNumber, "3.1.4,1", "3.141", "3.141"},
        {InputContentType::Alphanumeric, "a b!c9", "abc9", "abc9"},
        {InputContentType::Name, "jOHN  o'neil's", "John O'neils", "John O'neils"},
        {InputContentType::EmailAddress, "a..b@@c.d", "a.b@c.d", "a.b@c.d"},
        {InputContentType::Password, "pa ss", "pa ss", "*****"},
        {InputContentType::Pin, "12a3", "123", "***"},
    };
    Focus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared before the type changes, so no text from the previous case meets the new filter.
        // The field stays focused throughout the loop.
        field->SetText("");
        field->SetContentType(c.type);
        Type(c.typed);
        EXPECT_EQ(field->Text(), c.text);
        EXPECT_EQ(label->Value, c.shown);
    }
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    field->SetCharacterLimit(3);
    Focus();
    // Three characters of 2, 3 and 4 bytes in UTF-8 fill the limit, so 'a' and 'b' no longer fit.
    Type("é€😀ab");
    EXPECT_EQ(field->Text(), "é€😀");
    EXPECT_EQ(field->Characters().size(), 3u);

    // Lowering the limit cuts text already in the field, and text set from code is cut in the same
    // way.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->Text(), "é€");
    field->SetText("hello");
    EXPECT_EQ(field->Text(), "he");
}

TEST_F(InputFieldTest, EditingKeysMoveTheCaretAndEditAroundIt) {
    Focus();
    Type("abc");
    // The caret goes from 3 to 1, so X lands between 'a' and 'b'. Backspace then removes the X
    // before the caret, and Delete removes the 'b' after it.
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    Type("X");
    EXPECT_EQ(field->Text(), "aXbc");
    Key(KeyCode::Backspace);
    Key(KeyCode::Delete);
    EXPECT_EQ(field->Text(), "ac");
    Key(KeyCode::Home);
    Type("<");
    Key(KeyCode::End);
    Type(">");
    EXPECT_EQ(field->Text(), "<ac>");
    EXPECT_EQ(field->CaretPosition(), 4);
}

TEST_F(InputFieldTest, AnEditEndsWithReturnEscapeOrAPressElsewhere) {
    Focus();
    Type("ok");
    Key(KeyCode::Return);
    EXPECT_THAT(ends, ElementsAre("ok"));
    EXPECT_FALSE(field->IsFocused());
    Type("ignored");
    EXPECT_EQ(field->Text(), "ok");

    Focus();
    Type("!!");
    // Escape also reports the end of the edit, with the restored text rather than the "ok!!" that
    // was typed.
    Key(KeyCode::Escape);
    EXPECT_EQ(field->Text(), "ok") << "escape restores the text from before the edit";
    EXPECT_THAT(ends, ElementsAre("ok", "ok"));

    Focus();
    Type("?");
    // This point is outside the field, and pressing there keeps the typed text, unlike escape.
    input->Click({900, 900});
    EXPECT_THAT(ends, ElementsAre("ok", "ok", "ok?"));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), nullptr);
    EXPECT_FALSE(eventSystem->IsTextInputActive());
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoText) {
    field->SetInteractable(false);
    Focus();
    Type("abc");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_TRUE(placeholder->IsEnabled());
}

} // namespace
