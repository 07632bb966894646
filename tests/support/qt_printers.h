/*
 * Lets gtest print QString and QByteArray as quoted text and QRect as position and size, e.g. (10,
 * 20 300x200), in its failure messages.
 */
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <ostream>

// Readable gtest failure messages for Qt text types.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}
inline void PrintTo(const QRect& rect, std::ostream* os) {
    *os << '(' << rect.x() << ", " << rect.y() << ' ' << rect.width() << 'x' << rect.height()
        << ')';
}
