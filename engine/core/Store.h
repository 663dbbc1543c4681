#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class StoreWriter;

// Booleans and integers by key (any text), kept in one file in a directory the platform sets.
// Every change is saved at once (a batch saves once at its end): written to a temporary file,
// flushed and renamed over the old one, so a crash at any instant leaves either the old or the
// new contents. The generation before the newest is kept beside it ("store.txt.previous"): a
// file that fails its checksum is put aside as "store.txt.damaged" and the previous generation
// is read instead, so one bad byte costs at most the last save; a damaged previous generation
// is put aside as "store.txt.previous.damaged" (never deleted by a later save). A missing file
// reads as empty.
// A failed save keeps the values in memory and is retried at the next change.
class Store {
public:
    static Store* getInstance();
    ~Store();

    // How the last open() found the file.
    enum class OpenState {
        Fresh,              // no file (or memory only)
        Read,               // the file was whole
        RecoveredPrevious,  // the file was damaged; the previous generation was read
        Damaged,            // a generation was damaged and no good one was left: empty
    };
    OpenState getOpenState() const { return _openState; }
    // A sentence for the desktop program and the driver to print when the state is one of the
    // damaged ones; empty otherwise.
    std::string describeOpenProblem() const;
    static constexpr const char* FILE_NAME = "store.txt";
    static constexpr const char* PREVIOUS_SUFFIX = ".previous";
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    // Saves on a writer thread instead of the caller's: changes hand a snapshot over and return
    // at once; flush() waits for the writes. Off by default (tests and tools read the file right
    // after a change); the programs turn it on.
    void setBackgroundWriting(bool on);
    bool isBackgroundWriting() const { return _background; }

    // Changes between begin and end are saved as one write at the end (nests; the outermost end
    // saves). A crash then leaves the old state or the new one, never a mix.
    void beginBatch();
    void endBatch();
    class Batch {
    public:
        Batch() { Store::getInstance()->beginBatch(); }
        ~Batch() { Store::getInstance()->endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
    // The word the file begins with, the program's own (one word; "store" until given). A file
    // that begins with any other word reads all the same.
    static void setFileKind(const std::string& kind);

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

    // Writes now (and waits for the writer thread); false when the save failed (the values
    // stay in memory).
    bool flush();
    // Changes not known to be on disk: unsaved, being written, or their save failed.
    bool isDirty() const;
    // Counts failed saves since the process started.
    uint64_t getFailedSaveCount() const;
    // The last save failed (the values wait in memory for the next change).
    bool isSaveFailing() const;
    // What went wrong in the last save when it failed (the file and the reason); empty otherwise.
    std::string getLastSaveError() const;
    // Counts runs of failed saves: a player is told once per run, not at every failed change.
    uint64_t getSaveFailureStreaks() const;
    // Called when a run of failed saves starts, with what went wrong (on the thread that saved:
    // the writer's, when saving in the background). The programs print it; the engine does not.
    void setOnSaveFailureStarted(std::function<void(const std::string&)> listener);
    void clearInMemory();

    // The file format, exposed for tests and the fuzzer: returns false for damaged text.
    struct Value { bool isBool; int number; };
    const std::map<std::string, Value>& getValues() const { return _values; }
    static bool parse(const std::string& text, std::map<std::string, Value>& out);
    static std::string serialise(const std::map<std::string, Value>& values);

private:
    void changed();
    void save();

    std::map<std::string, Value> _values;
    std::string _path;
    bool _dirty = false;
    bool _background = false;
    int _batchDepth = 0;
    uint64_t _foregroundFailures = 0;
    uint64_t _foregroundStreaks = 0;
    bool _foregroundFailing = false;
    std::string _foregroundError;
    std::function<void(const std::string&)> _onFailureStarted;
    OpenState _openState = OpenState::Fresh;
    std::string _damagedKeptAs;          // where a damaged newest generation went
    std::string _previousDamagedKeptAs;  // where a damaged previous generation went
    std::unique_ptr<StoreWriter> _writer;
};

}  // namespace engine
