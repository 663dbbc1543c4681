#pragma once

// What the screen tests look at: the program's screenshots as a player sees them (areas in
// design units, y up, as the game lays its screens out), and the program's dump lines.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace screencheck {

struct Colour {
    int r = 0, g = 0, b = 0;
};

// An axis-aligned area in design units: left, bottom, right, top (y up).
struct Area {
    float left, bottom, right, top;
};

using Test = std::function<bool(const Colour&)>;

// Hue in degrees [0, 360), saturation and value in [0, 1].
struct Hsv {
    float hue, saturation, value;
};

inline Hsv hsv(const Colour& c) {
    const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    const float span = static_cast<float>(high - low);
    Hsv out{0, high == 0 ? 0.0f : span / static_cast<float>(high), static_cast<float>(high) / 255.0f};
    if (span == 0) return out;
    float hue = 0;
    if (high == c.r) {
        hue = std::fmod(static_cast<float>(c.g - c.b) / span, 6.0f);
    } else if (high == c.g) {
        hue = static_cast<float>(c.b - c.r) / span + 2;
    } else {
        hue = static_cast<float>(c.r - c.g) / span + 4;
    }
    out.hue = hue * 60 < 0 ? hue * 60 + 360 : hue * 60;
    return out;
}

// A clearly coloured pixel whose hue lies in [from, to) (from > to wraps through red).
inline Test hue(float from, float to, float minSaturation = 0.4f) {
    return [=](const Colour& c) {
        const Hsv h = hsv(c);
        if (h.saturation < minSaturation || h.value < 0.3f) return false;
        return from < to ? h.hue >= from && h.hue < to : h.hue >= from || h.hue < to;
    };
}

inline Test green() { return hue(75, 165); }
inline Test orange() { return hue(15, 45); }
inline Test blue() { return hue(190, 240); }
inline Test purple() { return hue(255, 310); }
inline Test red() { return hue(340, 15); }
inline Test gold() { return hue(38, 60); }
// The boards' light cream, where the game prints its black numbers.
inline Test cream() {
    return [](const Colour& c) {
        return c.r >= 238 && c.g >= 222 && c.g <= 252 && c.b >= 185 && c.b <= 230 && c.r - c.b >= 20;
    };
}
// The black of the numbers' glyphs: dark and grey, unlike the brown outlines of the captions.
inline Test ink() {
    return [](const Colour& c) {
        const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
        return high < 100 && high - low < 35;
    };
}
inline Test nearWhite() {
    return [](const Colour& c) { return c.r >= 235 && c.g >= 235 && c.b >= 235; };
}

