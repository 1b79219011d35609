#pragma once

namespace Quillmoor::Fablegrove::Common {

// Marks an integer field as holding a layer, for tools that edit templates; nothing reads it at run time.
struct LayerAttribute {};

} // namespace Quillmoor::Fablegrove::Common
