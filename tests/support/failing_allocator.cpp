/*
 * Replaces the global operator new and delete with malloc and free so a test can make one chosen
 * allocation throw std::bad_alloc; refuse_allocation_after arms a countdown, allow_allocations
 * disarms it, and refused records a refusal.
 */
#include "velm/test/failing_allocator.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before the next one fails; negative: never fail.
long allocations_left = -1;
bool refused = false;

void* allocate(std::size_t size) {
    // With n = 2, two calls count down to 0 and the third throws.
    if (allocations_left == 0) {
        refused = true;
        throw std::bad_alloc();
    }
    if (allocations_left > 0) {
        --allocations_left;
    }
    // A zero-size request takes one byte, so it still gets its own pointer.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace velm::test {

void refuse_allocation_after(long n) {
    refused = false;
    allocations_left = n;
}

// refused is kept, so a test can read it after disarming.
void allow_allocations() { allocations_left = -1; }

bool allocation_was_refused() { return refused; }

}  // namespace velm::test

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
