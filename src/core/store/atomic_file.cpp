#include "store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "store/bounded_file.h"
#include "store/store_log.h"

namespace holdara {

namespace {

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

Error writeError(const QFileInfo& target, const QString& reason) {
    return Error(QCoreApplication::translate("AtomicFile", "Could not write %1: %2")
                     .arg(target.fileName(), reason));
}

}  // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    // QTemporaryFile creates the file with mode 0600.
    if (!temp.open()) throw writeError(target, temp.errorString());
    // Straight to the descriptor, so that no buffered byte waits for a close
    // that would not report its failure; the temporary file is removed on
    // every failure below, the old file stays.
    if (!writeAllTo(temp.handle(), bytes)) throw writeError(target, errnoText(errno));
    if (::fsync(temp.handle()) != 0) throw writeError(target, errnoText(errno));
    temp.close();
    if (temp.error() != QFileDevice::NoError) throw writeError(target, temp.errorString());
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const QString reason = errnoText(errno);
        throw Error(QCoreApplication::translate("AtomicFile", "Could not replace %1: %2")
                        .arg(target.fileName(), reason));
    }
    temp.setAutoRemove(false);
}

bool writeAllTo(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

void replaceLinkWithFile(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode)) return;
    try {
        writeFileAtomically(path, {});
    } catch (const Error& e) {
        // The writer that follows reports that it could not write.
        qCDebug(lcStore).noquote()
            << "Replacing what stands at" << path << "with a plain file failed:" << e.logText();
    }
}

namespace {

// Sets `mode` on what `fd` holds when it is of `type` and ours.
void restrictOpened(const FileHandle& file, mode_t type, mode_t mode) {
    struct stat info {};
    if (!file.isValid() || ::fstat(file.get(), &info) != 0) return;
    if ((info.st_mode & S_IFMT) != type || info.st_uid != ::geteuid()) return;
    // Narrowing is a precaution: the file is used all the same.
    if ((info.st_mode & 07777) != mode && ::fchmod(file.get(), mode) != 0) {
        const int error = errno;
        qCDebug(lcStore) << "Narrowing a file's permissions failed:" << std::strerror(error);
    }
}

}  // namespace

void restrictToOwner(const QString& path) {
    restrictOpened(FileHandle(::open(QFile::encodeName(path).constData(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)),
                   S_IFREG, 0600);
}

void tightenPrivateDirectory(const QString& path) {
    const FileHandle folder = openFolder(path);
    struct stat info {};
    // A sticky folder (/tmp and its like) is shared by design, never the user's own.
    if (folder.isValid() && ::fstat(folder.get(), &info) == 0 && (info.st_mode & 077) != 0 &&
        (info.st_mode & S_ISVTX) == 0) {
        restrictOpened(folder, S_IFDIR, info.st_mode & 0700);
    }
}

void makePrivateDirectory(const QString& path) {
    const QString absolute = QDir(path).absolutePath();
    if (QFileInfo(absolute).isDir()) return;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute) makePrivateDirectory(parent);
    if (::mkdir(QFile::encodeName(absolute).constData(), 0700) != 0 && errno != EEXIST) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        throw Error(QCoreApplication::translate("AtomicFile", "Could not create the folder %1: %2")
                        .arg(absolute, reason));
    }
    if (!QFileInfo(absolute).isDir()) {
        throw Error(QCoreApplication::translate("AtomicFile", "Could not create the folder %1")
                        .arg(absolute));
    }
}

}  // namespace holdara
