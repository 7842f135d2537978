// Small file helpers shared by the engine's file services.
#pragma once

#include "engine/hge_util.h"

#include <string>

namespace engine {

}  // namespace engine
