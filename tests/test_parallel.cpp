// The kernels' thread pool: which items run, how often and where.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/parallel.h"

using namespace velmora;

namespace {

struct ThreadsRestored {
    ~ThreadsRestored() { parallel::setThreads(0); }
};

}  // namespace

// Every item of a job runs exactly once. The items are tiny and many, and the
// threads start on them together (the first item of each waits, a few seconds
// at most, until every thread holds one), so they meet at the pool's item
// counter all the time: taking an item in two steps (reading the counter, then
// writing it back one higher) lets two threads take the same item. More threads
// than cores make that show even on a busy machine, where two threads seldom
// run at the same moment: a thread stopped between the two steps writes back
// an old count, and the items since are taken again.
TEST(Parallel, EveryItemRunsExactlyOnceOnEveryThreadCount) {
    ThreadsRestored restore;
    constexpr int kItems = 200000;
    std::vector<std::atomic<int>> runs(kItems);
    for (int threads : {2, 8, 32}) {
        SCOPED_TRACE(threads);
        parallel::setThreads(threads);
        int together = 0;  // jobs whose threads all started together
        for (int job = 0; job < 20; ++job) {
            for (auto& r : runs) r.store(0, std::memory_order_relaxed);
            std::atomic<int> arrived{0};
            std::atomic<bool> timedOut{false};
            parallel::forEach(kItems, true, [&](int i) {
                runs[static_cast<std::size_t>(i)].fetch_add(1, std::memory_order_relaxed);
                if (i >= threads) return;
                // A thread holds one item at a time: items 0 to threads - 1 are
                // the first items of all the threads.
                arrived.fetch_add(1);
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (arrived.load() < threads) {
                    if (std::chrono::steady_clock::now() >= until) {
                        timedOut.store(true);
                        return;
                    }
                    std::this_thread::yield();
                }
            });
            int wrong = 0, first = -1;
            for (int i = 0; i < kItems; ++i)
                if (runs[static_cast<std::size_t>(i)].load(std::memory_order_relaxed) != 1) {
                    if (first < 0) first = i;
                    ++wrong;
                }
            ASSERT_EQ(wrong, 0) << "job " << job << ": item " << first << " ran "
                                << runs[static_cast<std::size_t>(first)].load() << " times";
            if (!timedOut.load()) ++together;
        }
        // The jobs really ran on all the threads (else nothing above was tested).
        EXPECT_GT(together, 0);
    }
}

// Off the pool, and from inside a job, the items run on the calling thread in order.
TEST(Parallel, UnthreadedAndNestedJobsRunInOrder) {
    ThreadsRestored restore;
    parallel::setThreads(4);
    std::vector<int> order;
    parallel::forEach(5, false, [&](int i) { order.push_back(i); });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));

    std::vector<std::vector<int>> inner(8);
    parallel::forEach(8, true, [&](int i) {
        parallel::forEach(4, true, [&](int j) { inner[static_cast<std::size_t>(i)].push_back(j); });
    });
    for (const auto& v : inner) EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3}));
}

// An exception thrown by an item comes back to the caller once every thread has
// stopped, and the pool runs the next job whole.
TEST(Parallel, ExceptionReachesTheCallerAndThePoolGoesOn) {
    ThreadsRestored restore;
    parallel::setThreads(4);
    EXPECT_THROW(parallel::forEach(1000, true,
                                   [](int i) {
                                       if (i == 500) throw std::runtime_error("item 500");
                                   }),
                 std::runtime_error);
    std::atomic<int> ran{0};
    parallel::forEach(1000, true, [&](int) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 1000);
}
