/*
 * Keeps the counters the HUD shows in step with the balance, except while the synchronisation is
 * held, and flies granted currency into them. Balance updates reach the HUD model while
 * _syncRefCount is 0. A grant raises that count, adds its amount icon by icon as they land, and
 * the last release copies the balance over. A grant returns at once until LoadHudConfigAsync has
 * given the model its configuration and icons. The public async methods run their coroutines in
 * the service's scope, and Initialize registers the clean-up for the cancellation of the service's
 * token.
 */
#include "economy/hud/HudService.h"

#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/common/extensions/NumericConversions.h"
#include "framework/logging/LogManager.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Quillmoor::Fablegrove::Hud {

using Balance::CurrencyState;
using Balance::CurrencyType;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;
using SpritePtr = std::shared_ptr<const Platform::Render::Sprite>;

// Only stores its collaborators; nothing is subscribed or loaded before Initialize.
HudService::HudService(std::shared_ptr<Audio::IAudioService> audioService,
                       std::shared_ptr<Platform::Di::Instantiator> instantiator,
                       std::shared_ptr<IHudNetworkService> hudNetworkService,
                       std::shared_ptr<Balance::BalanceModel> balanceModel, std::shared_ptr<HudModel> hudModel,
                       std::shared_ptr<CustomTime::API::ITimedExecutionModel> timedExecutionModel,
                       std::shared_ptr<Trails::ITrailService> trailService, Config config)
    : _log(LogManager::GetLogger(LogChannels::UI)), _audioService(std::move(audioService)),
      _instantiator(std::move(instantiator)), _hudNetworkService(std::move(hudNetworkService)),
      _balanceModel(std::move(balanceModel)), _hudModel(std::move(hudModel)),
      _timedExecutionModel(std::move(timedExecutionModel)), _trailService(std::move(trailService)),
      _config(std::move(config)) {}

void HudService::Initialize() {
    AService::Initialize();
    // Both handlers capture the bare this pointer, so the subscriptions are kept as members and
    // ended by the clean-up below.
    _tickSubscription =
        _timedExecutionModel->BeforeOneSecondTick.Subscribe([this] { _hudModel->UpdateChargeForAll(); });
    _balanceSubscription = _balanceModel->CurrencyStateUpdated.Subscribe(
        [this](CurrencyType type, const CurrencyState& state) { OnCurrencyStateUpdated(type, state); });
    // The subscriptions end first, so no tick or balance update reaches the model through this
    // service while its icons and the bottom HUD are being released.
    _disposal = CancelWithService().Register([this] {
        _tickSubscription.Dispose();
        _balanceSubscription.Dispose();
        ReleaseIcons(_hudModel->CurrencyIcons());
        TryReleaseBottomHud();
    });
}

void HudService::SetVisible(bool visible) {
    if (visible == _visible) {
        return;
    }
    // Set before the event is raised, so a handler that asks IsVisible gets the new value.
    _visible = visible;
    VisibleChanged.Raise(visible);
}

// Counts holds instead of storing a flag, so overlapping flows can each pause the HUD. Two calls
// with false bring the count to 2; the first true leaves 1 and changes nothing, the second reaches
// 0 and copies the balance.
void HudService::SetSyncActive(bool active) {
    if (!active) {
        ++_syncRefCount;
        return;
    }
    if (--_syncRefCount > 0) {
        return;
    }
    // A release without a hold takes the count to -1; setting it back to 0 keeps later holds
    // counting from the right place, and the HUD is synchronised all the same.
    _syncRefCount = 0;
    SyncHudToBalance();
}

void HudService::OnCurrencyStateUpdated(CurrencyType type, const CurrencyState& currencyState) {
    // Under a hold the update is dropped: the last release brings the HUD up to date.
    if (_syncRefCount == 0) {
        _hudModel->UpdateCurrencyState(type, currencyState, true);
    }
}

// Hands over all states at once, which makes up for the updates dropped during a hold. Nothing
// happens while the balance model has no states yet.
void HudService::SyncHudToBalance() {
    if (const auto& states = _balanceModel->CurrencyStates()) {
        _hudModel->UpdateCurrencyStates(*states, false);
    }
}

// Changes the HUD's model only; the balance is left as it is. A Dust change that passes
// ValidateDustRate also moves the Star counter by starIncrease, and that step comes before the
// Dust itself is changed.
void HudService::AdjustCurrencyValue(CurrencyType type, std::int64_t adjustByValue) {
    std::int64_t starIncrease = 0;
    if (type == CurrencyType::Dust && _hudModel->ValidateDustRate(adjustByValue, starIncrease)) {
        _hudModel->AdjustCurrencyValue(CurrencyType::Star, starIncrease);
    }
    _hudModel->AdjustCurrencyValue(type, adjustByValue);
}

