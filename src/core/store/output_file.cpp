#include "store/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/error.h"
#include "store/atomic_file.h"
#include "store/bounded_file.h"

namespace holdara {

namespace {

Error outputError(const QString& path, const QString& reason) {
    return Error(
        QCoreApplication::translate("OutputFile", "Could not write %1: %2").arg(path, reason));
}

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isStream(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode);
}

// Into what stands there, never replacing it: no O_TRUNC, which a device
// ignores and a pipe has no use for. A pipe's open waits for its reader.
void streamInto(const QString& path, const QByteArray& bytes) {
    const FileHandle stream(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!stream.isValid()) throw outputError(path, errnoText(errno));
    struct stat info {};
    // Swapped for something else since it was looked at: nothing is written.
    if (::fstat(stream.get(), &info) != 0 || !isStream(info.st_mode)) {
        throw outputError(path, QCoreApplication::translate(
                                    "OutputFile", "it changed while it was being opened"));
    }
    if (!writeAllTo(stream.get(), bytes)) throw outputError(path, errnoText(errno));
}

// The plain file `path` names, through every link on the way.
QString resolvedFile(const QString& path) {
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), resolved) == nullptr) {
        throw outputError(path, errnoText(errno));
    }
    return QFile::decodeName(resolved);
}

// Where a new file goes: the path itself, or where a link to nothing points.
QString newFilePath(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

}  // namespace

void writeOutputFile(const QString& path, const QByteArray& bytes) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        if (error != ENOENT) throw outputError(path, errnoText(error));
        writeFileAtomically(newFilePath(path), bytes);
        return;
    }
    if (S_ISREG(info.st_mode)) {
        writeFileAtomically(resolvedFile(path), bytes);
    } else if (isStream(info.st_mode)) {
        streamInto(path, bytes);
    } else if (S_ISDIR(info.st_mode)) {
        throw outputError(path, QCoreApplication::translate("OutputFile", "it is a folder"));
    } else {
        throw outputError(
            path, QCoreApplication::translate("OutputFile",
                                              "it is not a file, a pipe or a character device"));
    }
}

}  // namespace holdara
