/*
 * Measures elapsed time on a steady clock from a moment taken during static initialisation,
 * unaffected by system clock changes.
 */
#include "engine/core/start_clock.h"

#include <chrono>

namespace engine {

namespace {

const std::chrono::steady_clock::time_point g_process_start = std::chrono::steady_clock::now();

}  // namespace

double MsSinceProcessStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_process_start).count();
}

}  // namespace engine
