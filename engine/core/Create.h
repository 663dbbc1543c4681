#pragma once

#include <utility>

namespace engine {

// The tail of every create(): the new object, initialised, is autoreleased and returned; one
// whose initialiser fails is released, and there is none. The object comes straight from
// `new` in the same expression, so nothing else can hold it yet.
template <class T, class Init>
T* created(T* object, Init&& init) {
    if (!std::forward<Init>(init)(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// With the class's own init().
template <class T>
T* created(T* object) {
    return created(object, [](T* o) { return o->init(); });
}

}  // namespace engine
