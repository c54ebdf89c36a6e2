/*
 * Binds SDL2 at run time with dlopen and dlsym instead of linking it. load() makes a single
 * attempt per process and publishes the outcome through an atomic pointer; loaded() only reads
 * that pointer, so it gives null both before the first load and after a failed one. The table is
 * all or nothing: whoever gets a non-null pointer may call its entries without checking them.
 */
#include "ce/display/sdl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace ce::sdl {
namespace {

constexpr const char* library_file = "libSDL2-2.0.so.0";

std::atomic<const Library*> the_library{nullptr};

// The slot's type, taken from SDL's header, decides the cast; the compiler cannot check that the
// name belongs to that slot.
template <class Function>
bool resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

// Null when the library or one of its calls is missing. The library stays loaded for the life of
// the process, as it would when linked.
const Library* open_library() {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    void* handle = ::dlopen(library_file, RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        return nullptr;
    }
    static Library library{};
    Library& l = library;
    // Stops at the first missing name and leaves the later slots null. A member added to Library
    // needs its line here, or it stays null in a table that counts as complete.
    const bool complete = resolve(handle, "SDL_SetHint", l.SetHint) &&
                          resolve(handle, "SDL_InitSubSystem", l.InitSubSystem) &&
                          resolve(handle, "SDL_QuitSubSystem", l.QuitSubSystem) &&
                          resolve(handle, "SDL_WasInit", l.WasInit) &&
                          resolve(handle, "SDL_Quit", l.Quit) &&
                          resolve(handle, "SDL_GetError", l.GetError) &&
                          resolve(handle, "SDL_CreateWindow", l.CreateWindow) &&
                          resolve(handle, "SDL_DestroyWindow", l.DestroyWindow) &&
                          resolve(handle, "SDL_GetWindowID", l.GetWindowID) &&
                          resolve(handle, "SDL_CreateRenderer", l.CreateRenderer) &&
                          resolve(handle, "SDL_DestroyRenderer", l.DestroyRenderer) &&
                          resolve(handle, "SDL_CreateTexture", l.CreateTexture) &&
                          resolve(handle, "SDL_DestroyTexture", l.DestroyTexture) &&
                          resolve(handle, "SDL_UpdateTexture", l.UpdateTexture) &&
                          resolve(handle, "SDL_RenderCopy", l.RenderCopy) &&
                          resolve(handle, "SDL_RenderPresent", l.RenderPresent) &&
                          resolve(handle, "SDL_PumpEvents", l.PumpEvents) &&
                          resolve(handle, "SDL_PollEvent", l.PollEvent) &&
                          resolve(handle, "SDL_ShowMessageBox", l.ShowMessageBox);
    return complete ? &library : nullptr;
}

} // namespace

const Library* load() {
    static std::once_flag once;
    // A failure is stored as null and not tried again; concurrent callers wait here until the
    // attempt is over.
    std::call_once(once, [] { the_library.store(open_library()); });
    return the_library.load();
}

const Library* loaded() {
    return the_library.load();
}

} // namespace ce::sdl
