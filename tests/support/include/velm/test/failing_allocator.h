// A countdown in the program's own allocator, for tests of what running out of memory
// does: after a given number of allocations succeed, the next one throws std::bad_alloc.
// Linking this library replaces the program's operator new; file and registry calls
// allocate from the system heap and are not hit.
#pragma once

namespace velm::test {

// After `n` more allocations succeed, the next one fails; a negative `n` never fails.
void refuse_allocation_after(long n);
// Every allocation succeeds again.
void allow_allocations();
// Whether an allocation was refused since the last refuse_allocation_after.
bool allocation_was_refused();

// Runs `action` with the countdown armed, and disarms it on every way out.
template <typename Action>
auto with_allocations_limited(long n, Action action) {
    struct disarm {
        ~disarm() { allow_allocations(); }
    } guard;
    refuse_allocation_after(n);
    return action();
}

}  // namespace velm::test
