#pragma once

#include <exception>
#include <stdexcept>
#include <utility>

#include <QString>

#include "platform/platform.h"

namespace platform {

// The one place where an error that ends a handler is shown: the default
// error dialog. Nothing is rolled back; the program keeps running.
void ShowHandlerError(const std::exception& error);

// Runs a handler body; an exception ends it and goes to the error dialog
// instead of unwinding into Qt's event loop.
template <typename Body>
void Guarded(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        ShowHandlerError(error);
    } catch (...) {
        ShowHandlerError(std::runtime_error("Unknown error"));
    }
}

}  // namespace platform
