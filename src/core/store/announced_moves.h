#pragma once

#include <QDate>
#include <QHash>
#include <QString>

namespace holdara {

// The large moves announced on one trading day, kept in the application's
// settings so that a restart does not announce them again: each subject (a
// broker, a holding of a broker) with the size of its last announced move,
// in percent.
struct AnnouncedMoves {
    // More subjects than anyone holds; a longer stored list is not read.
    static constexpr qsizetype maximumSubjects = 2000;

    QDate day;
    QHash<QString, double> sizes;

    // What is stored, or nothing when it is missing or unreadable.
    static AnnouncedMoves load();
    void save() const;

    bool operator==(const AnnouncedMoves&) const = default;
};

}  // namespace holdara