Task<> HudService::GrantCurrencyAsync(CurrencyType type, std::int64_t amount, Vector3 fromScreen,
                                      CancellationToken cancellationToken, bool waitForAllItemsLanded) {
    return Scope().Start(&HudService::GrantCurrencyCoreAsync, this, type, amount, fromScreen,
                         std::move(cancellationToken), waitForAllItemsLanded);
}

Task<> HudService::GrantCurrencyCoreAsync(CurrencyType type, std::int64_t amount, Vector3 fromScreen,
                                          CancellationToken cancellationToken, bool waitForAllItemsLanded) {
    // A grant needs a loaded icon, a shown state and a configuration entry for its type. If one is
    // missing it ends here quietly, before any hold is taken, so there is nothing to undo.
    const auto icon = _hudModel->GetCurrencyIcon(type);
    if (!icon || !_hudModel->GetCurrencyState(type)) {
        co_return;
    }
    const auto config = _hudModel->GetHudConfig();
    if (!config) {
        co_return;
    }
    const auto entry = config->CurrencyConfigs.find(type);
    if (entry == config->CurrencyConfigs.end()) {
        co_return;
    }
    // This value is the divisor of the icon count below, so 0 or less is replaced.
    auto valuePerTrailItem = entry->second.ValuePerTrailItem;
    if (valuePerTrailItem <= 0) {
        _log.Error("The HUD configuration of " + Balance::ToString(type) + " has a value per flying icon of " +
                   std::to_string(valuePerTrailItem) + "; 1 is used");
        valuePerTrailItem = 1;
    }
    // Single precision, as the split is defined; a count below 0 flies nothing.
    const float items = std::ceil(static_cast<float>(amount) / static_cast<float>(valuePerTrailItem));
    // With an amount of 45 and 10 per icon, 4.5 is rounded up to 5 icons, if the trail's maximum
    // allows that many. The maximum caps large grants, and each icon then carries more.
    const std::int32_t trailItemAmount =
        std::max(std::min(Common::NumericConversions::ClampToInteger<std::int32_t>(items),
                          _trailService->DefaultTrailConfig().MaxAmount()),
                 0);

    // Shared because the landing callbacks and CloseGrantAsync use it after this coroutine may
    // have ended.
    auto grant = std::make_shared<Grant>();
    grant->type = type;
    grant->amountLeft = amount;
    // The share each landing adds to the counter: 45 over 5 icons gives 9. With no icons the share
    // is 0, which also avoids a division by zero.
    grant->amountPerTrailItem = trailItemAmount == 0 ? 0 : amount / trailItemAmount;
    Vector3 toScreen;
    if (IHudModel::TargetPosition target; _hudModel->TryGetTarget(type, target)) {
        toScreen = target();
    }
    // The flight ends with whichever is cancelled first, the caller's token or the service's.
    grant->cts = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, CancelWithService());

    // Held from before the first icon lands until CloseGrantAsync, so a balance update cannot
    // overwrite the counter while the landings are adding to it.
    SetSyncActive(false);
    const auto activated =
        co_await Platform::Tasks::Outcome(_hudModel->SetTargetActiveAsync(type, true, grant->cts.Token()));
    // No trail has been sent yet, so no callback will close this grant; the source and the hold
    // have to be given back here before the failure goes on to the caller.
    if (!activated.IsSucceeded()) {
        grant->cts.Dispose();
        SetSyncActive(true);
        activated.ThrowIfFailed();
    }

    // A source of its own lets the sound stop when the last icon has landed while the grant's
    // token stays usable for CloseGrantAsync. Being linked, it also stops when the grant is
    // cancelled.
    grant->cancelSfx = CancellationTokenSource::CreateLinkedTokenSource(grant->cts.Token());
    if (_config.SfxCurrencyDeposit) {
        _audioService->PlaySound(_config.SfxCurrencyDeposit, true, 0.f, grant->cancelSfx->Token());
    }
    // The trail may call these after the service is gone; they check first.
    const auto alive = Scope().Watch();
    Trails::ItemLandedCallback onItemLanded = [this, alive, grant](CancellationToken) {
        if (alive.IsOpen()) {
            const auto left = grant->amountLeft;
            grant->amountLeft -= grant->amountPerTrailItem;
            AdjustCurrencyValue(grant->type, std::min(left, grant->amountPerTrailItem));
        }
        return Platform::Tasks::CompletedTask();
    };
    Trails::AllItemsLandedCallback onAllItemsLanded = [this, alive, grant] {
        // Touches only the grant, so it needs no check of the service and the sound stops even
        // after the service has gone.
        if (grant->cancelSfx) {
            Platform::Tasks::CancelAndDispose(*grant->cancelSfx);
        }
        if (alive.IsOpen()) {
            Scope().Start(&HudService::CloseGrantAsync, this, grant).Forget(_log);
        }
    };
    auto sent =
        _trailService->SendTrail(icon, trailItemAmount, fromScreen, toScreen, grant->cts.Token(),
                                 std::move(onItemLanded), std::move(onAllItemsLanded), 0.f, nullptr,
                                 LandingAnimationTemplate(), _config.LandingAnimationDuration, waitForAllItemsLanded);
    co_await sent;
}

