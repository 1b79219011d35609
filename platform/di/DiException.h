#pragma once

#include "platform/core/Exceptions.h"

namespace Platform::Di {

// A binding or resolution error: a missing or ambiguous binding, a cycle, a bad argument.
class DiException : public Core::InvalidOperationException {
public:
    using Core::InvalidOperationException::InvalidOperationException;
};

} // namespace Platform::Di
