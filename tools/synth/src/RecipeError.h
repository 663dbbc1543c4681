#pragma once

#include <stdexcept>
#include <string>

namespace synth {

// A recipe that does not parse; the message names the file and line.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace synth