// Second half of a grant, started by the callback for the last landing. A failing handler of the
// target is logged and a cancelled one passed over, so that in both cases the hold taken in
// GrantCurrencyCoreAsync is still released.
Task<> HudService::CloseGrantAsync(std::shared_ptr<Grant> grant) {
    const auto deactivated =
        co_await Platform::Tasks::Outcome(_hudModel->SetTargetActiveAsync(grant->type, false, grant->cts.Token()));
    if (deactivated.IsFaulted()) {
        _log.Exception(deactivated.Error());
    }
    grant->cts.Dispose();
    SetSyncActive(true);
}

Task<> HudService::LoadHudConfigAsync(CancellationToken cancellationToken) {
    return Scope().Start(&HudService::LoadHudConfigCoreAsync, this, std::move(cancellationToken));
}

Task<> HudService::LoadHudConfigCoreAsync(CancellationToken cancellationToken) {
    auto request = _hudNetworkService->GetHudConfigAsync(cancellationToken);
    const auto response = co_await request;
    // The model is set before the check, so after a response without a configuration it holds
    // none, and grants return early.
    _hudModel->SetHudConfig(response.HudConfig);
    if (!response.HudConfig) {
        throw Platform::Core::InvalidOperationException("The HUD configuration has no currency map");
    }
    IconAssets icons;
    for (const auto& [type, currency] : response.HudConfig->CurrencyConfigs) {
        // A currency without an icon address gets an empty one, which LoadIconsAsync skips.
        icons.emplace_back(type, currency.IconAsset.value_or(""));
    }
    co_await LoadIconsAsync(std::move(icons), cancellationToken);
}

Task<> HudService::LoadIconsAsync(IconAssets iconAssets, CancellationToken cancellationToken) {
    if (_currencyIconsLoading) {
        // Cancelling through a copy keeps the source valid even if the earlier load resets the
        // member while Cancel runs.
        auto previous = *_currencyIconsLoading;
        previous.Cancel();
    }
    // The old icons stay loaded until the new ones are in, so an icon in both never leaves the asset
    // system; meanwhile a type shows no icon until its new sprite has arrived.
    const auto oldIcons = _hudModel->CurrencyIcons();
    // Each load fills a map of its own, which the model already holds, so icons show up one by
    // one. A load that has been replaced can only write into its old map, never into the newer
    // one.
    const auto icons = std::make_shared<HudModel::IconMap>();
    _hudModel->SetCurrencyIcons(icons);
    const auto source = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, CancelWithService());
    _currencyIconsLoading = source;

    std::vector<Task<>> loads;
    for (auto& [type, address] : iconAssets) {
        if (!address.empty()) {
            loads.push_back(
                Scope().Start(&HudService::LoadIconAsync, this, type, std::move(address), icons, source.Token()));
        }
    }
    // The outcome is kept rather than thrown, so the steps below run whatever happened; the
    // failure is passed on last.
    const auto loaded =
        co_await Platform::Tasks::Outcome(Platform::Tasks::WhenAll(loads, Platform::Tasks::WhenAllMode::WaitForAll));
    auto finished = source;
    finished.Dispose();
    // A newer load may have put its own source here in the meantime; clearing that one would leave
    // it beyond the reach of the next cancellation.
    if (_currencyIconsLoading && _currencyIconsLoading->Token() == source.Token()) {
        _currencyIconsLoading.reset();
    }
    ReleaseIcons(oldIcons);
    loaded.ThrowIfFailed();
}

namespace {
// One attempt: the sprite, held until it is released through the asset system.
Task<SpritePtr> LoadSpriteAsync(std::string address, CancellationToken cancellationToken) {
    auto load = Platform::Assets::Addressables::LoadAssetAsync<Platform::Render::Sprite>(std::move(address),
                                                                                         std::move(cancellationToken));
    const auto handle = co_await load;
    co_return handle.Result();
}
} // namespace

