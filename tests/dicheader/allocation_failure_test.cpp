// Running out of memory inside a query that answers with a plain value must give an
// answer, not an exception. The test arms a countdown in the program's own allocator;
// file and registry calls allocate from the system heap and are not hit.
#include "layer_fixture.h"

#include "velm/common_file_header/common_accessor.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before the next one fails; negative: never fail.
long allocations_left = -1;
bool allocation_refused = false;

void* allocate(std::size_t size) {
    if (allocations_left == 0) {
        allocation_refused = true;
        throw std::bad_alloc();
    }
    if (allocations_left > 0) {
        --allocations_left;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace velm::common_file_header;
using velm::test::dic_family_header;

class AllocationFailure : public velm::test::header_file {};

enum class outcome { answered_true, answered_false, threw };

// Runs the query with the n-th allocation refused; the allocator is disarmed before the
// answer is looked at.
template <typename Query>
outcome with_allocation_refused(long n, Query query) {
    allocation_refused = false;
    allocations_left = n;
    outcome result = outcome::threw;
    try {
        result = query() ? outcome::answered_true : outcome::answered_false;
    } catch (...) {
    }
    allocations_left = -1;
    return result;
}

// The writability test opens the file's output stream; whichever allocation fails on the
// way, the answer is "not writable" (or "writable" when the test got through anyway), and
// with nothing refused it is "writable".
TEST_F(AllocationFailure, WritabilityQueriesAnswerInsteadOfThrowing) {
    dic_family_header().u8(19, 0x0C).write(path_);
    bool completed = false;
    for (long n = 0; n < 500 && !completed; ++n) {
        auto a = open_header(path_, true, 8, 1);
        ASSERT_NE(a, nullptr);
        const outcome inner = with_allocation_refused(
            n, [&] { return a->get_inner_accessor().is_writable(); });
        EXPECT_NE(inner, outcome::threw) << "allocation " << n;
        completed = !allocation_refused;
        if (completed) {
            EXPECT_EQ(inner, outcome::answered_true);
        }

        auto d = open_header(path_, true, 8, 1);
        ASSERT_NE(d, nullptr);
        const outcome capability = with_allocation_refused(
            n, [&] { return d->capability_15().value_or(true); });
        EXPECT_NE(capability, outcome::threw) << "allocation " << n;
    }
    EXPECT_TRUE(completed);
}

}  // namespace
