#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace holdara::test {

// Everything a FIFO's reader gets until the writer closes it.
inline QByteArray readAllFrom(const QString& fifo) {
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "<no reader>";
    QByteArray read;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) read.append(buffer, qsizetype(n));
    ::close(fd);
    return read;
}

}  // namespace holdara::test
