/*
 * Reads and writes whole data files through POSIX calls, and splits their bytes into lines and
 * comma-separated items. A read returns Missing, Unreadable, or Ok with every byte. A write goes
 * to a work file, which is flushed to disk, renamed over the target, and followed by a flush of
 * the folder. The line and item helpers work on raw bytes and decode no text encoding.
 */
#include "store/textfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {
namespace {

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool writeAll(int fd, const char *data, qsizetype size, int &err)
{
    // A write may accept fewer bytes than asked, so the loop moves on by the amount taken. An
    // interrupted call is retried, and a write of zero bytes is reported as a full disk.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The rename is only durable once the folder itself is flushed.
void syncFolder(const QString &filePath)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(filePath).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileContent readWholeFile(const QString &path)
{
    FileContent result;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file, or a missing folder on its path, counts as Missing. Any other open
        // failure, such as a denied permission, is Unreadable.
        if (errno == ENOENT || errno == ENOTDIR) {
            result.status = ReadStatus::Missing;
        } else {
            result.status = ReadStatus::Unreadable;
            result.error = systemError(errno);
        }
        return result;
    }
    // One allocation of the final size: growing a large buffer step by step
    // costs more than the read itself.
    struct stat info{};
    // The size is only a hint for the buffer. The loop reads until end of file, so a file that
    // grows, or one whose size reads as zero, is still read whole.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        result.bytes.reserve(static_cast<qsizetype>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.status = ReadStatus::Unreadable;
            result.error = systemError(errno);
            // A read error drops the bytes already read, so a caller never gets part of a file.
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        result.bytes.append(buffer, n);
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

WriteOutcome replaceFileContent(const QString &target, const QString &workPath, QByteArrayView content)
{
    const QByteArray workName = QFile::encodeName(workPath);
    const QByteArray targetName = QFile::encodeName(target);
    const auto fail = [&](int err) {
        ::unlink(workName.constData());
        return WriteOutcome{false, systemError(err)};
    };

    // O_TRUNC empties any work file left behind by an earlier failed attempt.
    const int fd = ::open(workName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(errno);
    int err = 0;
    if (!writeAll(fd, content.data(), content.size(), err)) {
        ::close(fd);
        return fail(err);
    }
    // The data must reach the disk before the rename. Otherwise a crash just after the rename
    // could leave an empty or partly written target.
    if (::fsync(fd) != 0) {
        err = errno;
        ::close(fd);
        return fail(err);
    }
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(workName.constData(), targetName.constData()) != 0)
        return fail(errno);
    // A failure to flush the folder is not reported, because the rename has already happened.
    syncFolder(target);
    return {};
}

QList<QByteArray> splitLines(QByteArrayView content)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = content.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = content[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(content.sliced(start, i - start).toByteArray());
        // A CR directly followed by an LF ends one line, not two: "a\r\nb" gives "a" and "b",
        // while "a\n\nb" gives "a", "" and "b".
        if (c == '\r' && i + 1 < size && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(content.sliced(start).toByteArray());
    return lines;
}

QByteArray withCrLfLines(QByteArrayView content)
{
    QByteArray copy;
    // Reserves an extra sixteenth of the size for line ends that grow from one byte to the two of
    // CR LF.
    copy.reserve(content.size() + content.size() / 16);
    for (const QByteArray &line : splitLines(content)) {
        copy += line;
        copy += kLineEnd;
    }
    return copy;
}

QByteArrayView skipLeadingBlanks(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.sliced(i);
}

QList<QByteArray> readItems(QByteArrayView content)
{
    QList<QByteArray> items;
    for (const QByteArray &line : splitLines(content)) {
        qsizetype start = 0;
        for (;;) {
            const qsizetype comma = line.indexOf(',', start);
            const qsizetype end = comma < 0 ? line.size() : comma;
            // Every comma starts a new item, and an empty line still gives one empty item: "a, b"
            // gives "a" and "b".
            items.append(skipLeadingBlanks(QByteArrayView(line).sliced(start, end - start)).toByteArray());
            if (comma < 0)
                break;
            start = comma + 1;
        }
    }
    return items;
}

} // namespace store
