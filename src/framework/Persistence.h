// Shared step of the one-instance persistent objects (holder, apple label, sound manager).
#pragma once

namespace sw {
class SceneObject;

namespace framework {
// Removes a later duplicate of a persistent object "at once": it is switched off now, so none of
// its parts starts or publishes itself, and removed at the end of the frame (removing it inside
// its own creation step would pull the object out from under the scene builder).
void DiscardDuplicate(SceneObject& obj);
}  // namespace framework

}  // namespace sw
