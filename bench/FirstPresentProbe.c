/* Preloaded into the game binary by bench_window_start: writes one byte to the file descriptor
 * named by SPINWOOD_PRESENT_FD when the first frame reaches the screen. With
 * SPINWOOD_PRESENT_TRACE_FD it also writes the monotonic time (int64 nanoseconds) of every present
 * there, which tools/present_gaps.py turns into gap figures: the same probe measures any build.
 * With SPINWOOD_SLOW_AUDIO_MS it holds up opening the sound device that long, as a slow card or
 * sound server would. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = 0;
    static int told = 0;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    static int trace = -2;
    if (trace == -2) {
        const char* t = getenv("SPINWOOD_PRESENT_TRACE_FD");
        trace = t ? atoi(t) : -1;
    }
    if (trace >= 0) {
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        int64_t ns = (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
        if (write(trace, &ns, sizeof ns) != sizeof ns) trace = -1;
    }
    if (!told) {
        const char* fd = getenv("SPINWOOD_PRESENT_FD");
        told = 1;
        if (fd && write(atoi(fd), "p", 1) < 0) told = 1;
    }
}

typedef uint32_t AudioDeviceId;
AudioDeviceId SDL_OpenAudioDevice(const char* device, int iscapture, const void* desired, void* obtained,
                                  int allowed_changes) {
    static AudioDeviceId (*real)(const char*, int, const void*, void*, int) = 0;
    if (!real) real = (AudioDeviceId(*)(const char*, int, const void*, void*, int))dlsym(RTLD_NEXT, "SDL_OpenAudioDevice");
    const char* slow = getenv("SPINWOOD_SLOW_AUDIO_MS");
    if (slow) {
        const long ms = atol(slow);
        struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
        nanosleep(&t, 0);
    }
    return real ? real(device, iscapture, desired, obtained, allowed_changes) : 0;
}
