/*
 * Describes this build's version from the compiled-in version and build texts, and orders
 * versions: the marketing versions field by field as dotted integers, then the build texts as
 * integers.
 */
#include "update/app_software_version.h"

#include <QStringList>
#include <algorithm>

#include "update/app_constants.h"

namespace holdara {

namespace {

// A decimal integer with an optional sign; 0 when the text is not one.
qint64 integerOrZero(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // Text that is not a whole integer, such as "3a" or an empty string, reads as 0, so it
    // compares equal to a missing field.
    return ok ? value : 0;
}

}  // namespace

QByteArray AppSoftwareVersion::userAgent() {
    return (QStringLiteral("Holdara/") + local().marketing).toUtf8();
}

AppSoftwareVersion AppSoftwareVersion::local() {
    const QString marketing = QStringLiteral(HOLDARA_VERSION);
    const QString build = QStringLiteral(HOLDARA_BUILD);
    // Empty version macros become "0", which sorts below any version with a nonzero field.
    return AppSoftwareVersion{marketing.isEmpty() ? QStringLiteral("0") : marketing,
                              build.isEmpty() ? QStringLiteral("0") : build,
                              AppConstants::latestZipURL()};
}

int AppSoftwareVersion::compareDotted(const QString& a, const QString& b) {
    const QStringList left = a.split(u'.', Qt::SkipEmptyParts);
    const QStringList right = b.split(u'.', Qt::SkipEmptyParts);
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Missing fields count as 0 and empty parts are skipped, so "1.2", "1.2.0" and "1..2" are
        // equal, while "1.10" is above "1.9".
        const qint64 x = i < left.size() ? integerOrZero(left[i]) : 0;
        const qint64 y = i < right.size() ? integerOrZero(right[i]) : 0;
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

bool AppSoftwareVersion::isNewer(const AppSoftwareVersion& remote, const AppSoftwareVersion& than) {
    const int order = compareDotted(remote.marketing, than.marketing);
    if (order != 0) return order == 1;
    // With equal marketing versions, build "15" is newer than build "9" because both are compared
    // as numbers, not as text.
    return integerOrZero(remote.build) > integerOrZero(than.build);
}

QString AppSoftwareVersion::label() const {
    return marketing + QStringLiteral(" (") + build + u')';
}

}  // namespace holdara
