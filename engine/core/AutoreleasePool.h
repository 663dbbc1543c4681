#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds one reference to each autoreleased object until the next drain (end of every frame,
// and after each scripted step in tests).
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added so far. Objects autoreleased during the drain (by destructors)
    // are released in the same drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    // The objects being released; swapped with _objects so that both keep their room from
    // frame to frame and a drain allocates nothing.
    std::vector<Ref*> _releasing;
    bool _draining = false;
};

}  // namespace engine
