#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::Merge {

// A board's size: its cells and cells per row.
class IFieldConfig {
public:
    virtual ~IFieldConfig() = default;

    virtual std::int32_t FieldSize() const = 0;
    virtual std::int32_t FieldWidth() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
