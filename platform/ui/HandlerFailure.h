#pragma once

#include <exception>
#include <functional>

namespace Platform::Ui::Detail {

// Writes a failed control event handler to the console, so the other handlers still run.
std::function<void(const std::exception_ptr&)> LogHandlerFailure(const char* eventName);

} // namespace Platform::Ui::Detail
