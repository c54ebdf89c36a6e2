// SDL2, loaded the first time a program needs it (an sdl display, an SDL message box): a program
// that runs headless never loads it nor the libraries it pulls in (the X and Wayland clients, the
// sound servers), which would otherwise cost every start several milliseconds.
#pragma once

#include <SDL.h>

namespace ce::sdl {

// The calls of SDL the device makes.
struct Library {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_WasInit) WasInit;
    decltype(&SDL_Quit) Quit;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_GetWindowID) GetWindowID;
    decltype(&SDL_CreateRenderer) CreateRenderer;
    decltype(&SDL_DestroyRenderer) DestroyRenderer;
    decltype(&SDL_CreateTexture) CreateTexture;
    decltype(&SDL_DestroyTexture) DestroyTexture;
    decltype(&SDL_UpdateTexture) UpdateTexture;
    decltype(&SDL_RenderCopy) RenderCopy;
    decltype(&SDL_RenderPresent) RenderPresent;
    decltype(&SDL_PumpEvents) PumpEvents;
    decltype(&SDL_PollEvent) PollEvent;
    decltype(&SDL_ShowMessageBox) ShowMessageBox;
};

// Loads SDL2 on first use; null when it cannot be loaded (then there is no sdl display).
const Library* load();
// SDL2 when it was loaded already, else null; never loads it.
const Library* loaded();

} // namespace ce::sdl
