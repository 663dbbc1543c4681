/*
 * Holds one reference for each non-null pointer stored; copies add a reference, moves transfer it,
 * and every release goes through reset().
 */
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Owning smart pointer over an intrusively counted object: retains on acquire, releases on drop.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds its own reference: a new object's count goes from 1 to 2, so the creator's reference
    // still needs a release or autorelease.
    RefPtr(T* p) : _ptr(p) { if (_ptr) _ptr->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o._ptr) {}
    RefPtr(RefPtr&& o) noexcept : _ptr(std::exchange(o._ptr, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    // The temporary retains the new object before the old one is released, so self-assignment
    // cannot destroy it.
    RefPtr& operator=(const RefPtr& o) { RefPtr(o).swap(*this); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept { RefPtr(std::move(o)).swap(*this); return *this; }
    RefPtr& operator=(T* p) { RefPtr(p).swap(*this); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(); return *this; }

    // Emptied before the release, so a destructor that reaches back here finds null.
    void reset() { if (T* p = std::exchange(_ptr, nullptr)) p->release(); }
    void swap(RefPtr& o) noexcept { std::swap(_ptr, o._ptr); }

    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    operator T*() const { return _ptr; }

private:
    T* _ptr = nullptr;
};

}  // namespace engine
