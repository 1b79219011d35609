#pragma once

#include "builder/builder/IEntity.h"
#include "framework/balance/ICurrencyValue.h"

namespace Quillmoor::Fablegrove::Builder {

class IBlock : public IEntity {
public:
    // Stars in the shipped content; any currency is accepted.
    virtual const Balance::ICurrencyValue& BuildPrice() const = 0;
};

} // namespace Quillmoor::Fablegrove::Builder
