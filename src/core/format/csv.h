#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace holdara {

// One cell of an exported table: text, or a number (absent when unknown).
using CsvCell = std::variant<QString, std::optional<double>>;

// Writes tables as RFC 4180 CSV (UTF-8, CRLF line ends, a header row). Text
// that a spreadsheet would run as a formula (a leading "=", "+", "-", "@",
// tab or carriage return) gets a leading apostrophe; numbers are written with
// a dot and no grouping, and stay numbers.
struct Csv {
    static QString field(const QString& text);
    static QString number(std::optional<double> value);
    static QString table(const QStringList& header, const QList<QList<CsvCell>>& rows);
};

enum class ExportFormat { csv, json };

// The table as CSV, or as a JSON array with one object per row whose members
// are the header's names (numbers as numbers, unknown ones null).
QByteArray exportTable(const QStringList& header, const QList<QList<CsvCell>>& rows,
                       ExportFormat format);

}  // namespace holdara
