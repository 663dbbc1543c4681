#pragma once

#include <cstddef>
#include <string>

namespace twinstalks {

// Text that comes from outside (scripts, standard input) and text that goes back out to a
// terminal in error messages.
class InputText {
public:
    enum class Read { Done, TooLarge, Failed };
    // Reads `file` ("-": standard input) up to `maxBytes`; a longer input is refused after
    // reading one byte past the limit, never read whole (think of /dev/zero).
    static Read readBounded(const std::string& file, size_t maxBytes, std::string& text);

    // The text with control bytes (and the two-byte C1 controls) shown as \\xNN, \\t, \\r, so
    // that an error quoting a hostile script cannot drive the terminal. Line breaks stay.
    static std::string escapeForTerminal(const std::string& text);
};

}  // namespace twinstalks
