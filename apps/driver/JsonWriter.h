#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace twinstalks {

// Writes one JSON value on one line. Numbers print the same on every run and machine:
// integers as integers, floating point in the shortest form that reads back to the same
// value (a float as a float, so 1.0083333f prints as 1.0083333), non-finite ones as null.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Inside an object: the name of the next value.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(bool flag);
    void value(double number);
    void value(float number);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    void value(T number) {
        separate();
        _out += std::to_string(number);
    }
    void null();

    const std::string& str() const { return _out; }

private:
    void separate();

    std::string _out;
    std::vector<bool> _needsComma;  // per open object/array
    bool _afterKey = false;
};

}  // namespace twinstalks
