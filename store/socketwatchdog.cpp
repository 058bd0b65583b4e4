/*
 * Runs one background thread, started by the first arm, that sleeps until the armed deadline and
 * then shuts the armed socket down. arm, disarm, the thread and the destructor share every field
 * under one mutex, and the condition variable wakes the thread whenever those fields change.
 */
#include "store/socketwatchdog.h"

#include <sys/socket.h>
#include <sys/stat.h>

namespace store {
namespace {

bool identify(int socket, dev_t *device, ino_t *inode)
{
    struct stat info{};
    // Only a socket qualifies. Its device and inode let the thread check later that the descriptor
    // number still names this same socket.
    if (::fstat(socket, &info) != 0 || !S_ISSOCK(info.st_mode))
        return false;
    *device = info.st_dev;
    *inode = info.st_ino;
    return true;
}

} // namespace

SocketWatchdog::~SocketWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SocketWatchdog::arm(int socket, std::chrono::steady_clock::time_point deadline)
{
    {
        const std::lock_guard lock(m_mutex);
        m_fired = false;
        if (socket < 0 || !identify(socket, &m_device, &m_inode)) {
            m_socket = -1;
            return;
        }
        m_socket = socket;
        m_deadline = deadline;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_all();
}

bool SocketWatchdog::disarm()
{
    const std::lock_guard lock(m_mutex);
    m_socket = -1;
    return m_fired;
}

void SocketWatchdog::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_socket < 0) {
            m_wake.wait(lock);
            continue;
        }
        // A wake before the deadline, from a new arm, a disarm or the stop, loops back and reads
        // the fields again.
        if (m_wake.wait_until(lock, m_deadline) != std::cv_status::timeout)
            continue;
        if (m_socket < 0 || std::chrono::steady_clock::now() < m_deadline)
            continue;
        dev_t device = 0;
        ino_t inode = 0;
        if (identify(m_socket, &device, &inode) && device == m_device && inode == m_inode)
            ::shutdown(m_socket, SHUT_RDWR);
        // The deadline counts as passed even when the descriptor no longer names the armed socket
        // and nothing was shut down.
        m_fired = true;
        m_socket = -1;
    }
}

} // namespace store
