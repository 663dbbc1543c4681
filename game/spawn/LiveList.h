#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

// The live list of a pool: the objects it made and has not freed yet, in creation order, each
// retained. Freeing takes an object off the list and off the stage; the pool objects are never
// recycled.
template <typename T>
class LiveList {
public:
    void add(T* object, engine::Node* parent) {
        items.emplace_back(object);
        if (parent) parent->addChild(object);
    }

    void free(T* object) {
        if (!object) return;
        engine::RefPtr<T> keep(object);  // alive until it has left the stage
        auto it = std::find_if(items.begin(), items.end(), [object](const engine::RefPtr<T>& p) { return p.get() == object; });
        if (it != items.end()) items.erase(it);
        object->removeFromParent();
    }

    // Forgets every object and leaves them where they are on the stage.
    void clear() { items.clear(); }

    // Frees every object, from the last to the first.
    void freeEach() {
        while (!items.empty()) {
            engine::RefPtr<T> last = items.back();
            items.pop_back();
            last->removeFromParent();
        }
    }

    std::vector<engine::RefPtr<T>> copy() const { return items; }
    // Reuses the capacity of `out`, so a walk every frame does not allocate.
    void copyTo(std::vector<engine::RefPtr<T>>& out) const { out.assign(items.begin(), items.end()); }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }

private:
    std::vector<engine::RefPtr<T>> items;
};
