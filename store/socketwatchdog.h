#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/types.h>

namespace store {

// Ends a wait on a server that has stopped answering. libpq waits for an
// answer for ever once a statement is sent, and the server's own statement
// timeout cannot help when the server itself is stuck: at the deadline the
// watchdog shuts the connection's socket down, the wait ends with a broken
// connection, and the program goes on without the server.
class SocketWatchdog
{
public:
    SocketWatchdog() = default;
    ~SocketWatchdog();
    SocketWatchdog(const SocketWatchdog &) = delete;
    SocketWatchdog &operator=(const SocketWatchdog &) = delete;

    // Shuts `socket` down at `deadline` unless disarmed before.
    void arm(int socket, std::chrono::steady_clock::time_point deadline);
    // Whether the deadline passed since arm().
    bool disarm();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    int m_socket = -1;
    // The socket's identity when armed: a number the system has given to
    // another file since is never shut down.
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::chrono::steady_clock::time_point m_deadline{};
    bool m_fired = false;
    bool m_stop = false;
};

} // namespace store
