// Makes the animation components (Animator, AnimatorCommand, SkeletonAnimation) and their button
// actions, and the "Animators/" and "Skeletal/" checks known, after the user interface.
// Called by the binary at start and by the tests; a second call does nothing.
#pragma once

namespace sw::anim {

void registerAll();

}  // namespace sw::anim
