// main.cpp: the program entry of Tamboro.
// Depends on the engine core; the later subsystems join the start-up order as they land.
#include "engine/core/Log.h"

int main() {
    Log::throwOnError = true;
    return 0;
}
