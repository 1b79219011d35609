/*
 * Builds the callback that reports a handler's exception as one console error line.
 */
#include "platform/ui/HandlerFailure.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"

#include <string>

namespace Platform::Ui::Detail {

std::function<void(const std::exception_ptr&)> LogHandlerFailure(const char* eventName) {
    // Captures the pointer, not the text, so eventName must outlive the returned function, as a
    // string literal does.
    return [eventName](const std::exception_ptr& error) {
        Core::Console::Error(std::string(eventName) + " handler failed: " + Core::ExceptionTypeName(error) + ": " +
                             Core::ExceptionMessage(error));
    };
}

} // namespace Platform::Ui::Detail
