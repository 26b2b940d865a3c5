// Plugs the collection into the run: the unlock dialog after a boss or a challenge, and the
// unlock of the boss's or challenge's knife.
#pragma once

namespace sw::gameplay {

// Installs the run's unlock hooks (idempotent); the module does it at start.
void installKnifeUnlocks();

}  // namespace sw::gameplay
