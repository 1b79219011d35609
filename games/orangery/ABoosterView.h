#pragma once

#include "games/orangery/IOrangeryModel.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/ui/ITriggerHandler2D.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Games::Orangery {

// A booster's area on the field: switched on by the screen when the booster was granted, it acts on the
// next BoosterCount() objects that come in and then switches itself off, ready for its next activation.
class ABoosterView : public Platform::Engine::Component, public Platform::Ui::ITriggerHandler2D {
public:
    void Init(std::shared_ptr<IOrangeryModel> orangeryModel) { _orangeryModel = std::move(orangeryModel); }
    using InjectMethods = Platform::Di::Methods<&ABoosterView::Init>;

    virtual std::int32_t BoosterCount() const = 0;
    bool CanBeUsed() const noexcept { return _currentBoosterCount > 0; }
    std::int32_t ChargesLeft() const noexcept { return _currentBoosterCount; }

protected:
    ABoosterView() = default;
    ABoosterView(const ABoosterView&) = default;

    void Start() override { _currentBoosterCount = BoosterCount(); }
    // One charge used; after the last the area switches off and refills for its next activation.
    void DeactivateBooster();

    std::shared_ptr<IOrangeryModel> _orangeryModel;

private:
    std::int32_t _currentBoosterCount = 0;
};

// Magnetises the flowers that come in.
class MagnetBoosterView final : public Platform::Engine::ComponentT<MagnetBoosterView, ABoosterView> {
public:
    std::int32_t BoosterCount() const override { return _orangeryModel ? _orangeryModel->MagnetBoosterCount() : 0; }
    void OnTriggerEnter2D(Platform::Ui::Collider2D& other) override;
};

// Carries away the wasps and spiders that come in once they have arrived.
class DestroyWaspBoosterView final : public Platform::Engine::ComponentT<DestroyWaspBoosterView, ABoosterView> {
public:
    std::int32_t BoosterCount() const override {
        return _orangeryModel ? _orangeryModel->DestroyEnemyBoosterCount() : 0;
    }
    void OnTriggerEnter2D(Platform::Ui::Collider2D& other) override;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
