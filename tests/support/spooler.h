#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace testsupport {

// Whether the private test spooler of tests/spooler/spooler.sh is running,
// as scripts/test.sh starts it. A test that prints through it checks this
// in initTestCase; the test list then marks it "spooler".
inline bool spoolerRunning()
{
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER") && !qEnvironmentVariableIsEmpty("SAKURABE_TEST_SPOOL_OUT");
}

inline constexpr char kNoSpooler[] = "no test spooler: run through scripts/test.sh";

// The jobs of `queue` the test spooler's backend has kept so far as
// <queue>-<job>.<ext>, in the order of their job numbers.
inline QStringList spooledJobs(const QString &queue, const QString &ext)
{
    const QDir out(qEnvironmentVariable("SAKURABE_TEST_SPOOL_OUT"));
    const QRegularExpression name(QStringLiteral("^%1-(\\d+)\\.%2$").arg(QRegularExpression::escape(queue), ext));
    QList<std::pair<int, QString>> jobs;
    for (const QString &file : out.entryList(QDir::Files)) {
        const auto match = name.match(file);
        if (match.hasMatch())
            jobs.append({match.captured(1).toInt(), out.filePath(file)});
    }
    std::sort(jobs.begin(), jobs.end());
    QStringList paths;
    for (const auto &job : jobs)
        paths.append(job.second);
    return paths;
}

// The jobs that arrived after `before`, once there are `count` of them, or
// what there is after `waitMs`.
inline QStringList waitForNewJobs(const QString &queue, const QString &ext, const QStringList &before, int count,
                                  int waitMs = 60000)
{
    QDeadlineTimer deadline(waitMs);
    QStringList fresh;
    for (;;) {
        fresh.clear();
        for (const QString &path : spooledJobs(queue, ext))
            if (!before.contains(path))
                fresh.append(path);
        if (fresh.size() >= count || deadline.hasExpired())
            return fresh;
        QThread::msleep(5);
    }
}

} // namespace testsupport
