/*
 * Keeps the announced moves under three settings keys: the day as an ISO date, and subjects and
 * sizes as two parallel lists paired by index. Any mismatch on load drops the whole set, so damage
 * only risks announcing moves again.
 */
#include "store/announced_moves.h"

#include <QStringList>
#include <QVariantList>
#include <cmath>

#include "store/shared_folder.h"
#include "store/store_log.h"

namespace holdara {

namespace {

const QString dayKey = QStringLiteral("alertsAnnouncedDay");
const QString subjectsKey = QStringLiteral("alertsAnnouncedSubjects");
const QString sizesKey = QStringLiteral("alertsAnnouncedSizes");

}  // namespace

AnnouncedMoves AnnouncedMoves::load() {
    const auto settings = openAppSettings();
    AnnouncedMoves loaded;
    loaded.day = QDate::fromString(settings->value(dayKey).toString(), Qt::ISODate);
    // A missing or malformed day means nothing is stored; the lists go unread.
    if (!loaded.day.isValid()) return {};
    const QStringList subjects = settings->value(subjectsKey).toStringList();
    const QVariantList sizes = settings->value(sizesKey).toList();
    // Unequal lengths cannot be paired, and an overlong list is refused before any entry is read.
    if (subjects.size() != sizes.size() || subjects.size() > maximumSubjects) {
        qCDebug(lcStore) << "The announced moves are not readable; none are assumed";
        return {};
    }
    for (qsizetype i = 0; i < subjects.size(); ++i) {
        bool isNumber = false;
        const double size = sizes[i].toDouble(&isNumber);
        if (!isNumber || !std::isfinite(size) || size < 0) {
            qCDebug(lcStore) << "The announced moves are not readable; none are assumed";
            return {};
        }
        loaded.sizes.insert(subjects[i], size);
    }
    return loaded;
}

void AnnouncedMoves::save() const {
    QStringList subjects;
    QVariantList sizeList;
    // One pass fills both lists, so the i-th subject and the i-th size stay paired.
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
        subjects << it.key();
        sizeList << it.value();
    }
    const auto settings = openAppSettings();
    settings->setValue(dayKey, day.toString(Qt::ISODate));
    settings->setValue(subjectsKey, subjects);
    settings->setValue(sizesKey, sizeList);
    syncPrivately(*settings);
}

}  // namespace holdara
