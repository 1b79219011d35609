#pragma once

#include "flow/deeplink/ADeeplinkHandle.h"
#include "flow/purchase/IPurchaseService.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Deeplink {

// Buys the product a deeplink names once the purchase service is ready. While the service is still
// starting, the latest product waits for the service's next status: at most one purchase comes of the
// deeplinks that waited.
class PurchaseDeeplinkHandle final : public ADeeplinkHandle {
public:
    using Interfaces = Platform::Di::Types<IDeeplinkHandle>;
    using Inject = Platform::Di::Types<Platform::Di::Optional<Purchase::IPurchaseService>>;

    static constexpr const char* ProductIdKey = "productId";

    // Without a purchase service (a build that has none) every purchase deeplink ends in an error line.
    explicit PurchaseDeeplinkHandle(std::shared_ptr<Purchase::IPurchaseService> purchaseService);

    DeeplinkAction Action() const override { return DeeplinkAction::Purchase; }
    void Execute(const DeeplinkParameters& deeplink) override;

    // The product waiting for the service, none when nothing waits.
    const std::optional<std::string>& WaitingProductId() const { return _productId; }

private:
    void OnStatusChanged(Purchase::PurchaseServiceStatus status);
    void LogFailure(const std::string& productId) const;

    std::optional<std::string> _productId;
    std::shared_ptr<Purchase::IPurchaseService> _purchaseService;
    Platform::Core::Subscription _statusChanged;
};

} // namespace Quillmoor::Fablegrove::Deeplink