Task<> HudService::LoadIconAsync(CurrencyType type, std::string address, std::shared_ptr<HudModel::IconMap> icons,
                                 CancellationToken cancellationToken) {
    // Called once for each try, so it copies the address every time; moving it would leave a retry
    // with nothing to load.
    std::function<Task<SpritePtr>()> attempt = [address, cancellationToken] {
        return LoadSpriteAsync(address, cancellationToken);
    };
    auto load = Common::ExpBackoffTools::RetryWithExpBackoffAsync<SpritePtr>(
        std::move(attempt), Common::ExpBackoffTools::MaxRetriesCount, cancellationToken);
    const auto loaded = co_await Platform::Tasks::Outcome(std::move(load));
    // Neither a cancellation nor a failure is thrown on, so one bad icon does not fail the whole
    // configuration load.
    if (loaded.IsCanceled()) {
        co_return;
    }
    if (loaded.IsFaulted()) {
        _log.Exception(loaded.Error());
        co_return;
    }
    icons->insert_or_assign(type, loaded.Value());
}

// Accepts a missing map, as there is before the first load. The entries stay in the map, so a
// second call with the same map would release its sprites again.
void HudService::ReleaseIcons(const std::shared_ptr<HudModel::IconMap>& icons) const {
    if (!icons) {
        return;
    }
    for (const auto& [type, sprite] : *icons) {
        if (sprite) {
            Platform::Assets::Addressables::Release(sprite);
        }
    }
}

std::shared_ptr<const GameObject> HudService::LandingAnimationTemplate() const {
    return _config.LandingAnimationReference.Asset<GameObject>();
}

Task<> HudService::LoadTopHudAsync(CancellationToken cancellationToken) {
    return Scope().Start(&HudService::LoadTopHudCoreAsync, this, std::move(cancellationToken));
}

Task<> HudService::LoadTopHudCoreAsync(CancellationToken cancellationToken) {
    // The landing animation is never instantiated here: grants pass the loaded asset straight to
    // the trail, so the asset itself shows whether loading is needed.
    if (!LandingAnimationTemplate()) {
        auto landing = Common::ExpBackoffTools::LoadAssetReferenceWithExpBackoffAsync<GameObject>(
            _config.LandingAnimationReference, Common::ExpBackoffTools::MaxRetriesCount, cancellationToken);
        co_await landing;
    }
    if (!_topHudInstance) {
        // Assigned only once the load has succeeded; after a failure the member stays empty and a
        // later call tries again.
        _topHudInstance = co_await LoadHudAsync(&_config.TopHudReference, cancellationToken);
    }
}

Task<> HudService::LoadBottomHudAsync(CancellationToken cancellationToken) {
    return Scope().Start(&HudService::LoadBottomHudCoreAsync, this, std::move(cancellationToken));
}

Task<> HudService::LoadBottomHudCoreAsync(CancellationToken cancellationToken) {
    if (!_bottomHudInstance) {
        _bottomHudInstance = co_await LoadHudAsync(&_config.BottomHudReference, cancellationToken);
    }
}

// Loads the prefab with retries, then makes one instance under HudRoot. The asset stays loaded for
// the instance until TryReleaseHud gives it back.
Task<Ref<GameObject>> HudService::LoadHudAsync(Platform::Assets::AssetReference* reference,
                                               CancellationToken cancellationToken) {
    auto load = Common::ExpBackoffTools::LoadAssetReferenceWithExpBackoffAsync<GameObject>(
        *reference, Common::ExpBackoffTools::MaxRetriesCount, cancellationToken);
    const auto hudTemplate = co_await load;
    // Through the container, so that the HUD's views get their services.
    auto& instance = _instantiator->InstantiatePrefab(*hudTemplate, _config.HudRoot.Get());
    co_return Ref<GameObject>(instance);
}

// Destroys the instance before giving back the asset it was made from. The two are checked
// separately, so an object that is already gone does not keep its asset loaded.
void HudService::TryReleaseHud(Ref<GameObject>& instance, Platform::Assets::AssetReference& reference) {
    if (auto* object = instance.Get()) {
        Platform::Engine::Destroy(*object);
    }
    instance = nullptr;
    if (reference.IsValid()) {
        reference.ReleaseAsset();
    }
}

void HudService::TryReleaseTopHud() {
    // Loaded along with the top HUD, so it is released with it.
    if (_config.LandingAnimationReference.IsValid()) {
        _config.LandingAnimationReference.ReleaseAsset();
    }
    TryReleaseHud(_topHudInstance, _config.TopHudReference);
}

void HudService::TryReleaseBottomHud() {
    TryReleaseHud(_bottomHudInstance, _config.BottomHudReference);
}

} // namespace Quillmoor::Fablegrove::Hud
