/*
 * Turns tables of text and number cells into CSV text or an indented JSON array. Text cells go
 * through field and number cells through number, so a table's CSV rows use the same quoting and
 * number text as its header.
 */
#include "format/csv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace holdara {

QString Csv::field(const QString& text) {
    QString cell = text;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe goes in before the quoting check, so "=1+2" becomes '=1+2 and "-5,3" becomes
    // "'-5,3" in quotes.
    if (!cell.isEmpty() && formulaStarts.contains(cell.front())) cell.prepend(u'\'');
    const bool quoted =
        cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r');
    if (!quoted) return cell;
    // Quotes inside are doubled, so say "hi" is written as "say ""hi""".
    cell.replace(u'"', QStringLiteral("\"\""));
    return u'"' + cell + u'"';
}

QString Csv::number(std::optional<double> value) {
    // An absent, infinite or NaN value becomes an empty field rather than text a spreadsheet would
    // read as a word.
    if (!value || !std::isfinite(*value)) return {};
    // The shortest text that reads back as the same double, with no locale grouping: 0.1 stays 0.1
    // rather than a long expansion.
    return QString::number(*value, 'g', QLocale::FloatingPointShortest);
}

QString Csv::table(const QStringList& header, const QList<QList<CsvCell>>& rows) {
    const QString lineEnd = QStringLiteral("\r\n");
    QStringList fields;
    for (const QString& name : header) fields.append(field(name));
    QString out = fields.join(u',') + lineEnd;
    // Rows are written as given: a row may have more or fewer cells than the header has names.
    for (const QList<CsvCell>& row : rows) {
        fields.clear();
        for (const CsvCell& cell : row) {
            fields.append(std::holds_alternative<QString>(cell)
                              ? field(std::get<QString>(cell))
                              : number(std::get<std::optional<double>>(cell)));
        }
        out += fields.join(u',') + lineEnd;
    }
    return out;
}

QByteArray exportTable(const QStringList& header, const QList<QList<CsvCell>>& rows,
                       ExportFormat format) {
    if (format == ExportFormat::csv) return Csv::table(header, rows).toUtf8();
    QJsonArray list;
    for (const QList<CsvCell>& row : rows) {
        QJsonObject object;
        // Cells past the header's end are dropped and a short row leaves its last names out; a
        // repeated header name keeps the later cell, since insert replaces.
        for (qsizetype i = 0; i < header.size() && i < row.size(); ++i) {
            const CsvCell& cell = row[i];
            if (const auto* text = std::get_if<QString>(&cell)) {
                object.insert(header[i], *text);
            } else {
                const auto& number = std::get<std::optional<double>>(cell);
                // As in CSV, absent and non-finite numbers have no value, but here they become an
                // explicit null.
                const bool known = number && std::isfinite(*number);
                object.insert(header[i],
                              known ? QJsonValue(*number) : QJsonValue(QJsonValue::Null));
            }
        }
        list.append(object);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

}  // namespace holdara
