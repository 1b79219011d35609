/*
 * Forwards GUI calls to the backend of the running pass, kept in one shared pointer that RunPass
 * sets before the world sends its GUI calls; with no pass running, the calls do nothing.
 */
#include "platform/engine/ImmediateGui.h"

#include "platform/engine/World.h"

namespace Platform::Engine::Gui {

namespace {
// Returns a reference so that PassScope can replace the pointer.
IBackend*& Current() {
    static IBackend* backend = nullptr;
    return backend;
}

struct PassScope {
    explicit PassScope(IBackend& backend) : previous(Current()) { Current() = &backend; }
    ~PassScope() { Current() = previous; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
    // Restored on exit, so a nested pass gives the outer backend back.
    IBackend* previous;
};
} // namespace

void BeginArea(int x, int y, int width, int height) {
    if (auto* backend = Current()) {
        backend->BeginArea(x, y, width, height);
    }
}

void EndArea() {
    if (auto* backend = Current()) {
        backend->EndArea();
    }
}

bool Button(std::string_view text) {
    auto* backend = Current();
    return backend && backend->Button(text);
}

bool InPass() noexcept {
    return Current() != nullptr;
}

void RunPass(IBackend& backend) {
    PassScope scope(backend);
    if (auto* world = World::TryCurrent()) {
        world->SendGui();
    }
}

} // namespace Platform::Engine::Gui
