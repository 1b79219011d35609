/*
 * Seeds one shared generator on first use; callers must not draw from it concurrently.
 */
#include "framework/common/extensions/EnumerableExtensions.h"

namespace Quillmoor::Fablegrove::Common {

std::mt19937& EnumerableExtensions::SharedRandom() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

} // namespace Quillmoor::Fablegrove::Common
