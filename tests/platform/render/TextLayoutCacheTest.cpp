/*
 * Checks when RenderSystem reuses the layout of a label and when it measures the text anew. A
 * renderer that counts width measurements wraps the headless one, so a count that stays at zero
 * over a frame means the layout was reused. Each parameterised case lets a label settle, applies
 * one change, steps a frame, and then compares the draws with those of a second render system that
 * has no layout to reuse. A separate test follows the number of cached layouts as labels are
 * destroyed, hidden and shown again.
 */
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Text.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Platform::Engine;
using namespace Platform::Render;

// The headless renderer, counting how often text is measured, with measurements that can be made to
// change.
class MeasuringRenderer final : public IRenderer {
public:
    void BeginFrame(Color clearColor, int screenWidth, int screenHeight) override {
        _inner.BeginFrame(clearColor, screenWidth, screenHeight);
    }
    void DrawQuad(const QuadDraw& quad) override { _inner.DrawQuad(quad); }
    void DrawMesh(const MeshDraw& mesh) override { _inner.DrawMesh(mesh); }
    void DrawText(const TextDraw& text) override { _inner.DrawText(text); }
    void EndFrame() override { _inner.EndFrame(); }
    Texture ReadPixels() override { return _inner.ReadPixels(); }
    float MeasureWidth(std::string_view utf8, float pixelSize, bool bold) override {
        // Width queries are what the tests count. LineHeight passes through uncounted, so a frame
        // that asks for line heights alone still reads as zero.
        ++Measured;
        return _inner.MeasureWidth(utf8, pixelSize, bold);
    }
    float LineHeight(float pixelSize, bool bold) override { return _inner.LineHeight(pixelSize, bold); }
    // Raising this number announces new measurements, while the widths still come from the inner
    // renderer unchanged. A new layout then looks the same as the old one, and the count alone
    // gives it away.
    std::uint64_t MetricsVersion() const noexcept override { return Metrics; }

    // Every draw of the last frame, written out.
    std::vector<std::string> Draws() const {
        std::vector<std::string> draws;
        for (const auto& command : _inner.Commands()) {
            // As strings, the frames of two renderers can be compared with == and a mismatch
            // prints readably.
            std::ostringstream line;
            line << command;
            draws.push_back(line.str());
        }
        return draws;
    }

    int Measured = 0;
    std::uint64_t Metrics = 0;

private:
    HeadlessRenderer _inner;
};

// A label in a scaled box on an overlay canvas.
struct Label {
    // Label frees neither pointer. The text is a component of the box, so destroying the box ends
    // the use of both.
    GameObject* box;
    Text* text;
};

// A change to a label, and whether it has to be laid out again.
struct ChangeCase {
    const char* name;
    std::function<void(Label&, MeasuringRenderer&)> change;
    bool laidOutAgain;

    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const ChangeCase& change, std::ostream* out) { *out << change.name; }
};

class TextLayoutCacheTest : public Platform::Testing::EngineTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    Label MakeLabel() {
        auto& canvas = GameObject::Create<RectTransform>("canvas");
        canvas.AddComponent<Canvas>();
        auto& box = GameObject::Create<RectTransform>("box", canvas);
        box.GetRectTransform()->SetSizeDelta({300.f, 120.f});
        auto& text = box.AddComponent<Text>();
        // The bold tag gives the RichText flag something to decide; in plain text, switching it
        // off would change nothing.
        text.Value = "Ripe apples <b>fall</b> at dawn";
        text.FontSize = 24.f;
        return {&box, &text};
    }

    // Declared before the system that refers to it, so it is constructed first and destroyed last.
    MeasuringRenderer renderer;
    RenderSystem system{renderer};
};

