#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace tessera {

// Ctrl+C (SIGINT) while it lives: the first one calls the action on a
// thread of its own (a signal handler may do next to nothing) and is
// remembered; a second one ends the program at once, as without the watch.
// One watch at a time.
class InterruptWatch
{
public:
    explicit InterruptWatch(std::function<void()> action);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

    bool Interrupted() const { return m_interrupted.load(); }

    // The exit code of a program ended by SIGINT, as shells report it.
    static constexpr int ExitCode = 130;

private:
    void Watch();

    std::function<void()> m_action;
    std::atomic<bool> m_interrupted { false };
    int m_pipe[2] = { -1, -1 };
    std::thread m_thread;
};

} // namespace tessera
