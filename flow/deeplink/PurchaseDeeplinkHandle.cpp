/*
 * Turns a purchase deeplink into at most one call of PurchaseProduct. Execute decides on the
 * service's current status: it refuses, buys at once, or stores the id and subscribes to
 * StatusChanged. OnStatusChanged then settles the stored id with the first status that arrives.
 */
#include "flow/deeplink/PurchaseDeeplinkHandle.h"

namespace Quillmoor::Fablegrove::Deeplink {

using Purchase::PurchaseServiceStatus;

PurchaseDeeplinkHandle::PurchaseDeeplinkHandle(std::shared_ptr<Purchase::IPurchaseService> purchaseService)
    : _purchaseService(std::move(purchaseService)) {}

void PurchaseDeeplinkHandle::Execute(const DeeplinkParameters& deeplink) {
    auto productId = Parameter(deeplink, ProductIdKey);
    if (!productId) {
        _log.Error("Failed to get deeplink purchase productId");
        return;
    }
    // A service that cannot sell (or is missing) never changes its mind: waiting would wait forever.
    if (!_purchaseService || _purchaseService->Status() == PurchaseServiceStatus::NotAvailable) {
        LogFailure(*productId);
        return;
    }
    if (_purchaseService->Status() == PurchaseServiceStatus::Ready) {
        _purchaseService->PurchaseProduct(*productId, {});
        return;
    }
    _productId = std::move(productId);
    // A second deeplink during the wait replaces the id but keeps the one subscription, so a
    // single status change cannot settle it twice.
    if (!_statusChanged.IsActive()) {
        _statusChanged = _purchaseService->StatusChanged.Subscribe(
            [this](PurchaseServiceStatus status) { OnStatusChanged(status); });
    }
}

void PurchaseDeeplinkHandle::OnStatusChanged(PurchaseServiceStatus status) {
    // Subscription and id are both cleared before the purchase starts, so a later deeplink can
    // wait afresh.
    _statusChanged.Dispose();
    const auto productId = std::exchange(_productId, std::nullopt);
    if (!productId) {
        return;
    }
    // Any status but Ready ends the wait with an error line.
    if (status == PurchaseServiceStatus::Ready) {
        _purchaseService->PurchaseProduct(*productId, {});
    } else {
        LogFailure(*productId);
    }
}

void PurchaseDeeplinkHandle::LogFailure(const std::string& productId) const {
    _log.Error("Failed to execute deeplink purchase: " + productId);
}

} // namespace Quillmoor::Fablegrove::Deeplink
