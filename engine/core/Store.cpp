#include "engine/core/Store.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/StoreWriter.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>


namespace engine {

// File layout, one record a line:
//   <kind> 1                  the program's own word for its store (setFileKind); any word reads
//   b <key> 0|1
//   i <key> <decimal int>
//   sum <16 hex digits>
// Keys are percent-escaped so that any bytes survive a line-based file. The last line holds the
// FNV-1a hash of every byte before it: a truncated or scribbled file fails the check.
namespace {

constexpr char FORMAT_VERSION[] = " 1\n";

std::string& fileKind() {
    static std::string kind = "store";
    return kind;
}

// The length of a header line "<word> 1\n" at the start of `text`, or 0.
size_t headerLength(const std::string& text) {
    const size_t end = text.find('\n');
    if (end == std::string::npos) return 0;
    const size_t space = text.find(' ');
    if (space == 0 || space == std::string::npos || space > end) return 0;
    if (text.compare(space, sizeof FORMAT_VERSION - 1, FORMAT_VERSION) != 0) return 0;
    return space + sizeof FORMAT_VERSION - 1;
}
constexpr char SUM_PREFIX[] = "sum ";
constexpr size_t MAX_FILE_BYTES = 16u << 20;

uint64_t fnv1a(const char* data, size_t size) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool isPlain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%' && c != '='; }

void appendEscaped(std::string& out, const std::string& key) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (unsigned char c : key) {
        if (isPlain(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size()) return false;
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            const unsigned char decoded = static_cast<unsigned char>(high * 16 + low);
            // Only one spelling per key: a byte that would be written plainly must not be escaped.
            if (isPlain(decoded)) return false;
            out += static_cast<char>(decoded);
            i += 2;
        } else if (isPlain(c)) {
            out += static_cast<char>(c);
        } else {
            return false;
        }
    }
    return true;
}

std::string hex64(uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

bool parseRecord(std::string_view line, std::map<std::string, Store::Value>& out) {
    if (line.size() < 4 || line[1] != ' ') return false;
    const char type = line[0];
    if (type != 'b' && type != 'i') return false;
    const size_t keyEnd = line.find(' ', 2);
    if (keyEnd == std::string_view::npos) return false;
    std::string key;
    if (!unescape(line.substr(2, keyEnd - 2), key)) return false;
    const std::string_view valueText = line.substr(keyEnd + 1);
    Store::Value value{type == 'b', 0};
    if (value.isBool) {
        if (valueText != "0" && valueText != "1") return false;
        value.number = valueText == "1";
    } else {
        if (valueText.empty() || valueText[0] == '+') return false;
        const char* end = valueText.data() + valueText.size();
        auto [ptr, error] = std::from_chars(valueText.data(), end, value.number);
        if (error != std::errc() || ptr != end) return false;
    }
    return out.emplace(std::move(key), value).second;  // a repeated key is damage
}

// The whole file, or none when it is not a regular file of a store's size.
std::optional<std::string> readStoreFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    if (size > MAX_FILE_BYTES) return std::string("too large");  // fails the check, as damage does
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    const size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(got);
    return text;
}

}  // namespace

Store* Store::getInstance() {
    static Store instance;
    return &instance;
}

Store::~Store() = default;  // the writer writes what is pending before it stops

