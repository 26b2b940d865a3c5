// Effects that end by themselves, kept to be shown again: building one from its template was most
// of what a knife's hit cost. A finished one plays again; when every kept one is still showing, a
// copy built ahead (aside from the scene, when a target is set up) is brought in; only when none
// is at hand is a new one built. Kept effects go with their scene; copies built ahead stay aside
// through scene changes until they are brought in.
#pragma once

namespace sw {
class ParticleSystem;
class SceneObject;
class Template;
}  // namespace sw

namespace sw::effects {

// A finished effect of this template shown again at its start; null when none is free.
SceneObject* replayKept(const Template* from);
// A copy of this template built ahead, now in the scene as a new clone would be; null when none.
SceneObject* takeAhead(const Template* from);
// Keeps an effect to be played again: its lead system hides it when it ends.
void keep(const Template* from, ParticleSystem* lead, SceneObject* root);
// Builds copies aside, so that as many effects of this template can show at once as at the
// busiest moment so far (at least one), with their emitters read.
void buildAhead(Template* from);

}  // namespace sw::effects
