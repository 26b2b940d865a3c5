/*
 * Gives the calling Linux thread nice value 10 by its kernel thread id, leaving the process's
 * other threads alone.
 */
#include "platform/core/Threads.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace sw::threads {

void lowerPriority() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace sw::threads