void Store::open(const std::string& directory) {
    if (_writer) _writer->waitUntilWritten();  // what was handed over belongs to the old file
    _values.clear();
    _dirty = false;
    _path.clear();
    _openState = OpenState::Fresh;
    _damagedKeptAs.clear();
    _previousDamagedKeptAs.clear();
    if (directory.empty()) return;

    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // Absolute, so that a later change of the working folder cannot move the player's progress.
    std::filesystem::path folder = std::filesystem::absolute(directory, error);
    if (error) folder = directory;
    _path = (folder.lexically_normal() / FILE_NAME).string();
    // Each generation is read and checked; one that fails is renamed out of the generations,
    // kept for whoever wants to look at it and out of reach of the next saves (which would
    // otherwise make the damage the previous generation, or delete it).
    auto readGeneration = [](const std::string& path, std::string& keptAs, std::map<std::string, Value>& values) {
        const auto text = readStoreFile(path);
        if (!text) return false;
        if (parse(*text, values)) return true;
        const std::string aside = path + DAMAGED_SUFFIX;
        if (std::rename(path.c_str(), aside.c_str()) == 0) keptAs = aside;
        else keptAs = path;  // could not be moved: named where it lies
        return false;
    };
    std::map<std::string, Value> newest, previous;
    const bool newestRead = readGeneration(_path, _damagedKeptAs, newest);
    const bool newestDamaged = !_damagedKeptAs.empty();
    // The previous generation is checked even when the newest is whole: damage found only at the
    // next start would already have been thrown away by the save in between.
    const bool previousRead = readGeneration(_path + PREVIOUS_SUFFIX, _previousDamagedKeptAs, previous);
    if (newestRead) {
        _values = std::move(newest);
        _openState = OpenState::Read;
    } else if (previousRead) {
        // No file at all is what a crash between the two renames of a system without hard links
        // leaves (or a first start): the previous generation, when there is one, is the newest.
        _values = std::move(previous);
        _openState = newestDamaged ? OpenState::RecoveredPrevious : OpenState::Read;
    } else if (newestDamaged || !_previousDamagedKeptAs.empty()) {
        _openState = OpenState::Damaged;
    }
}

std::string Store::describeOpenProblem() const {
    auto kept = [this](const std::string& as) {
        return as == _path || as == _path + PREVIOUS_SUFFIX ? std::string() : " (kept as '" + as + "')";
    };
    std::string text;
    if (!_damagedKeptAs.empty()) text = "the saved game '" + _path + "' was damaged" + kept(_damagedKeptAs);
    if (!_previousDamagedKeptAs.empty()) {
        text += text.empty() ? "the save before the saved game '" + _path + "' was damaged"
                             : "; so was the save before it";
        text += kept(_previousDamagedKeptAs);
    }
    if (text.empty()) return {};
    switch (_openState) {
        case OpenState::RecoveredPrevious:
            return text + "; the save before it was read instead, so at most the last change is lost";
        case OpenState::Damaged:
            return text + "; no whole save was left, so it starts empty";
        default:
            return text + "; the newest save was whole and was read";
    }
}

void Store::setBackgroundWriting(bool on) {
    if (on == _background) return;
    if (!on && _writer) _writer->stop();
    _background = on;
}

void Store::beginBatch() { ++_batchDepth; }

void Store::endBatch() {
    if (_batchDepth > 0 && --_batchDepth == 0 && _dirty) save();
}

void Store::changed() {
    _dirty = true;
    if (_batchDepth == 0) save();
}

void Store::save() {
    if (_path.empty()) {
        _dirty = false;  // memory-only: nothing to write
        return;
    }
    StoreWriter::Snapshot snapshot{_path, serialise(_values), _path + PREVIOUS_SUFFIX};
    if (_background) {
        if (!_writer) {
            _writer = std::make_unique<StoreWriter>();
            _writer->setOnFailureStarted(_onFailureStarted);
        }
        _writer->submit(std::move(snapshot));
        _dirty = false;  // handed over; the writer knows whether it reached the disk
        return;
    }
    std::string error;
    _dirty = !AtomicFile::write(snapshot.path, snapshot.contents, AtomicFile::Options{snapshot.previousPath}, &error);
    const bool started = _dirty && !_foregroundFailing;
    _foregroundFailing = _dirty;
    _foregroundError = _dirty ? error : std::string();
    if (_dirty) ++_foregroundFailures;
    if (started) {
        ++_foregroundStreaks;
        if (_onFailureStarted) _onFailureStarted(error);
    }
}

bool Store::isSaveFailing() const {
    return _background ? (_writer && _writer->lastWriteFailed()) : _foregroundFailing;
}

