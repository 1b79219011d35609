/*
 * Puts a real board view on services that merely write down what they are asked. The fixture binds
 * its fakes in the container first; BuildFieldView then wires up a template with one cell and an
 * info panel and has the instantiator make the view from it under the canvas. The view sends taps,
 * drags and button presses to the recording service, and hints and sounds to their fakes. Tests
 * hold the same objects as the container and read the calls from their lists.
 */
#pragma once

#include "board/merge/IMergeBooster.h"
#include "board/merge/IMergeHintService.h"
#include "board/merge/IMergeService.h"
#include "economy/hud/CurrencyValueView.h"
#include "economy/merge/ItemInfoView.h"
#include "economy/merge/MergeFieldView.h"
#include "framework/audio/IAudioService.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Templates.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/board/merge/BoardViewsTestSupport.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/framework/fakes/RecordingAudioService.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge::Testing {

// The board actions as the board screen calls them, written down; the multiplier is its one booster.
class RecordingMergeService final : public IMergeService {
public:
    class Booster final : public IReadOnlyMergeBooster {
    public:
        // Both getters return references, so the texts are members and live as long as the
        // booster.
        const std::string& Id() const override { return _id; }
        const std::string& InfoDialog() const override { return _dialog; }

    private:
        std::string _id = "multiplier";
        std::string _dialog = "MultiplierBoosterInfoDialog";
    };

    // The player's actions are noted and not carried out, so the model stays as the test left it
    // and each outcome has to be set by hand.
    void DragItem(std::int32_t from, std::int32_t to) override { Note("drag", from, to); }
    void UseItem(std::int32_t cell) override { Note("use", cell); }
    void SellItem(std::int32_t cell) override { Note("sell", cell); }
    void UnlockItem(std::int32_t cell) override { Note("unlock", cell); }
    void SpeedUpItem(std::int32_t cell) override { Note("speed up", cell); }
    // Leaves no entry in calls, unlike the actions above.
    void SpawnRandomItem() override {}
    bool TryGetBooster(const std::string& id, std::shared_ptr<const IReadOnlyMergeBooster>& booster) const override {
        // A new booster is made for each successful lookup, so two lookups give different
        // pointers. An unknown id sets the output to null and returns false.
        booster = id == "multiplier" ? std::make_shared<Booster>() : nullptr;
        return booster != nullptr;
    }
    bool TrySpawnItem(const std::string&, int& cell, ItemModifier, Platform::Engine::Vector3) override {
        // Reports a failed spawn: cell -1 together with false.
        cell = -1;
        return false;
    }
    bool TryPayWithItem(std::int32_t) override { return false; }
    void SpawnItem(const std::string&, ItemModifier, Platform::Engine::Vector3) override {}
    void UpdateState(std::shared_ptr<FieldStateMap>, std::int32_t, std::int32_t) override {}

    std::vector<std::string> calls;

private:
    // A second cell below zero is left out of the text: Note("drag", 1, 2) writes "drag 1 2",
    // while Note("use", 0) keeps b at -1 and writes "use 0".
    void Note(const char* what, std::int32_t a, std::int32_t b = -1) {
        calls.push_back(std::string(what) + " " + std::to_string(a) + (b >= 0 ? " " + std::to_string(b) : ""));
    }
};

// The hints as the board view sees them: the test announces hints; schedules and cancels are counted.
class FakeMergeHintService final : public IMergeHintService {
public:
    // Keeps the indexes in the order of the calls, so a test sees both how often a hint was
    // scheduled and for which selection.
    void ScheduleHint(std::int32_t selectedIndex) override { schedules.push_back(selectedIndex); }
    void CancelHint() override { ++cancels; }

    std::vector<std::int32_t> schedules;
    int cancels = 0;
};

// The board view with its cells and info panel, made from a template through the container, on the board
// fixture's canvas, with the board actions, the hints, the dialogs, the HUD's icons and the sounds of tests.
class BoardScreenTest : public BoardViewsTest {
protected:
    // The container hands out the very objects the members below hold. The bindings have to be in
    // place before BuildFieldView, which makes the view through the container.
    BoardScreenTest() {
        container.Bind<IMergeService>().FromInstance(mergeService);
        container.Bind<IMergeHintService>().FromInstance(hints);
        container.Bind<Dialogs::IDialogService>().FromInstance(dialogs);
        container.Bind<Audio::IAudioService>().FromInstance(audio);
        container.Bind<Hud::IHudModel>().FromInstance(hudModel);
    }

    // The name is what identifies a sound in a test: the audio fake lists the clips it played by
    // name.
    static Audio::AudioClipPtr Clip(const std::string& name) { return Platform::Audio::AudioClip::CreateSilent(name, 0.1); }

    static Platform::Render::Text& Label(Platform::Engine::GameObject& parent, const std::string& name) {
        auto& text = Child(parent, name, 100.f).AddComponent<Platform::Render::Text>();
        // Keeps a label that lies on a button from catching the touch meant for the button.
        text.RaycastTarget = false;
        return text;
    }

