/*
 * Replaces global operator new and delete so that the program's allocations are counted and, while
 * a trace is on, their call stacks are kept in fixed arrays. The new forms pass through allocate
 * or allocateAligned, which count, record and then take the memory from the C library; the delete
 * forms give it back with free. A caller reads count() before and after a stretch of code and
 * subtracts. A trace goes startTrace, the code, stopTrace, then printTrace.
 */
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<unsigned long long> allocations{0};

constexpr int kTracedAllocations = 64;
constexpr int kTraceDepth = 14;
// Entry i of the three arrays describes one allocation, and the first `traced` entries are filled.
// These are plain variables, unlike the counter, so a trace is for one thread.
void* traceFrames[kTracedAllocations][kTraceDepth];
int traceDepths[kTracedAllocations];
std::size_t traceSizes[kTracedAllocations];
int traced = 0;
bool tracing = false;
// Set while a stack is taken: an operator new reached from inside backtrace() then returns from
// record at once instead of recursing.
bool inTrace = false;

void record(std::size_t size) {
    if (!tracing || inTrace || traced == kTracedAllocations) return;
    inTrace = true;
    traceDepths[traced] = backtrace(traceFrames[traced], kTraceDepth);
    traceSizes[traced] = size;
    ++traced;
    inTrace = false;
}

void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    record(size);
    // malloc(0) may return null, which would pass for a failure here. The trace has already kept
    // the requested 0.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    record(size);
    const std::size_t a = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + a - 1) / a * a;
    // Size 20 at alignment 16 becomes (20 + 15) / 16 * 16 = 32. Size 0 rounds to 0, so one whole
    // alignment unit is taken instead.
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}

}  // namespace

unsigned long long AllocationCounter::count() { return allocations.load(std::memory_order_relaxed); }

void AllocationCounter::startTrace() {
    // backtrace() loads its unwinder on first use, which allocates: do that outside a trace.
    static bool primed = false;
    if (!primed) {
        void* frames[2];
        backtrace(frames, 2);
        primed = true;
    }
    traced = 0;
    tracing = true;
}

void AllocationCounter::stopTrace() { tracing = false; }

void AllocationCounter::printTrace(std::FILE* out, const char* title) {
    std::fprintf(out, "%s: %d allocation(s)\n", title, traced);
    // backtrace_symbols_fd writes straight to the descriptor, past the stdio buffer. Without the
    // flushes the headings could land after the frames they head.
    std::fflush(out);
    for (int i = 0; i < traced; ++i) {
        std::fprintf(out, "  allocation %d, %zu bytes:\n", i + 1, traceSizes[i]);
        std::fflush(out);
        // Skips the two frames of this file.
        if (traceDepths[i] > 2) backtrace_symbols_fd(traceFrames[i] + 2, traceDepths[i] - 2, fileno(out));
    }
    std::fflush(out);
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // allocate reports failure by throwing, and an exception leaving a noexcept function ends the
    // program, so it becomes null here.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
