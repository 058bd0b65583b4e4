#pragma once

// A program run as a script runs it: a whole process of its own, timed from
// before it is started until it is reaped, with the most memory it held.

#include <QByteArray>
#include <QStringList>

#include <ctime>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace bench {

struct ProcessRun
{
    double ms = 0;
    double peakMiB = 0;
    int status = -1; // the exit status; -1 when it did not exit by itself
};

// Runs `program` with `args`; its standard output goes to /dev/null when
// `quiet`. Empty when it could not be started.
inline std::optional<ProcessRun> runProcess(const QByteArray &program, const QStringList &args, bool quiet = false)
{
    std::vector<QByteArray> bytes;
    bytes.push_back(program);
    for (const QString &arg : args)
        bytes.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return std::nullopt;
    clock_gettime(CLOCK_MONOTONIC, &end);
    return ProcessRun{double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6,
                      double(usage.ru_maxrss) / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace bench