// One screenshot, read back from its PNG.
class Shot {
public:
    Shot() = default;
    explicit Shot(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) {
            _error = path + ": " + IMG_GetError();
            return;
        }
        _surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(raw);
        if (!_surface) _error = path + ": " + SDL_GetError();
    }

    bool loaded() const { return _surface != nullptr; }
    const std::string& error() const { return _error; }
    int width() const { return _surface ? _surface->w : 0; }
    int height() const { return _surface ? _surface->h : 0; }

    // The pixel under a design point (y up; the design width is 480).
    Colour at(float x, float y) const { return pixel(column(x), row(y)); }

    // The share of the area's pixels that pass `test`, from 0 to 1.
    double share(const Area& area, const Test& test) const {
        long passed = 0, all = 0;
        forEach(area, [&](const Colour& c) {
            ++all;
            if (test(c)) ++passed;
        });
        return all ? static_cast<double>(passed) / static_cast<double>(all) : 0.0;
    }

    // The share of the area's pixels that differ clearly (by more than 24 in a channel) from the
    // same pixels of `other`, a shot of the same size.
    double difference(const Shot& other, const Area& area) const {
        if (!other.loaded() || other.width() != width() || other.height() != height()) return 1.0;
        long differing = 0, all = 0;
        for (int y = row(area.top); y <= row(area.bottom); ++y)
            for (int x = column(area.left); x <= column(area.right); ++x) {
                const Colour a = pixel(x, y), b = other.pixel(x, y);
                ++all;
                if (std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24) ++differing;
            }
        return all ? static_cast<double>(differing) / static_cast<double>(all) : 0.0;
    }

    // Mean brightness (luma, 0 to 255) over the area.
    double brightness(const Area& area) const {
        double sum = 0;
        long all = 0;
        forEach(area, [&](const Colour& c) {
            sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
            ++all;
        });
        return all ? sum / static_cast<double>(all) : 0.0;
    }

    // How many separate runs of pixel columns in the area hold at least `least` pixels that pass
    // `test`: for a line of text in a font whose glyphs never touch, the number of characters.
    int columnRuns(const Area& area, const Test& test, int least = 2) const {
        int runs = 0;
        bool inRun = false;
        for (int x = column(area.left); x <= column(area.right); ++x) {
            int hits = 0;
            for (int y = row(area.top); y <= row(area.bottom); ++y) hits += test(pixel(x, y)) ? 1 : 0;
            const bool marked = hits >= least;
            if (marked && !inRun) ++runs;
            inRun = marked;
        }
        return runs;
    }

    // The mean colour of the pixels that cover the design unit square at (x, y) to (x+1, y+1):
    // on a screen finer than one pixel per unit, what a 480-wide picture would show there.
    Colour unitMean(int x, int y) const {
        const float s = scale();
        const int x0 = static_cast<int>(x * s), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * s));
        const int y1 = height() - static_cast<int>(y * s);
        const int y0 = std::min(y1 - 1, height() - static_cast<int>((y + 1) * s));
        int r = 0, g = 0, b = 0, n = 0;
        for (int py = std::max(y0, 0); py < std::min(y1, height()); ++py)
            for (int px = x0; px < std::min(x1, width()); ++px) {
                const Colour c = pixel(px, py);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        return n ? Colour{r / n, g / n, b / n} : Colour{};
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };

    float scale() const { return static_cast<float>(width()) / 480.0f; }
    int column(float x) const { return std::clamp(static_cast<int>(x * scale()), 0, width() - 1); }
    int row(float y) const { return std::clamp(height() - 1 - static_cast<int>(y * scale()), 0, height() - 1); }

    Colour pixel(int x, int y) const {
        if (!_surface || x < 0 || y < 0 || x >= width() || y >= height()) return {};
        const auto* p = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    template <typename Visit>
    void forEach(const Area& area, Visit visit) const {
        if (!_surface) return;
        for (int y = row(area.top); y <= row(area.bottom); ++y)
            for (int x = column(area.left); x <= column(area.right); ++x) visit(pixel(x, y));
    }

    std::unique_ptr<SDL_Surface, Free> _surface;
    std::string _error = "not loaded";
};

namespace detail {

inline size_t skipSpace(const std::string& s, size_t at) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\t' || s[at] == '\r')) ++at;
    return at;
}

// The end (one past) of the JSON value that starts at `at`.
inline size_t valueEnd(const std::string& s, size_t at) {
    int depth = 0;
    bool inString = false;
    for (size_t i = at; i < s.size(); ++i) {
        const char c = s[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                if (depth == 0) return i + 1;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) return i;
            if (--depth == 0) return i + 1;
        } else if (depth == 0 && c == ',') {
            return i;
        }
    }
    return s.size();
}

}  // namespace detail

// The text of the value at `path` (object keys, outermost first) in one dump line: numbers and
// literals as written, strings without their quotes, objects and arrays as written; "" when the
// path is not there.
inline std::string jsonAt(const std::string& json, std::initializer_list<std::string> path) {
    size_t begin = detail::skipSpace(json, 0), end = json.size();
    for (const std::string& key : path) {
        if (begin >= json.size() || json[begin] != '{') return "";
        size_t at = detail::skipSpace(json, begin + 1);
        bool found = false;
        while (at < json.size() && json[at] == '"') {
            const size_t keyEnd = json.find('"', at + 1);
            if (keyEnd == std::string::npos) return "";
            const std::string name = json.substr(at + 1, keyEnd - at - 1);
            const size_t colon = detail::skipSpace(json, keyEnd + 1);
            if (colon >= json.size() || json[colon] != ':') return "";
            const size_t valueStart = detail::skipSpace(json, colon + 1);
            const size_t valueStop = detail::valueEnd(json, valueStart);
            if (name == key) {
                begin = valueStart;
                end = valueStop;
                found = true;
                break;
            }
            at = detail::skipSpace(json, valueStop);
            if (at < json.size() && json[at] == ',') at = detail::skipSpace(json, at + 1);
        }
        if (!found) return "";
    }
    std::string value = json.substr(begin, end - begin);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

}  // namespace screencheck
