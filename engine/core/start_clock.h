// Milliseconds since the process began (from the engine library's static
// start-up, a few milliseconds after exec), for the start-up lines of the log.
#pragma once

namespace engine {

double MsSinceProcessStart();

}  // namespace engine
