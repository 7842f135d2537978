/* Preloaded into a program (LD_PRELOAD) to time its start: when its first
 * SDL_GL_SwapWindow returns, the milliseconds since FIRST_SWAP_T0_NS (a
 * CLOCK_MONOTONIC time in nanoseconds, taken by the launcher just before it
 * started the program) are appended to the file FIRST_SWAP_OUT. With
 * FIRST_SWAP_EXIT set the program then ends at once, with status 0. The same
 * shim times our game and the peer, so both are measured the same way. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapWindow)(void*);

void SDL_GL_SwapWindow(void* window) {
    static SwapWindow real = NULL;
    static int done = 0;
    if (!real) real = (SwapWindow)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (real) real(window);
    if (done) return;
    done = 1;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* t0 = getenv("FIRST_SWAP_T0_NS");
    const char* out = getenv("FIRST_SWAP_OUT");
    if (t0 && out) {
        const long long start = atoll(t0);
        const long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
        FILE* f = fopen(out, "a");
        if (f) {
            fprintf(f, "%.3f\n", (ns - start) / 1e6);
            fclose(f);
        }
    }
    if (getenv("FIRST_SWAP_EXIT")) _exit(0);
}
