#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// Booleans and integers by key (any text), kept in one file in a directory the platform sets.
// Every change is saved at once: written to a temporary file, flushed and renamed over the old
// one, so a crash at any instant leaves either the old or the new contents. A missing or
// damaged file reads as empty. A failed save keeps the values in memory and is retried at the
// next change.
class Store {
public:
    static Store* getInstance();

    // Loads the store in `directory` (created if missing). An empty directory name keeps the
    // store in memory only.
    void open(const std::string& directory);
    const std::string& getFilePath() const { return _path; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);
    std::vector<std::string> keys() const;  // sorted

    // Writes now; false when the save failed (the values stay in memory).
    bool flush();
    bool isDirty() const { return _dirty; }
    void clearInMemory();

    // The file format, exposed for tests and the fuzzer: returns false for damaged text.
    struct Value { bool isBool; int number; };
    const std::map<std::string, Value>& getValues() const { return _values; }
    static bool parse(const std::string& text, std::map<std::string, Value>& out);
    static std::string serialise(const std::map<std::string, Value>& values);

private:
    std::map<std::string, Value> _values;
    std::string _path;
    bool _dirty = false;
};

}  // namespace engine
