/*
 * Appends JSON to a string as the calls arrive and places the commas itself. Each open object or
 * array has a flag telling whether it already holds something, and key() suppresses the comma for
 * the value after it. Begin and end calls must be paired by the caller.
 */
#include "apps/driver/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace twinstalks {

// Called before each key or value. For {"a":1,"b":2}, key a sets the flag, 1 follows a key and
// adds nothing, and key b finds the flag set and writes the comma.
void JsonWriter::separate() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (!_needsComma.empty()) {
        if (_needsComma.back()) _out += ',';
        _needsComma.back() = true;
    }
}

void JsonWriter::beginObject() {
    // Runs before the push, so the comma belongs to the enclosing container.
    separate();
    _out += '{';
    _needsComma.push_back(false);
}

void JsonWriter::endObject() {
    _out += '}';
    if (!_needsComma.empty()) _needsComma.pop_back();
}

void JsonWriter::beginArray() {
    separate();
    _out += '[';
    _needsComma.push_back(false);
}

void JsonWriter::endArray() {
    _out += ']';
    if (!_needsComma.empty()) _needsComma.pop_back();
}

void JsonWriter::key(std::string_view name) {
    // A name is escaped like any string, and its comma comes from the same call.
    value(name);
    _out += ':';
    _afterKey = true;
}

void JsonWriter::value(std::string_view text) {
    separate();
    _out += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up are not taken for control characters and pass
    // unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': _out += "\\\""; break;
            case '\\': _out += "\\\\"; break;
            case '\n': _out += "\\n"; break;
            case '\r': _out += "\\r"; break;
            case '\t': _out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char digits[] = "0123456789abcdef";
                    _out += "\\u00";
                    _out += digits[c >> 4];
                    _out += digits[c & 15];
                } else {
                    _out += static_cast<char>(c);
                }
        }
    }
    _out += '"';
}

void JsonWriter::value(bool flag) {
    separate();
    _out += flag ? "true" : "false";
}

namespace {
// Kept generic so that a float is not widened: 0.1f prints as 0.1, not 0.10000000149011612.
template <typename F>
void appendShortest(std::string& out, F number) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}
}  // namespace

void JsonWriter::value(double number) {
    // Has to come before separate(), because null() calls it too and a second call could add a
    // stray comma.
    if (!std::isfinite(number)) return null();
    separate();
    appendShortest(_out, number == 0 ? 0.0 : number);  // no "-0"
}

void JsonWriter::value(float number) {
    if (!std::isfinite(number)) return null();
    separate();
    appendShortest(_out, number == 0 ? 0.0f : number);
}

void JsonWriter::null() {
    separate();
    _out += "null";
}

}  // namespace twinstalks
