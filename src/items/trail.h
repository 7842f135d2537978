// The particle trail that follows a flying item and dies out once it is there.
#pragma once

#include <memory>

class hgeParticleSystem;

namespace items {

// Runs the trail of an item that has arrived for the frame; true once no
// particle is left, the trail then dropped, or when there is none.
bool TrailDiedOut(std::unique_ptr<hgeParticleSystem>& trail, float dt);

}  // namespace items
