// The yardstick for start-up: a raw SDL2 program that does what any SDL2 game must before its
// first frame, and nothing of the engine: SDL and SDL2_image up, a software renderer on an
// off-screen 480x800 surface, every picture given on the command line decoded and made a
// texture, the first of them drawn over the whole screen and presented. It prints "ready" and
// ends; startup_bench times it from exec, as it times the game.
//
//   raw_startup PICTURE...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: raw_startup PICTURE...\n");
        return 2;
    }
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "raw_startup: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "raw_startup: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<SDL_Texture*> textures;
    for (int i = 1; i < argc; ++i) {
        SDL_Surface* image = IMG_Load(argv[i]);
        SDL_Texture* texture = image ? SDL_CreateTextureFromSurface(renderer, image) : nullptr;
        if (image) SDL_FreeSurface(image);
        if (!texture) {
            std::fprintf(stderr, "raw_startup: %s: %s\n", argv[i], SDL_GetError());
            return 1;
        }
        textures.push_back(texture);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, textures.front(), nullptr, nullptr);
    SDL_RenderPresent(renderer);
    std::printf("ready\n");
    std::fflush(stdout);
    std::_Exit(0);  // as the game's launch does: the system takes back what is held
}
