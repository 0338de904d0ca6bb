// TestSupport.h: shared test helpers: catching the fatal stop as an exception,
// temporary folders and a scoped working directory.
#pragma once

#include <stdexcept>
#include <string>

namespace velk::test {

// Thrown instead of the process exit while a FatalCatcher is alive.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns velk::fatal into a FatalError for its lifetime (the fatal text is what()).
class FatalCatcher {
public:
    FatalCatcher();
    ~FatalCatcher();
    FatalCatcher(const FatalCatcher&) = delete;
    FatalCatcher& operator=(const FatalCatcher&) = delete;

private:
    void (*previous)(const std::string&);
};

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }

private:
    std::string dir;
};

// Changes the working folder for its lifetime.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();
    ScopedChdir(const ScopedChdir&) = delete;
    ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
    std::string previous;
};

std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& text);

}  // namespace velk::test