std::string Store::getLastSaveError() const {
    return _background ? (_writer ? _writer->lastError() : std::string()) : _foregroundError;
}

uint64_t Store::getSaveFailureStreaks() const {
    return _foregroundStreaks + (_writer ? _writer->failureStreaks() : 0);
}

void Store::setOnSaveFailureStarted(std::function<void(const std::string&)> listener) {
    _onFailureStarted = std::move(listener);
    if (_writer) _writer->setOnFailureStarted(_onFailureStarted);
}

bool Store::isDirty() const {
    return _dirty || (_writer && (_writer->isBusy() || _writer->lastWriteFailed()));
}

uint64_t Store::getFailedSaveCount() const {
    return _foregroundFailures + (_writer ? _writer->failureCount() : 0);
}

bool Store::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second.number != 0;
}

void Store::setBoolForKey(const std::string& key, bool value) {
    auto it = _values.find(key);
    if (it != _values.end() && it->second.isBool && it->second.number == int(value) && !_dirty)
        return;
    _values[key] = Value{true, value ? 1 : 0};
    changed();
}

int Store::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second.number;
}

void Store::setIntegerForKey(const std::string& key, int value) {
    auto it = _values.find(key);
    if (it != _values.end() && !it->second.isBool && it->second.number == value && !_dirty) return;
    _values[key] = Value{false, value};
    changed();
}

bool Store::hasKey(const std::string& key) const { return _values.count(key) != 0; }

void Store::removeKey(const std::string& key) {
    if (_values.erase(key) == 0 && !_dirty) return;
    changed();
}

std::vector<std::string> Store::keys() const {
    std::vector<std::string> result;
    result.reserve(_values.size());
    for (const auto& [key, value] : _values) result.push_back(key);
    return result;
}

bool Store::flush() {
    if (_dirty || (_writer && _writer->lastWriteFailed())) {
        _dirty = true;
        save();
    }
    if (_writer) return _writer->waitUntilWritten() && !_dirty;
    return !_dirty;
}

void Store::clearInMemory() {
    _values.clear();
    _dirty = false;
}

void Store::setFileKind(const std::string& kind) {
    const bool oneWord = !kind.empty() && kind.find_first_of(" \n") == std::string::npos;
    fileKind() = oneWord ? kind : "store";
}

std::string Store::serialise(const std::map<std::string, Value>& values) {
    std::string text = fileKind() + FORMAT_VERSION;
    for (const auto& [key, value] : values) {
        text += value.isBool ? "b " : "i ";
        appendEscaped(text, key);
        text += ' ';
        text += value.isBool ? (value.number ? "1" : "0") : std::to_string(value.number);
        text += '\n';
    }
    text += SUM_PREFIX;
    text += hex64(fnv1a(text.data(), text.size() - (sizeof SUM_PREFIX - 1)));
    text += '\n';
    return text;
}

bool Store::parse(const std::string& text, std::map<std::string, Value>& out) {
    out.clear();
    const size_t headerSize = headerLength(text);
    constexpr size_t sumLineSize = sizeof SUM_PREFIX - 1 + 16 + 1;
    if (headerSize == 0 || text.size() < headerSize + sumLineSize) return false;
    if (text.back() != '\n') return false;

    const size_t sumStart = text.size() - sumLineSize;
    if (text[sumStart - 1] != '\n' || text.compare(sumStart, sizeof SUM_PREFIX - 1, SUM_PREFIX) != 0)
        return false;
    if (text.compare(sumStart + sizeof SUM_PREFIX - 1, 16, hex64(fnv1a(text.data(), sumStart))) != 0)
        return false;

    std::map<std::string, Value> values;
    size_t lineStart = headerSize;
    while (lineStart < sumStart) {
        const size_t lineEnd = text.find('\n', lineStart);  // found: text[sumStart - 1] is '\n'
        if (!parseRecord(std::string_view(text).substr(lineStart, lineEnd - lineStart), values))
            return false;
        lineStart = lineEnd + 1;
    }
    out = std::move(values);
    return true;
}

}  // namespace engine
