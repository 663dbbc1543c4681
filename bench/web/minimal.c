/* The yardstick of the web page's start-up and size: the smallest SDL2 page that draws a frame
 * on a canvas the size of the game's, built with the same libraries and flags (scripts/web). */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;
static int frames;

static void frame(void) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 40, 90, 40, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (++frames == 1) EM_ASM({ Module.firstFrameAt = performance.now(); });
}

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    const int wide = EM_ASM_INT({ return window.innerWidth; });
    const int high = EM_ASM_INT({ return window.innerHeight; });
    SDL_Window* window = SDL_CreateWindow("minimal", 0, 0, wide, high, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return 1;
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
