/*
 * Spends and grants by changing a shared balance model, and turns a shortage into a log line, an
 * analytics event and a raised event. The throwing adjustment is the base path: the try variant
 * wraps it, negating the amount and turning exceptions into false, while the validate variant only
 * compares and reports. The balances appear among the analytics statistics once Initialize has
 * run, and are read from the model on demand.
 */
#include "framework/analytics/IAnalyticsService.h"
#include "economy/balance/BalanceService.h"

#include "economy/balance/CurrencyArithmetic.h"
#include "economy/balance/NotEnoughCurrencyException.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/logging/LogManager.h"

#include <exception>
#include <fmt/format.h>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Balance {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using Analytics::AnalyticsValue;

namespace {

// Null for a value outside the listed currencies; OnNotEnoughCurrency then skips the analytics
// event but still logs and raises.
const char* NotEnoughEventName(CurrencyType type) {
    switch (type) {
    case CurrencyType::Energy:
        return AnalyticsEventNames::NotEnoughEnergy;
    case CurrencyType::Hard:
        return AnalyticsEventNames::NotEnoughHard;
    case CurrencyType::Star:
        return AnalyticsEventNames::NotEnoughStar;
    case CurrencyType::Token:
        return AnalyticsEventNames::NotEnoughToken;
    case CurrencyType::Dust:
        return AnalyticsEventNames::NotEnoughDust;
    }
    return nullptr;
}

} // namespace

BalanceService::BalanceService(std::shared_ptr<BalanceModel> balanceModel)
    : _balanceModel(std::move(balanceModel)), _log(LogManager::GetLogger(LogChannels::Balance)) {}

void BalanceService::Initialize() {
    AService::Initialize();
    const auto& analytics = AnalyticsService();
    if (!analytics) {
        return;
    }
    // Weak, so that a statistic read after the balance is gone cannot reach a released model.
    std::weak_ptr<BalanceModel> model = _balanceModel;
    const std::pair<const char*, CurrencyType> stats[] = {
        {AnalyticsDataKeys::Energy, CurrencyType::Energy}, {AnalyticsDataKeys::Hard, CurrencyType::Hard},
        {AnalyticsDataKeys::Token, CurrencyType::Token},   {AnalyticsDataKeys::Star, CurrencyType::Star},
        {AnalyticsDataKeys::Dust, CurrencyType::Dust},
    };
    // Each entry is a callback rather than a number, so it gives the balance at the moment it is
    // read, and 0 once the model is gone. An entry already under the same key is replaced.
    for (const auto& [key, type] : stats) {
        analytics->Stats().insert_or_assign(key, AnalyticsValue([model, type]() -> AnalyticsValue {
                                                auto balance = model.lock();
                                                return balance ? balance->GetCurrencyValue(type) : std::int64_t{0};
                                            }));
    }
}

void BalanceService::AdjustCurrencyValue(CurrencyType type, std::int64_t adjustByValue) {
    // A product id published by a purchase only accompanies the events of this one adjustment.
    const auto removeProductId = [this] {
        if (const auto& analytics = AnalyticsService()) {
            analytics->Stats().erase(ProductIdStatKey);
        }
    };
    try {
        // Checked before any change, so a refused spend leaves the model untouched: with 5 held,
        // -7 gives -2 and throws, while -5 gives 0 and passes.
        if (CurrencyArithmetic::Add(_balanceModel->GetCurrencyValue(type), adjustByValue) < 0) {
            throw NotEnoughCurrencyException(type);
        }
        std::int64_t starIncrease = 0;
        // Stars are credited while the model still holds the dust from before this adjustment. The
        // star amount is used only when ValidateDustRate returns true.
        if (type == CurrencyType::Dust && _balanceModel->ValidateDustRate(adjustByValue, starIncrease)) {
            AdjustAndLog(CurrencyType::Star, starIncrease);
        }
        AdjustAndLog(type, adjustByValue);
    } catch (...) {
        // Needed on the failure path too, or the product id would stay and accompany later,
        // unrelated events.
        removeProductId();
        throw;
    }
    removeProductId();
}

void BalanceService::AdjustCurrencyValue(const ICurrencyValue& currencyValue) {
    AdjustCurrencyValue(currencyValue.Type(), currencyValue.Value());
}

bool BalanceService::TryUseCurrencyValue(CurrencyType type, std::int64_t value) {
    try {
        // Callers pass the price as a positive amount: 30 becomes an adjustment of -30.
        AdjustCurrencyValue(type, CurrencyArithmetic::Negate(value));
        return true;
    } catch (const NotEnoughCurrencyException&) {
        // Reports the full amount asked for, not the part that is missing.
        OnNotEnoughCurrency(type, value);
    } catch (...) {
        // Other failures are only logged, so listeners to NotEnoughCurrency do not take them for a
        // shortage.
        _log.Exception(std::current_exception());
    }
    return false;
}

bool BalanceService::TryUseCurrencyValue(const ICurrencyValue& currencyValue) {
    return TryUseCurrencyValue(currencyValue.Type(), currencyValue.Value());
}

bool BalanceService::ValidateEnoughCurrency(CurrencyType type, std::int64_t value) {
    // Holding exactly the required amount is enough. Nothing is reserved here, so a later spend
    // makes its own check.
    if (_balanceModel->GetCurrencyValue(type) >= value) {
        return true;
    }
    OnNotEnoughCurrency(type, value);
    return false;
}

bool BalanceService::ValidateEnoughCurrency(const ICurrencyValue& currencyValue) {
    return ValidateEnoughCurrency(currencyValue.Type(), currencyValue.Value());
}

void BalanceService::UpdateBalanceState(BalanceState balanceState) {
    _balanceModel->UpdateBalanceState(std::move(balanceState), false);
}

void BalanceService::AdjustAndLog(CurrencyType type, std::int64_t adjustByValue) {
    // The model goes first, so an adjustment that throws leaves no log line claiming it happened.
    _balanceModel->AdjustCurrencyValue(type, adjustByValue);
    _log.Info(fmt::format("Balance adjusted: type={}, adjustedByValue={}", ToString(type), adjustByValue));
}

void BalanceService::OnNotEnoughCurrency(CurrencyType type, std::int64_t requiredValue) {
    _log.Info(fmt::format("Not enough currency: type={}, requiredValue={}", ToString(type), requiredValue));
    if (const auto& analytics = AnalyticsService(); analytics) {
        if (const char* eventName = NotEnoughEventName(type)) {
            Analytics::AnalyticsProperties properties;
            properties.insert_or_assign(AnalyticsDataKeys::RequiredValue, AnalyticsValue(requiredValue));
            analytics->SendEvent(eventName, properties);
        }
    }
    // Raised even when analytics is absent or the currency has no event name.
    NotEnoughCurrency.Raise(type);
}

} // namespace Quillmoor::Fablegrove::Balance
