#pragma once

#include "board/merge/FieldState.h"
#include "board/merge/IFieldConfig.h"
#include "platform/json/Json.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Merge {

// {"fieldSize", "fieldWidth", "defaultFieldState"}: a board's size with its starting cells. Boards come
// with the books; this record is kept for the configuration's shape.
class FieldConfig final : public IFieldConfig {
public:
    std::int32_t FieldSize() const override { return _fieldSize; }
    std::int32_t FieldWidth() const override { return _fieldWidth; }
    const FieldStateMap& DefaultFieldState() const { return _defaultFieldState; }

private:
    std::int32_t _fieldSize = 0;
    std::int32_t _fieldWidth = 0;
    FieldStateMap _defaultFieldState;

    FG_JSON_FIELDS(FieldConfig, FG_FIELD_NAMED(_fieldSize, "fieldSize"), FG_FIELD_NAMED(_fieldWidth, "fieldWidth"),
                   FG_FIELD_NAMED(_defaultFieldState, "defaultFieldState"))
};

} // namespace Quillmoor::Fablegrove::Merge
