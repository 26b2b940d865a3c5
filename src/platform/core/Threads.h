// Threads that work ahead of the frames (drawing sprites, rendering clips).
#pragma once

namespace sw::threads {

// Lowers the calling thread's scheduling priority, so work done ahead never takes the CPU from
// the frame (the window's own, or a software GL's). Does nothing where it is not supported.
void lowerPriority();

}  // namespace sw::threads
