#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace holdara {

// The INI settings format of every settings file. QSettings' own INI writer
// renames its temporary file over the old one even when the last of its
// buffered writes failed (a full disk leaves an empty file). This format
// writes the same INI, read back by QSettings' own reader, and checks every
// write, the flush and the fsync, so that a failed write leaves the old file.
struct IniFormat {
    // Registered once per process.
    static QSettings::Format format();

    // The INI text of `values` (keys as QSettings names them, "group/key").
    static QByteArray encode(const QSettings::SettingsMap& values);

    // Why the last write of this thread failed; empty when it did not, or when
    // it failed before any byte was written (the temporary file could not be made).
    static QString lastWriteFailure();
    static void clearWriteFailure();
};

}  // namespace holdara
