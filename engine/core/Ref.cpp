#include "engine/core/Ref.h"

#include <atomic>

#include "engine/core/AutoreleasePool.h"

namespace engine {

namespace {
// Atomic because objects may be made on a loader thread before being handed to the frame loop.
std::atomic<long> liveObjects{0};
std::atomic<unsigned long long> createdObjects{0};
}  // namespace

Ref::Ref() {
    liveObjects.fetch_add(1, std::memory_order_relaxed);
    createdObjects.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() { liveObjects.fetch_sub(1, std::memory_order_relaxed); }

void Ref::retain() { ++_referenceCount; }

void Ref::release() {
    // A release past zero is a caller's bug; ignoring it beats a double delete.
    if (_referenceCount == 0) return;
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

long Ref::liveObjectCount() { return liveObjects.load(std::memory_order_relaxed); }

unsigned long long Ref::createdObjectCount() { return createdObjects.load(std::memory_order_relaxed); }

}  // namespace engine
