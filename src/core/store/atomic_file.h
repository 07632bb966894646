#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace holdara {

// Replaces `path` whole: the bytes go to a temporary file in the same folder,
// which is then renamed over the old one, so a reader never sees a partial
// file. New files are private to the user (0600). Throws Error on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Creates `path` and missing parents, each new folder private to the user
// (0700). Throws Error on failure.
void makePrivateDirectory(const QString& path);

}  // namespace holdara
