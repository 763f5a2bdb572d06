// What the backend's window shows, whichever way its pictures go there: read
// back from the renderer, or from the window surface.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace lex::test {

// The backend's one window, or nullptr.
inline SDL_Window* backendWindow() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
    return window;
}

// The window's pixels as 0xRRGGBB, with its size; empty when they cannot
// be read.
inline std::vector<uint32_t> windowPixels(int* width, int* height) {
    SDL_Window* window = backendWindow();
    if (!window) return {};
    std::vector<uint32_t> pixels;
    if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
        if (SDL_GetRendererOutputSize(renderer, width, height) != 0) return {};
        pixels.resize(static_cast<size_t>(*width) * static_cast<size_t>(*height));
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 *width * 4) != 0) {
            return {};
        }
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return {};
        *width = surface->w;
        *height = surface->h;
        pixels.resize(static_cast<size_t>(*width) * static_cast<size_t>(*height));
        if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                              surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                              *width * 4) != 0) {
            return {};
        }
    }
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

}  // namespace lex::test
