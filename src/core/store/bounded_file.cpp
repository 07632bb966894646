/*
 * Owns descriptors and reads files under a size limit judged on the open descriptor.
 * readFileBounded opens a path for readBounded, which checks type and size by fstat and then reads
 * without ever growing past the limit; openBeneath and openFolder serve lookups inside one folder.
 */
#include "store/bounded_file.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "store/store_log.h"

namespace holdara {

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int FileHandle::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

FileHandle openBeneath(int root, const QString& relative, int flags) {
    open_how how{};
    how.flags = quint64(flags | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const QByteArray path = QFile::encodeName(relative);
    long fd;
    do {
        fd = ::syscall(SYS_openat2, root, path.constData(), &how, sizeof how);
    } while (fd < 0 && errno == EAGAIN);
    return FileHandle(int(fd));
}

FileHandle openFolder(const QString& path) {
    return FileHandle(::open(QFile::encodeName(path).constData(),
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::optional<QByteArray> readBounded(int fd, qint64 maxBytes) {
    struct stat info {};
    if (fd < 0) return std::nullopt;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes) {
        qCDebug(lcStore) << "A file that is not a plain file of at most" << maxBytes
                         << "bytes reads as absent";
        return std::nullopt;
    }
    QByteArray bytes;
    // Reserving readSpareBytes beyond the size leaves that room after the final truncate, unless
    // the file grew meanwhile.
    bytes.reserve(qsizetype(info.st_size) + qsizetype(readSpareBytes));
    bytes.resize(qsizetype(info.st_size));
    qsizetype filled = 0;
    // The file may grow while it is read: never past the bound.
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= maxBytes) break;
            // A full buffer grows by at most 64 KiB, capped at maxBytes: with a limit of 100 and a
            // file that grew from 90 bytes, it grows to 100, and at 100 the loop stops.
            bytes.resize(std::min<qsizetype>(qsizetype(maxBytes), filled + 65536));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            qCDebug(lcStore) << "A file that cannot be read reads as absent:"
                             << std::strerror(error);
            return std::nullopt;
        }
        if (got == 0) break;
        filled += got;
    }
    char extra = 0;
    // Once the limit is filled, one more byte read shows the file is longer than allowed.
    if (filled >= maxBytes && ::read(fd, &extra, 1) > 0) {
        qCDebug(lcStore) << "A file that grew past" << maxBytes
                         << "bytes while read reads as absent";
        return std::nullopt;
    }
    bytes.truncate(filled);
    return bytes;
}

std::optional<QByteArray> readFileBounded(const QString& path, qint64 maxBytes) {
    const FileHandle file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // A missing file is expected and not logged; any failed open still reaches readBounded, which
    // turns the -1 into nothing.
    if (!file.isValid() && errno != ENOENT) {
        const int error = errno;
        qCDebug(lcStore) << "A file that cannot be opened reads as absent:" << path
                         << std::strerror(error);
    }
    return readBounded(file.get(), maxBytes);
}

}  // namespace holdara
