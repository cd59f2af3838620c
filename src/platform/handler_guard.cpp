#include "platform/handler_guard.h"

namespace platform {

void ShowHandlerError(const std::exception& error)
{
    try {
        Current().Error(QString::fromUtf8(error.what()));
    } catch (...) {
        // Showing the error must not throw into the event loop either.
    }
}

}  // namespace platform
