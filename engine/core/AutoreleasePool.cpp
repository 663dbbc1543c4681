#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/core/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    // Never destroyed: objects released during static destruction may still autorelease.
    static AutoreleasePool* const instance = new AutoreleasePool();
    return instance;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) _objects.push_back(object);
}

void AutoreleasePool::drain() {
    // Destructors may autorelease more objects; they join the next round of the same drain.
    if (_draining) {
        // Called again from a destructor: the outer drain is walking _releasing.
        std::vector<Ref*> batch;
        while (!_objects.empty()) {
            batch.clear();
            batch.swap(_objects);
            for (Ref* object : batch) object->release();
        }
        return;
    }
    _draining = true;
    while (!_objects.empty()) {
        _releasing.swap(_objects);
        for (Ref* object : _releasing) object->release();
        _releasing.clear();
    }
    _draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
