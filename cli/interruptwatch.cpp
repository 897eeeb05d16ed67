/*
 * Turns SIGINT into a call on an ordinary thread: the handler only writes one byte into a pipe,
 * and Watch, running on its own thread, reads it and runs the action. The handler reaches the pipe
 * through a file-wide descriptor, so only one watch can be live at a time. Teardown restores the
 * default handler, wakes Watch with a quit byte, joins it, and only then closes the pipe.
 */
#include "interruptwatch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tessera {

namespace {

// Write end for the handler, which receives no object; it is -1 whenever no watch is set up.
int WritePipe = -1;

void OnInterrupt(int)
{
    // Only what is safe in a handler: one byte to the watching thread. The
    // handler resets itself (SA_RESETHAND), so a second Ctrl+C ends the program.
    const int saved = errno;
    const char byte = 'i';
    [[maybe_unused]] const auto written = write(WritePipe, &byte, 1);
    errno = saved;
}

} // namespace

InterruptWatch::InterruptWatch(std::function<void()> action)
    : m_action(std::move(action))
{
    // If pipe2 fails, no thread or handler is set up and m_pipe stays {-1, -1}, which the
    // destructor tests.
    if (pipe2(m_pipe, O_CLOEXEC) != 0)
        return;
    WritePipe = m_pipe[1];
    m_thread = std::thread([this] { Watch(); });
    struct sigaction handler = {};
    handler.sa_handler = OnInterrupt;
    handler.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&handler.sa_mask);
    sigaction(SIGINT, &handler, nullptr);
}

InterruptWatch::~InterruptWatch()
{
    if (m_pipe[1] < 0)
        return;
    // The default handler goes back before the quit byte, so no handler write can target a pipe
    // that is about to be closed.
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGINT, &standard, nullptr);
    const char quit = 'q';
    [[maybe_unused]] const auto written = write(m_pipe[1], &quit, 1);
    m_thread.join();
    WritePipe = -1;
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void InterruptWatch::Watch()
{
    for (;;) {
        char byte = 0;
        const auto got = read(m_pipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // A failed read, end of file or 'q' ends the thread; any other byte counts as an
        // interrupt.
        if (got != 1 || byte == 'q')
            return;
        // exchange lets the action run only for the first interrupt byte; any later byte just
        // leaves the flag set.
        if (!m_interrupted.exchange(true))
            m_action();
    }
}

} // namespace tessera
