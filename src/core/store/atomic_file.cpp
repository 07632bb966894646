#include "store/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/error.h"

namespace holdara {

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    // QTemporaryFile creates the file with mode 0600.
    if (!temp.open()) {
        throw Error(
            QStringLiteral("Could not write %1: %2").arg(target.fileName(), temp.errorString()));
    }
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0) {
        throw Error(
            QStringLiteral("Could not write %1: %2").arg(target.fileName(), temp.errorString()));
    }
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        throw Error(QStringLiteral("Could not replace %1: %2")
                        .arg(target.fileName(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    temp.setAutoRemove(false);
}

void makePrivateDirectory(const QString& path) {
    const QString absolute = QDir(path).absolutePath();
    if (QFileInfo(absolute).isDir()) return;
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute) makePrivateDirectory(parent);
    if (::mkdir(QFile::encodeName(absolute).constData(), 0700) != 0 && errno != EEXIST) {
        throw Error(QStringLiteral("Could not create the folder %1: %2")
                        .arg(absolute, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!QFileInfo(absolute).isDir()) {
        throw Error(QStringLiteral("Could not create the folder %1").arg(absolute));
    }
}

}  // namespace holdara