TEST_P(TextLayoutCacheTest, ALabelIsLaidOutAgainOnlyWhenWhatItDependsOnChanges) {
    auto label = MakeLabel();
    Step();
    // Guards the zero check below: a label that was never drawn would pass it too.
    ASSERT_GT(renderer.Measured, 0);
    renderer.Measured = 0;
    Step();
    ASSERT_EQ(renderer.Measured, 0) << "an unchanged label keeps its layout";

    GetParam().change(label, renderer);
    // What a render system that never saw the label before draws of it now.
    MeasuringRenderer fresh;
    // Created after the label has settled, so its first frame is the one that follows the change.
    RenderSystem freshSystem(fresh);
    Step();
    EXPECT_EQ(renderer.Measured > 0, GetParam().laidOutAgain);
    // The count shows whether the layout was redone, the draws whether the picture is right. A
    // case that expects reuse must still show the new position or alpha here.
    EXPECT_EQ(renderer.Draws(), fresh.Draws());
}

// GoogleTest builds test names from the case names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Render, TextLayoutCacheTest,
    ::testing::Values(
        ChangeCase{"TheText", [](Label& label, MeasuringRenderer&) { label.text->Value = "Pears ripen later"; }, true},
        ChangeCase{"TheFontSize", [](Label& label, MeasuringRenderer&) { label.text->FontSize = 30.f; }, true},
        ChangeCase{"Boldness", [](Label& label, MeasuringRenderer&) { label.text->Bold = true; }, true},
        ChangeCase{"TheColour", [](Label& label, MeasuringRenderer&) { label.text->Color = Color::Red(); }, true},
        ChangeCase{"TheAlignment",
                   [](Label& label, MeasuringRenderer&) { label.text->Alignment = TextAlignment::BottomRight; }, true},
        ChangeCase{"Wrapping", [](Label& label, MeasuringRenderer&) { label.text->WordWrap = false; }, true},
        ChangeCase{"TheRichTextFlag", [](Label& label, MeasuringRenderer&) { label.text->RichText = false; }, true},
        ChangeCase{"TheBoxSize",
                   [](Label& label, MeasuringRenderer&) { label.box->GetRectTransform()->SetSizeDelta({160.f, 120.f}); },
                   true},
        ChangeCase{"TheBoxScale",
                   [](Label& label, MeasuringRenderer&) { label.box->GetTransform().SetLocalScale({1.5f, 1.5f, 1.f}); },
                   true},
        ChangeCase{"TheRenderersMeasurements", [](Label&, MeasuringRenderer& renderer) { ++renderer.Metrics; }, true},
        ChangeCase{"OnlyWhereItIs",
                   [](Label& label, MeasuringRenderer&) {
                       label.box->GetRectTransform()->SetAnchoredPosition({40.f, -200.f});
                   },
                   false},
        ChangeCase{"OnlyItsAlpha",
                   [](Label& label, MeasuringRenderer&) {
                       // Alpha is lowered in two ways at once, on the text's own colour and
                       // through a group. Red, green and blue stay as they were, unlike in
                       // TheColour, which does expect a new layout.
                       label.text->Color = label.text->Color.WithAlpha(0.5f);
                       label.box->AddComponent<CanvasGroup>().SetAlpha(0.5f);
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs once and without a parameter, so GetParam must not be called here.
TEST_F(TextLayoutCacheTest, TheLayoutOfATextNoLongerDrawnIsDropped) {
    auto label = MakeLabel();
    auto second = MakeLabel();
    Step();
    EXPECT_EQ(system.CachedTextLayoutCount(), 2u);
    // One label is destroyed and the other merely deactivated, so a single frame covers both ways
    // of no longer being drawn.
    Destroy(*label.box);
    second.box->SetActive(false);
    Step();
    EXPECT_EQ(system.CachedTextLayoutCount(), 0u);
    EXPECT_TRUE(renderer.Draws().empty());

    // Drawn again, it is laid out again.
    second.box->SetActive(true);
    renderer.Measured = 0;
    Step();
    EXPECT_GT(renderer.Measured, 0);
    // One and not two, because the destroyed label does not come back.
    EXPECT_EQ(system.CachedTextLayoutCount(), 1u);
}

} // namespace
