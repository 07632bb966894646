#pragma once

#include <QByteArray>
#include <QString>

namespace holdara {

// Writes an export where the user pointed, judged by what the path is on
// disk: a pipe or a character device (a terminal, /dev/null, a process
// substitution) takes the bytes as a stream and stays what it is; a plain
// file, or the one a link names, is replaced whole and the link kept; a
// missing file is made. A folder, or anything else, is refused. Throws Error
// with the reason; a file that could not be written keeps its old content.
void writeOutputFile(const QString& path, const QByteArray& bytes);

}  // namespace holdara
