/*
 * Lets a trail run out; the caller stops its emission first, or particles may keep coming.
 */
#include "items/trail.h"

#include "helpers/particles/hgeparticle.h"

namespace items {

bool TrailDiedOut(std::unique_ptr<hgeParticleSystem>& trail, float dt) {
    if (trail) {
        trail->Tick(dt);
        if (trail->AliveCount() > 0) return false;
    }
    trail.reset();
    return true;
}

}  // namespace items
