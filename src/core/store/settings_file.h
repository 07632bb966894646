#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace holdara {

// Every settings file a program opens goes through here. QSettings reads a
// whole file into memory when it is opened, so a file grown far beyond what
// any settings take (by hand, by another program, or by an attacker) would
// stall the program and take its memory before it could answer.
struct SettingsFile {
    static constexpr qint64 maxBytes = 1024 * 1024;
    // What a file moved aside is renamed to: its name with this suffix.
    static constexpr const char* asideSuffix = ".too-large";

    // The INI file at `path`. One over `limit` bytes, or that is not a plain file
    // where it resolves (a FIFO would block the read), is first moved aside
    // with the reason logged, so that the defaults stand; when it cannot be
    // moved, nothing is read from it and nothing is written to it.
    static std::unique_ptr<QSettings> open(const QString& path, qint64 limit = maxBytes);

    // The size an array of settings says it has, bounded by `most`: a stored
    // count is outside input, so no loop may run to it unbounded. Leaves
    // the settings inside the array, as QSettings::beginReadArray does.
    static int beginReadArray(QSettings& settings, const QString& prefix, int most);
};

}  // namespace holdara
