/*
 * Mounts a size-limited tmpfs for the object's life and lets a test bring its free space down to
 * an exact amount. The constructor mounts it or stores the reason in error_. leaveFree rewrites a
 * filler file until freeBytes, read through statvfs, equals the request. The destructor detaches
 * only a mount it made.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace holdara::test {

namespace {

constexpr const char* fillerName = "/.disk-filler";

}  // namespace

SmallDisk::SmallDisk(const QString& mountPoint, qint64 bytes) : mountPoint_(mountPoint) {
    QDir().mkpath(mountPoint);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs",
                MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData()) != 0) {
        error_ = QStringLiteral(
                     "mounting a tmpfs on %1 failed (%2); the full-disk tests need "
                     "root or CAP_SYS_ADMIN")
                     .arg(mountPoint, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH unmounts lazily, so the mount goes away even while a file on it is still open.
    if (mounted_) ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
}

qint64 SmallDisk::freeBytes() const {
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(mountPoint_).constData(), &disk) != 0) return -1;
    // Counts only the bytes an unprivileged writer may still use: 16 available blocks of 4096
    // bytes give 65536.
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

bool SmallDisk::leaveFree(qint64 bytes) {
    if (!mounted_) return false;
    const QByteArray filler = QFile::encodeName(mountPoint_ + QLatin1String(fillerName));
    ::unlink(filler.constData());
    const qint64 fill = freeBytes() - bytes;
    if (fill < 0) return false;
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray chunk(4096, 'f');
    qint64 left = fill;
    bool ok = true;
    while (left > 0 && ok) {
        // A short write lowers left only by what was written, and a result of 0 or -1 ends the
        // loop.
        const ssize_t n = ::write(fd, chunk.constData(), size_t(qMin<qint64>(left, chunk.size())));
        ok = n > 0;
        if (ok) left -= n;
    }
    ok = ::close(fd) == 0 && ok;
    return ok && freeBytes() == bytes;
}

}  // namespace holdara::test
