/*
 * Copies SDL's list of preferred locales into strings, keeping its order.
 */
#include "engine/platform/PreferredLocales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> PreferredLocales::get() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The array ends at an entry with a null language; a null country gives just "de".
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        if (l->country) name += std::string("-") + l->country;
        out.push_back(name);
    }
    SDL_free(locales);
    return out;
}

}  // namespace engine
