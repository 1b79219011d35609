/*
 * Sets up what an item view needs before a test body runs: sprites in the global addressables
 * catalogue, a configured board model and a container that offers the services. A test then puts a
 * view and its parts on a template with AddItemView, copies it through the instantiator, binds an
 * item and calls LoadIcons before it looks at the icon. The model, the storage and the clock are
 * shared pointers, so the container and the test see the same objects.
 */
#pragma once

#include "board/merge/IMergeModel.h"
#include "board/merge/ItemValueView.h"
#include "board/merge/MergeModel.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "framework/customtime/API/IGameClock.h"
#include "platform/assets/Addressables.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Merge::Testing {

// For views that show board items: a container with the analytics, an instantiator that injects what it
// copies, and a board catalogue of "bomb", "rocket" and "glue" whose icons load from "icons/<id>".
class ItemViewsTest : public Platform::Testing::EngineTest {
protected:
    // The sprites are registered before the configuration that names them by "icons/<id>", and the
    // storage is initialized before the model that was built on it.
    ItemViewsTest() {
        namespace Art = Platform::Render::PlaceholderArt;
        auto& catalogue = Platform::Assets::Addressables::Catalogue();
        int tier = 1;
        for (const auto* id : {"bomb", "rocket", "glue"}) {
            // The lambda copies `tier`, because it can run after the loop has moved on and the
            // constructor has returned. The icons are therefore made with tier 1 for bomb, 2 for
            // rocket and 3 for glue.
            catalogue.RegisterSprite(std::string("icons/") + id,
                                     [tier] { return Art::Item(Art::ItemShape::Star, tier); });
            ++tier;
        }
        storage->Initialize();
        mergeModel->Initialize();
        mergeModel->UpdateConfig(ReadMergeConfig(
            R"({"items":[{"id":"bomb","type":"booster","name":"Bomb","iconAsset":"icons/bomb"},)"
            R"({"id":"rocket","type":"booster","name":"Rocket","iconAsset":"icons/rocket"},)"
            R"({"id":"glue","type":"booster","name":"Glue","iconAsset":"icons/glue"}],"itemGroups":[]})"));
        // The bindings have to be in place before a test instantiates a view, since that is when
        // the view gets its services.
        container.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container.Bind<Platform::Di::Instantiator>().FromInstance(instantiator);
        container.Bind<IMergeModel>().FromInstance(mergeModel);
    }

    // An item view's parts on `object`: the icon, the name, the count and the layer that holds the count.
    template <class TView>
    static TView& AddItemView(Platform::Engine::GameObject& object) {
        using Platform::Engine::GameObject;
        using Platform::Engine::RectTransform;
        auto& view = object.AddComponent<TView>();
        view.Icon = &GameObject::Create<RectTransform>("Icon", object).AddComponent<Platform::Render::Image>();
        view.NameText = &GameObject::Create<RectTransform>("Name", object).AddComponent<Platform::Render::Text>();
        // The number sits under the layer, so switching the layer off hides it while CountText
        // keeps its value.
        auto& layer = GameObject::Create<RectTransform>("Count", object);
        view.CountLayer = &layer;
        view.CountText = &GameObject::Create<RectTransform>("Value", layer).AddComponent<Platform::Render::Text>();
        return view;
    }

    // Frames until the icon loads have ended.
    void LoadIcons(int frames = 10) { StepFrames(frames); }

    // Members are built in the order declared and destroyed in reverse. The data folder comes
    // first so that it exists before the storage and outlives it; the storage and the clock must
    // precede the model that takes them, and the container must precede the instantiator.
    Platform::Testing::TempDataFolder data;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock = std::make_shared<Fablegrove::Testing::FakeGameClock>();
    std::shared_ptr<Common::LocalStorage> storage =
        std::make_shared<Common::LocalStorage>(std::make_shared<Common::DefaultJsonSerializer>());
    std::shared_ptr<MergeModel> mergeModel = std::make_shared<MergeModel>(storage, clock);
    Platform::Di::DiContainer container;
    std::shared_ptr<Platform::Di::Instantiator> instantiator = std::make_shared<Platform::Di::Instantiator>(container);
};

} // namespace Quillmoor::Fablegrove::Merge::Testing
