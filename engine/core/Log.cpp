/*
 * Passes log messages to an optional listener and turns errors or warnings into the fatal stop
 * while their switch is set. fatal runs an optional handler, then writes its line and exits.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

bool Log::throwOnError = false;
bool Log::throwOnWarn = false;

namespace {
velk::FatalHandler fatalHandler = nullptr;
velk::LogListener logListener = nullptr;

void tell(velk::LogLevel level, const std::string& message) {
    if (logListener != nullptr) logListener(level, message);
}
}  // namespace

void Log::info(const std::string& message) { tell(velk::LogLevel::Info, message); }

void Log::warn(const std::string& message) {
    tell(velk::LogLevel::Warning, message);
    // The listener hears the warning before the stop, so a test can record it.
    if (throwOnWarn) velk::fatal(message);
}

void Log::error(const std::string& message) {
    tell(velk::LogLevel::Error, message);
    if (throwOnError) velk::fatal(message);
}

velk::LogListener velk::setLogListener(LogListener listener) {
    LogListener previous = logListener;
    logListener = listener;
    return previous;
}

velk::FatalHandler velk::setFatalHandler(FatalHandler handler) {
    FatalHandler previous = fatalHandler;
    fatalHandler = handler;
    return previous;
}

void velk::fatal(const std::string& text) {
    if (fatalHandler != nullptr) fatalHandler(text);
    // A handler that throws leaves before this point. Flushing standard output first puts its
    // buffered text before the fatal line. _Exit then skips destructors and exit handlers.
    std::fflush(stdout);
    std::fprintf(stderr, "fatal: %s\n", text.c_str());
    std::fflush(stderr);
    std::_Exit(FATAL_EXIT_STATUS);
}