    // A price on a button of the panel.
    static Hud::CurrencyValueView& PriceButton(Platform::Engine::GameObject& parent, const std::string& name) {
        auto& object = Child(parent, name, 100.f);
        // Gives the button a graphic that touches can hit.
        object.AddComponent<Platform::Render::Image>().Sprite = Platform::Render::PlaceholderArt::White();
        object.AddComponent<Platform::Ui::Button>();
        auto& value = object.AddComponent<Hud::CurrencyValueView>();
        value.Icon = &Child(object, "Icon", 40.f).AddComponent<Platform::Render::Image>();
        value.ValueText = &Label(object, "Value");
        return value;
    }

    // The panel of the selected item, with a display item view of its own that takes no touches.
    ItemInfoView& BuildInfoPanel(Platform::Engine::GameObject& parent) {
        auto& object = Child(parent, "Info", 400.f);
        // Moves the panel down, away from the cells that the tests tap.
        object.GetRectTransform()->SetAnchoredPosition({0.f, -650.f});
        auto& info = object.AddComponent<ItemInfoView>();
        auto& icon = Child(object, "Icon", 100.f);
        auto& iconView = icon.AddComponent<ItemView>();
        iconView.Icon = &icon.AddComponent<Platform::Render::Image>();
        iconView.NameText = &Label(icon, "Name");
        info.ItemIcon = &iconView;
        auto& shown = Platform::Engine::Templates::Instantiate(*itemViewTemplate, &object.GetTransform());
        // The template must carry a Graphic, as the result is dereferenced unchecked.
        shown.GetComponent<Platform::Render::Graphic>()->RaycastTarget = false;
        info.MergeItem = &shown;
        info.UnlockValue = &PriceButton(object, "Unlock");
        info.ButtonUnlock = info.UnlockValue->GetComponent<Platform::Ui::Button>();
        info.SellValue = &PriceButton(object, "Sell");
        info.ButtonSell = info.SellValue->GetComponent<Platform::Ui::Button>();
        info.SpeedUp = &PriceButton(object, "SpeedUp");
        info.ButtonSpeedUp = info.SpeedUp->GetComponent<Platform::Ui::Button>();
        auto& infoButton = Child(object, "InfoButton", 60.f);
        infoButton.AddComponent<Platform::Render::Image>().Sprite = Platform::Render::PlaceholderArt::White();
        info.ButtonInfo = &infoButton.AddComponent<Platform::Ui::Button>();
        // The layer the tests look for when no cell is selected.
        info.NoItemSelected = &Child(object, "Nothing", 100.f);
        info.ZeroSellValue = &Child(object, "ZeroSell", 100.f);
        info.TimeToActivate = &Label(object, "TimeToActivate");
        return info;
    }

    // The board view: one cell to copy from in a grid of CellSize squares, the info panel beside it.
    MergeFieldView& BuildFieldView() {
        // The references set below lead to the template's own children. The tests work with the
        // view made from it, so they must use the returned one.
        auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>("Board");
        auto& view = root->AddComponent<MergeFieldView>();
        auto& grid = Child(*root, "Cells", 600.f);
        auto& layout = grid.AddComponent<Platform::Ui::GridLayoutGroup>();
        layout.CellSize = {CellSize, CellSize};
        // Three columns, the width of the boards that the view's tests set up.
        layout.ConstraintCount = 3;
        auto& cell = Child(grid, "Cell");
        cell.AddComponent<Platform::Render::Image>().Sprite = Platform::Render::PlaceholderArt::White();
        // One cell is enough, because the view adds the others itself: a board of 3 by 2 shows
        // six.
        view.CellViews = {&cell.AddComponent<MergeCellView>()};
        view.ItemInfo = &BuildInfoPanel(*root);
        // Two clips on purpose: a merge result beyond them has no sound, a case the tests check.
        view.SfxMerge = {Clip("merge tier 0"), Clip("merge tier 1")};
        view.SfxSwapped = Clip("swap");
        view.SfxSelected = Clip("select");
        view.SfxSold = Clip("sell");
        view.SfxDropped = Clip("drop");
        // Keeps the template with the fixture after this function has returned.
        templates.push_back(root);
        auto& made = instantiator->InstantiatePrefab(*root, &canvas->GetTransform());
        // The object belongs to the scene under the canvas; the caller gets a reference and must
        // not delete it.
        return *made.GetComponent<MergeFieldView>();
    }

    // Shared with the container, so a test reads here the calls that the view made. These members
    // are initialised before the constructor's body binds them.
    std::shared_ptr<RecordingMergeService> mergeService = std::make_shared<RecordingMergeService>();
    std::shared_ptr<FakeMergeHintService> hints = std::make_shared<FakeMergeHintService>();
    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogs =
        std::make_shared<Dialogs::Testing::RecordingDialogService>();
    std::shared_ptr<Fablegrove::Testing::RecordingAudioService> audio =
        std::make_shared<Fablegrove::Testing::RecordingAudioService>();
    std::shared_ptr<Hud::Testing::FakeHudModel> hudModel = std::make_shared<Hud::Testing::FakeHudModel>();
};

} // namespace Quillmoor::Fablegrove::Merge::Testing
