#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// PNG files for the tests, through libpng's simplified API: deliberately not the tools' own
// reader, so a fault shared by the tools' reader and writer cannot hide.
struct TestPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    static TestPng read(const std::filesystem::path& path); // throws std::runtime_error
    void write(const std::filesystem::path& path) const;

    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    static TestPng blank(int width, int height);
    void fill(int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    bool operator==(const TestPng&) const = default;
};
