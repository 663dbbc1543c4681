#pragma once

namespace engine {

// Intrusive reference count. A new object starts with a count of 1 owned by its creator;
// `create()` factories hand that reference to the autorelease pool, so an object nobody
// retained is destroyed when the pool drains at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();  // destroys the object when the count reaches 0
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    // Objects alive right now (for leak checks in tests and soak runs).
    static long liveObjectCount();
    // Objects made since the process started: a frame that made nothing leaves it unchanged
    // (benchmarks tell such frames apart from those that spawned something).
    static unsigned long long createdObjectCount();

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned _referenceCount = 1;
};

}  // namespace engine
