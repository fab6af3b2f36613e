// Running out of memory inside a query that answers with a plain value must give an
// answer, not an exception.
#include "layer_fixture.h"

#include "velm/common_file_header/common_accessor.h"
#include "velm/test/failing_allocator.h"

namespace {

using namespace velm::common_file_header;
using velm::test::dic_family_header;

class AllocationFailure : public velm::test::header_file {};

enum class outcome { answered_true, answered_false, threw };

// Runs the query with the n-th allocation refused; the allocator is disarmed before the
// answer is looked at.
template <typename Query>
outcome with_allocation_refused(long n, Query query) {
    return velm::test::with_allocations_limited(n, [&] {
        try {
            return query() ? outcome::answered_true : outcome::answered_false;
        } catch (...) {
            return outcome::threw;
        }
    });
}

// The writability test opens the file's output stream; whichever allocation fails on the
// way, the answer is "not writable" (or "writable" when the test got through anyway), and
// with nothing refused it is "writable".
TEST_F(AllocationFailure, WritabilityQueriesAnswerInsteadOfThrowing) {
    dic_family_header().u8(19, 0x0C).write(path_);
    bool completed = false;
    long n = 0;
    for (; n < 500 && !completed; ++n) {
        auto a = open_header(path_, true, 8, 1);
        ASSERT_NE(a, nullptr);
        const outcome inner = with_allocation_refused(
            n, [&] { return a->get_inner_accessor().is_writable(); });
        EXPECT_NE(inner, outcome::threw) << "allocation " << n;
        completed = !velm::test::allocation_was_refused();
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
    EXPECT_GT(n, 1) << "the queries never met a refused allocation";
}

}  // namespace
