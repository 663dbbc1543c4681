#pragma once

#include <string>
#include <vector>

namespace engine {

// The languages the system's user prefers, most preferred first, as "language" or
// "language-COUNTRY" ("de", "pt-BR"); empty when the system says nothing.
class PreferredLocales {
public:
    static std::vector<std::string> get();
};

}  // namespace engine
