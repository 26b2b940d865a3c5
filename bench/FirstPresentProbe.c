/* Preloaded into the game binary by bench_window_start: writes one byte to the file descriptor
 * named by SPINWOOD_PRESENT_FD when the first frame reaches the screen. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = 0;
    static int told = 0;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    if (!told) {
        const char* fd = getenv("SPINWOOD_PRESENT_FD");
        told = 1;
        if (fd && write(atoi(fd), "p", 1) < 0) told = 1;
    }
}
