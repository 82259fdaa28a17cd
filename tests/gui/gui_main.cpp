#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Every test has a time limit (VELMORA_GUI_TEST_LIMIT seconds, 30 unless set).
// A test that runs longer (a loop that never ends, an event loop nobody quits)
// ends the run with its name on stderr, instead of leaving CI waiting. The
// watchdog runs on a thread of its own, so it sees a hang of the GUI thread too.
class TestDeadline : public ::testing::EmptyTestEventListener {
public:
    explicit TestDeadline(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    ~TestDeadline() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void OnTestStart(const ::testing::TestInfo& info) override {
        std::lock_guard lock(mutex_);
        name_ = std::string(info.test_suite_name()) + "." + info.name();
        start_ = std::chrono::steady_clock::now();
        running_ = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard lock(mutex_);
        running_ = false;
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            wake_.wait_for(lock, std::chrono::milliseconds(100));
            if (running_ && std::chrono::steady_clock::now() - start_ > limit_) {
                std::fprintf(stderr, "\n%s ran longer than %lld s: the test run is stopped\n", name_.c_str(),
                             static_cast<long long>(limit_.count()));
                std::fflush(stderr);
                std::fflush(stdout);
                std::_Exit(1);
            }
        }
    }

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string name_;
    std::chrono::steady_clock::time_point start_;
    bool running_ = false;
    bool quit_ = false;
    std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    long limit = 30;
    if (const char* s = std::getenv("VELMORA_GUI_TEST_LIMIT"); s && std::atol(s) > 0) limit = std::atol(s);
    auto* deadline = new TestDeadline(std::chrono::seconds(limit));
    ::testing::UnitTest::GetInstance()->listeners().Append(deadline);
    const int failed = RUN_ALL_TESTS();
    ::testing::UnitTest::GetInstance()->listeners().Release(deadline);
    delete deadline;
    return failed;
}
