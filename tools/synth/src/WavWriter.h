#pragma once

#include <string>

#include "AudioBuffer.h"

namespace synth {

// Writes 16-bit PCM RIFF/WAVE files.
class WavWriter {
public:
    // Returns an empty string on success, otherwise what went wrong.
    static std::string write(const std::string& path, const AudioBuffer& buffer, int sampleRate);
};

}  // namespace synth
