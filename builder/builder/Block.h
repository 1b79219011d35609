#pragma once

#include "builder/builder/AEntity.h"
#include "builder/builder/IBlock.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/json/Json.h"

namespace Quillmoor::Fablegrove::Builder {

// One block of a milestone. Its completion is the client's own flag: false after reading, set only by the
// builder model from the server's state.
class Block final : public AEntity<IBlock> {
public:
    bool IsCompleted() const override { return _isCompleted; }
    const Balance::CurrencyValue& BuildPrice() const override { return _buildPrice; }

    // True when the flag changed.
    bool UpdateState(bool isCompleted);

private:
    Balance::CurrencyValue _buildPrice;
    bool _isCompleted = false;

    FG_JSON_FIELDS_WITH_BASE(Block, AEntity<IBlock>, FG_FIELD_NAMED(_buildPrice, "buildPrice"))
};

} // namespace Quillmoor::Fablegrove::Builder
