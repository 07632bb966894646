/*
 * Parses and writes ISO 8601 internet date-times. A small cursor consumes fixed-width digit runs
 * and single characters, and the parser chains those calls in the format's exact order. It fails
 * at the first mismatch or on trailing text. QDate and QTime check ranges afterwards, and the
 * result is converted to UTC.
 */
#include "model/internet_date.h"

#include <QTimeZone>

namespace holdara {

namespace {

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    // Reads exactly `count` digits or nothing; on failure neither the position nor `out` changes.
    bool digits(int count, int& out) {
        if (text_.size() - pos_ < size_t(count)) return false;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text_[pos_ + i];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos_ += count;
        out = value;
        return true;
    }
    bool literal(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::optional<char> peek() const {
        return pos_ < text_.size() ? std::optional<char>(text_[pos_]) : std::nullopt;
    }
    bool atEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<QDateTime> parseInternetDateTime(std::string_view text) {
    Cursor in(text);
    int year, month, day, hour, minute, second;
    if (!(in.digits(4, year) && in.literal('-') && in.digits(2, month) && in.literal('-') &&
          in.digits(2, day) && in.literal('T') && in.digits(2, hour) && in.literal(':') &&
          in.digits(2, minute) && in.literal(':') && in.digits(2, second))) {
        return std::nullopt;
    }
    int millis = 0;
    if (in.literal('.')) {
        int scale = 100;
        int digit = 0;
        int count = 0;
        // Each digit adds a smaller place: ".25" gives 200 + 50 = 250 ms. Digits past the third
        // add 0 once the scale reaches 0.
        while (in.digits(1, digit)) {
            millis += digit * scale;
            scale /= 10;
            ++count;
        }
        if (count == 0) return std::nullopt;
    }
    int offsetSeconds = 0;
    if (!in.literal('Z')) {
        const auto sign = in.peek();
        // A missing sign compares unequal to both characters, so the parse fails; otherwise the
        // peeked sign is consumed next.
        if (sign != '+' && sign != '-') return std::nullopt;
        in.literal(*sign);
        int offHours, offMinutes;
        if (!(in.digits(2, offHours) && in.literal(':') && in.digits(2, offMinutes))) {
            return std::nullopt;
        }
        if (offHours > 23 || offMinutes > 59) return std::nullopt;
        offsetSeconds = (offHours * 3600 + offMinutes * 60) * (*sign == '-' ? -1 : 1);
    }
    if (!in.atEnd()) return std::nullopt;

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    // Month 13, a 31st of a 30-day month or hour 24 fail here rather than in the cursor.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    const QDateTime local(date, time, QTimeZone(offsetSeconds));
    if (!local.isValid()) return std::nullopt;
    return local.toUTC();
}

QString formatInternetDateTime(const QDateTime& when) {
    return when.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

}  // namespace holdara
