#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace holdara {

// Replaces `path` whole: the bytes go to a temporary file in the same folder,
// which is then renamed over the old one, so a reader never sees a partial
// file. New files are private to the user (0600). Throws Error on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Writes all of `bytes` to `fd`, through short writes and interruptions; false
// with errno set when a write fails.
bool writeAllTo(int fd, const QByteArray& bytes);

// Makes sure that a write to `path` lands in a file of its own: a link (or
// anything but a plain file) in its place is replaced by an empty private
// file; the link's target is left as it is. Writers that resolve links
// themselves (QSettings) then cannot write through one.
void replaceLinkWithFile(const QString& path);

// Narrows the plain file at `path` to its owner (0600), when it is ours;
// never through a link.
void restrictToOwner(const QString& path);

// Narrows the folder at `path` to its owner (0700) when it is ours and looser;
// never through a link.
void tightenPrivateDirectory(const QString& path);

// Creates `path` and missing parents, each new folder private to the user
// (0700). Throws Error on failure.
void makePrivateDirectory(const QString& path);

}  // namespace holdara
