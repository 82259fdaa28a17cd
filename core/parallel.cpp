#include "core/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::parallel {

namespace {

int hardware() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

std::atomic<int> wanted{0};  // 0: the processor's cores
thread_local bool inJob = false;

class Pool {
public:
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    // Runs the job on the calling thread and helpers workers (helpers + 1
    // threads in all; forEach asks for threads() - 1 helpers), starting the
    // workers not yet there; false when another caller's job is running.
    bool run(int count, int helpers, const std::function<void(int)>& body) {
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock()) return false;
        while (static_cast<int>(workers_.size()) < helpers)
            workers_.emplace_back(
                [this, index = static_cast<int>(workers_.size()), seen = generation_] { work(index, seen); });
        {
            std::lock_guard<std::mutex> lock(m_);
            body_ = &body;
            count_ = count;
            next_.store(0);
            helpers_ = helpers;
            pending_ = helpers;
            error_ = nullptr;
            ++generation_;
        }
        wake_.notify_all();
        take();
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return pending_ == 0; });
        body_ = nullptr;
        if (error_) std::rethrow_exception(error_);
        return true;
    }

private:
    // Takes items until none is left.
    void take() {
        inJob = true;
        try {
            for (int i; (i = next_.fetch_add(1)) < count_;) (*body_)(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_);
            if (!error_) error_ = std::current_exception();
            next_.store(count_);  // the others stop after their current item
        }
        inJob = false;
    }

    // A worker; seen is the last job it has been told of.
    void work(int index, unsigned seen) {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            if (index >= helpers_) continue;  // not needed for this job
            lock.unlock();
            take();
            lock.lock();
            if (--pending_ == 0) done_.notify_one();
        }
    }

    std::mutex busy_;  // held by the caller whose job runs
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* body_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int helpers_ = 0;   // workers taking part in the current job
    int pending_ = 0;   // of those, the ones not finished yet
    unsigned generation_ = 0;
    bool stop_ = false;
    std::exception_ptr error_;
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

int threads() {
    const int n = wanted.load(std::memory_order_relaxed);
    return n > 0 ? n : hardware();
}

void setThreads(int n) { wanted.store(std::max(0, n), std::memory_order_relaxed); }

void forEach(int count, bool threaded, const std::function<void(int)>& body) {
    const int helpers = std::min(threads(), count) - 1;
    if (threaded && helpers > 0 && !inJob && pool().run(count, helpers, body)) return;
    for (int i = 0; i < count; ++i) body(i);
}

}  // namespace velmora::parallel
