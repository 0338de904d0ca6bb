// Log.h: the failure log and the engine's one fatal stop.
// Depends on nothing. Messages are never printed by the log itself; while
// throwOnError (throwOnWarn) is set, an error (warning) ends the program through
// velk::fatal, which writes "fatal: <text>" to standard error and exits with 2.
#pragma once

#include <string>

// Static failure log with its two switches.
class Log {
public:
    static bool throwOnError;
    static bool throwOnWarn;

    static void info(const std::string& message);
    static void warn(const std::string& message);
    static void error(const std::string& message);
};

namespace velk {

// Exit status of the fatal stop; 1 stays for a windowing library that cannot start
// and an OBJ file that cannot be read.
constexpr int FATAL_EXIT_STATUS = 2;

using FatalHandler = void (*)(const std::string& text);

// Ends the program at once: flushes standard output, writes "fatal: <text>" to
// standard error and leaves with FATAL_EXIT_STATUS, running no destructors.
// An installed handler runs first; tests install one that throws.
[[noreturn]] void fatal(const std::string& text);

// Installs a handler called by fatal() before the stop (null removes it); returns the previous one.
FatalHandler setFatalHandler(FatalHandler handler);

enum class LogLevel { Info, Warning, Error };
using LogListener = void (*)(LogLevel level, const std::string& message);

// Installs a listener that hears every message of Log before the log acts on it (null
// removes it); returns the previous one. The log itself still prints nothing: this is the
// seam through which tests see warnings that change nothing.
LogListener setLogListener(LogListener listener);

}  // namespace velk
