/*
 * Holds the per-thread poll state and does the clock work that inline polls defer. slowPoll adapts
 * the number of polls between clock reads and reports to the sink at most every 20 ms. Scope
 * installs a fresh state for one command and puts the previous one back.
 */
#include "core/progress.h"

namespace velmora::progress {

thread_local State tl;

namespace {
constexpr auto kReadEvery = std::chrono::microseconds(1000);  // aim between clock reads
constexpr auto kReportEvery = std::chrono::milliseconds(20);
constexpr long kMaxStride = 1L << 20;
}  // namespace

void slowPoll() {
    const Clock::time_point now = Clock::now();
    // Read the clock about once a millisecond whatever the loop's pace.
    const auto gap = now - tl.lastRead;
    // Polls 0.2 ms apart with stride 1 go to stride 2, then 4, until clock reads are at least 0.5
    // ms apart.
    if (gap < kReadEvery / 2 && tl.stride < kMaxStride)
        tl.stride *= 2;
    else if (gap > kReadEvery * 4 && tl.stride > 1)
        tl.stride /= 2;
    tl.countdown = tl.stride;
    tl.lastRead = now;
    if (now - tl.lastReport < kReportEvery) return;
    tl.lastReport = now;
    tl.sink->progress(std::chrono::duration<double>(now - tl.start).count(), tl.fraction);
}

Scope::Scope(ProgressSink* sink) : saved_(tl) {
    tl = State{};
    tl.sink = sink;
    tl.start = tl.lastRead = tl.lastReport = Clock::now();
}

Scope::~Scope() { tl = saved_; }

}  // namespace velmora::progress
