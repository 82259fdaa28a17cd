#pragma once
// Progress of a long command and the user's way to stop it.
//
// Long loops call progress::poll() once per outer iteration. The call costs a
// decrement while no command is being watched or the countdown runs; only
// about once a millisecond does it read the clock, and about every 20 ms it
// hands the elapsed time and the share done to the desk's sink, which may
// repaint the window, show a progress dialog and stop the command by throwing
// CommandCancelled. The state is per thread: polls on worker threads do
// nothing, and inside an OpenMP parallel region no poll reports (an exception
// must not leave such a region). Poll in the serial outer loops, on the thread
// that runs the command.

#include <chrono>
#include <exception>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace velmora {

// The user stopped the command. The dispatch boundary puts back every text,
// store capacity and flag as it was before the command and shows no message.
class CommandCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "command cancelled"; }
};

// What the desk does while a command runs long.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // seconds since the command began; fraction done from 0 to 1, or -1 when
    // the amount of work is not known. May throw CommandCancelled.
    virtual void progress(double seconds, double fraction) = 0;
};

namespace progress {

using Clock = std::chrono::steady_clock;

struct State {
    ProgressSink* sink = nullptr;
    long countdown = 1;  // polls left before the clock is read
    long stride = 1;     // polls between clock reads, adapted to the loop's pace
    double fraction = -1;
    // The phase the command is in ("eliminate", "check", "recompute",
    // "format"), for whoever watches; nullptr when not named.
    const char* stage = nullptr;
    Clock::time_point start, lastRead, lastReport;
};

extern thread_local State tl;

void slowPoll();

inline bool inParallelRegion() {
#ifdef _OPENMP
    return omp_in_parallel() != 0;
#else
    return false;
#endif
}

// One step of a loop of unknown length.
inline void poll() {
    if (tl.sink && --tl.countdown <= 0 && !inParallelRegion()) slowPoll();
}

// One step of a loop that has done `done` of `total` units.
inline void poll(long long done, long long total) {
    if (tl.sink && --tl.countdown <= 0 && !inParallelRegion()) {
        tl.fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : -1;
        slowPoll();
    }
}

// Names the phase the running command enters (a string literal).
inline void setStage(const char* name) { tl.stage = name; }

// Watches one command on this thread: polls report to sink (nullptr: to
// nothing) until the scope ends, then the previous state is back.
class Scope {
public:
    explicit Scope(ProgressSink* sink);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    State saved_;
};

}  // namespace progress
}  // namespace velmora
