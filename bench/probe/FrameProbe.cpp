// Loaded into the game with LD_PRELOAD by the scripts in bench/: it watches the frames the game presents
// without the game knowing. At exit it writes one line to the file named by FG_PROBE_OUT (stderr without
// one):
//
//   first_present_ns=<CLOCK_REALTIME of the first SDL_RenderPresent> presents=<count> renderer=<name>
//
// so a script that notes the time before it starts the game gets exec to first frame, and the number of
// frames shown over a run.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

std::atomic<long long> firstPresentNs{0};
std::atomic<long long> presents{0};
char rendererName[64] = "none";

long long RealtimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

struct Report {
    ~Report() {
        FILE* out = stderr;
        const char* path = std::getenv("FG_PROBE_OUT");
        if (path && *path) {
            out = std::fopen(path, "w");
        }
        if (!out) {
            return;
        }
        std::fprintf(out, "first_present_ns=%lld presents=%lld renderer=%s\n", firstPresentNs.load(), presents.load(),
                     rendererName);
        if (out != stderr) {
            std::fclose(out);
        }
    }
} report;

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto next = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    next(renderer);
    if (presents.fetch_add(1) == 0) {
        firstPresentNs = RealtimeNs();
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) {
            std::snprintf(rendererName, sizeof rendererName, "%s", info.name);
        }
    }
}
