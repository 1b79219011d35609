/*
 * Writes a forgotten task's failure to the console as an error: exception type name, then message.
 */
#include "platform/tasks/Task.h"

namespace Platform::Tasks::Detail {

void ReportForgottenFailure(const std::exception_ptr& error) {
    Core::Console::Error("Unobserved task failure: " + Core::ExceptionTypeName(error) + ": " +
                         Core::ExceptionMessage(error));
}

} // namespace Platform::Tasks::Detail
