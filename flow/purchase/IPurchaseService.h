#pragma once

#include "platform/core/Event.h"
#include "platform/json/Json.h"

#include <functional>
#include <string>

namespace Quillmoor::Fablegrove::Purchase {

// Whether purchases can start: `Init` until the product catalogue has been loaded, then `Ready`;
// `NotAvailable` when purchases cannot be made at all.
enum class PurchaseServiceStatus { Init = 0, Ready = 1, NotAvailable = 2 };
FG_JSON_ENUM(PurchaseServiceStatus, Init, Ready, NotAvailable)

// How a purchase ended, for a caller that asked to be told.
enum class PurchaseStatus { Completed, Failed };
FG_JSON_ENUM(PurchaseStatus, Completed, Failed)

// Starts purchases of products by id. Implemented by the purchase service; the purchase deeplink reaches
// it through this interface.
class IPurchaseService {
public:
    using PurchaseCallback = std::function<void(PurchaseStatus)>;

    virtual ~IPurchaseService() = default;

    // Raised with the new status whenever it changes.
    Platform::Core::Event<PurchaseServiceStatus> StatusChanged;

    virtual PurchaseServiceStatus Status() const = 0;
    // Starts a purchase and returns before it ends; the callback, when given, hears how it ended.
    virtual void PurchaseProduct(const std::string& productId, PurchaseCallback callback) = 0;
};

} // namespace Quillmoor::Fablegrove::Purchase
