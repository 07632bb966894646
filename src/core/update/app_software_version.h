#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace holdara {

// One build of the application: the user-facing version, the build number
// and the archive it comes from.
struct AppSoftwareVersion {
    QString marketing;
    QString build;
    QUrl zipURL;

    // The running program, from the version and build compiled in.
    static AppSoftwareVersion local();
    // What the update check and download call themselves: "Holdara/<version>".
    static QByteArray userAgent();
    // 1 when `a` is the higher dotted version, -1 when lower, 0 when equal.
    static int compareDotted(const QString& a, const QString& b);
    static bool isNewer(const AppSoftwareVersion& remote, const AppSoftwareVersion& than);

    // "1.4.2 (57)".
    QString label() const;

    bool operator==(const AppSoftwareVersion&) const = default;
};

}  // namespace holdara
