/*
 * Copies a JSON text while checking its grammar, rewriting only the values the fast parser cannot
 * hold. A Fitter walks the text with one cursor. step() dispatches on the Expect state, and each
 * finished value calls valueDone() to set what may follow. A stack of Frames tracks the open
 * containers and, for objects, where the current member began in the copy. Whitespace and
 * untouched tokens are appended as read, and a result is returned only when the walk ends cleanly
 * and at least one value changed.
 */
#include "json/fitted_text.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "json/string_escapes.h"

namespace holdara::json {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// One number token, split into its parts.
struct Number {
    // The whole token, sign included; whole and fraction hold only digits.
    std::string_view text;
    std::string_view whole;  // the digits before the point
    std::string_view fraction;
    long exponent = 0;  // saturated: only its order of size matters
    bool integer = true;
};

// Whether a number that a double cannot hold is too large rather than too
// small: the power of ten of its first significant digit is not negative.
bool tooLarge(const Number& n) {
    if (n.whole != "0") return long(n.whole.size()) - 1 + n.exponent >= 0;
    // For "0.00012e-400" the first non-zero fraction digit is at index 3, so -400 - 3 - 1 is
    // negative and the value is too small; for "123e5" the line above gives 2 + 5 = 7, too large.
    const size_t first = n.fraction.find_first_not_of('0');
    return first != std::string_view::npos && n.exponent - long(first) - 1 >= 0;
}

// The shortest text that reads back as `value`, with an exponent, so that
// it reads as a floating-point number.
std::string scientific(double value) {
    // Thirty-two bytes exceed the longest shortest-form double in scientific notation, such as
    // -1.7976931348623157e+308.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return std::string(buffer, result.ptr);
}

// What the next non-space character may be; end means a whole value has been read and only
// whitespace may follow.
enum class Expect { value, valueOrClose, key, keyOrClose, colon, commaOrClose, end };

// A container being read. Members of an object are counted as written so
// that a comma is left out where the members before it were all left out.
struct Frame {
    bool object = false;
    // Only object members add to this; array elements are never dropped, so arrays keep it at
    // zero.
    size_t written = 0;
    size_t memberStart = 0;  // where the current member begins in the copy
};

class Fitter {
public:
    Fitter(std::string_view text, size_t maxDepth) : text_(text), maxDepth_(maxDepth) {}

    std::optional<std::string> run() {
        // Reserving the padding too leaves spare capacity after the copy, which the caller checks
        // to tell the fast parser the copy is padded.
        out_.reserve(text_.size() + simdjson::SIMDJSON_PADDING);
        while (skipSpace()) {
            if (!step(text_[pos_])) return std::nullopt;
        }
        // An unfinished text, or one with nothing rewritten, yields nothing, so the caller keeps
        // the fast parser's own error.
        if (expect_ != Expect::end || !changed_) return std::nullopt;
        return std::move(out_);
    }

private:
    bool skipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return true;
            out_ += c;
            ++pos_;
        }
        return false;
    }

    bool step(char c) {
        switch (expect_) {
            case Expect::end:
                return false;
            case Expect::colon:
                if (c != ':') return false;
                copy(1);
                expect_ = Expect::value;
                return true;
            case Expect::commaOrClose:
                // These states arise only inside a container, so close() and comma() may use
                // stack_.back() without an emptiness check.
                if (c == ',') return comma();
                return close(c);
            case Expect::keyOrClose:
                if (c == '}') return close(c);
                [[fallthrough]];
            case Expect::key:
                if (c != '"' || !string()) return false;
                expect_ = Expect::colon;
                return true;
            case Expect::valueOrClose:
                if (c == ']') return close(c);
                [[fallthrough]];
            case Expect::value:
                return value(c);
        }
        return false;
    }

    bool value(char c) {
        switch (c) {
            case '{':
            case '[':
                return open(c == '{');
            case '"':
                if (!string()) return false;
                valueDone();
                return true;
            case 't':
                return literal("true");
            case 'f':
                return literal("false");
            case 'n':
                return literal("null");
            default:
                return number();
        }
    }

    bool open(bool object) {
        // With maxDepth 2, "[[1]]" passes and "[[[1]]]" fails at its third bracket.
        if (stack_.size() >= maxDepth_) return false;
        copy(1);
        stack_.push_back({object, 0, out_.size()});
        expect_ = object ? Expect::keyOrClose : Expect::valueOrClose;
        return true;
    }

    bool close(char c) {
        if (c != (stack_.back().object ? '}' : ']')) return false;
        copy(1);
        stack_.pop_back();
        valueDone();
        return true;
    }

    bool comma() {
        Frame& frame = stack_.back();
        if (frame.object) {
            // The mark is taken before the comma is written, so dropping the next member drops its
            // comma too. With nothing written yet the source comma is skipped, turning
            // {"a":1e999,"b":2} into {"b":2}.
            frame.memberStart = out_.size();
            if (frame.written) out_ += ',';
            ++pos_;
            expect_ = Expect::key;
        } else {
            copy(1);
            expect_ = Expect::value;
        }
        return true;
    }

    void valueDone() {
        if (stack_.empty()) {
            expect_ = Expect::end;
            return;
        }
        // The bool adds one for an object member and zero for an array element.
        stack_.back().written += stack_.back().object;
        expect_ = Expect::commaOrClose;
    }

    void valueAbsent() {
        changed_ = true;
        if (!stack_.empty() && stack_.back().object) {
            // Truncating removes the key, colon and any comma copied for this member. written
            // stays unchanged, so a later comma is omitted if nothing came before.
            out_.resize(stack_.back().memberStart);
            expect_ = Expect::commaOrClose;
            return;
        }
        // Outside an object there is no member to remove, so null stands in and reading goes on as
        // after any value.
        out_ += "null";
        valueDone();
    }

    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        copy(word.size());
        valueDone();
        return true;
    }

    bool string() {
        copy(1);
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                copy(1);
                return true;
            }
            // Raw control bytes are a grammar fault in a JSON string; bytes of 0x80 and above pass
            // as plain.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c == '\\') {
                if (!escape()) return false;
                continue;
            }
            // Copies a run of plain bytes in one append.
            size_t end = pos_ + 1;
            while (end < text_.size() && plainInString(text_[end])) ++end;
            copy(end - pos_);
        }
        return false;
    }

    bool escape() {
        if (pos_ + 1 >= text_.size()) return false;
        const char kind = text_[pos_ + 1];
        if (kind != 'u') {
            if (std::string_view("\"\\/bfnrt").find(kind) == std::string_view::npos) return false;
            copy(2);
            return true;
        }
        const auto unit = unicodeEscape(text_, pos_);
        if (!unit) return false;
        // A high surrogate followed by a low one is a valid pair, copied as both escapes, 12
        // bytes.
        if (isHighSurrogate(*unit)) {
            const auto next = unicodeEscape(text_, pos_ + 6);
            if (next && isLowSurrogate(*next)) {
                copy(12);
                return true;
            }
        }
        if (isHighSurrogate(*unit) || isLowSurrogate(*unit)) {
            out_ += "\\ufffd";
            pos_ += 6;
            changed_ = true;
            return true;
        }
        copy(6);
        return true;
    }

    // Reads the number at the cursor as the JSON grammar writes it.
    std::optional<Number> scanNumber() {
        const size_t start = pos_;
        size_t at = pos_;
        const auto digits = [&] {
            const size_t from = at;
            while (at < text_.size() && isDigit(text_[at])) ++at;
            return text_.substr(from, at - from);
        };
        Number n;
        if (at < text_.size() && text_[at] == '-') ++at;
        n.whole = digits();
        // An empty whole part rejects a bare '-' or any non-number character; a leading zero
        // followed by more digits, like "012", is not JSON.
        if (n.whole.empty() || (n.whole.size() > 1 && n.whole[0] == '0')) return std::nullopt;
        if (at < text_.size() && text_[at] == '.') {
            ++at;
            n.fraction = digits();
            if (n.fraction.empty()) return std::nullopt;
            n.integer = false;
        }
        if (at < text_.size() && (text_[at] == 'e' || text_[at] == 'E')) {
            ++at;
            const bool negative = at < text_.size() && text_[at] == '-';
            if (at < text_.size() && (text_[at] == '-' || text_[at] == '+')) ++at;
            const std::string_view exponent = digits();
            if (exponent.empty()) return std::nullopt;
            // Saturating at 100000 keeps the product from overflowing long when the exponent has
            // many digits.
            for (char d : exponent) n.exponent = std::min(n.exponent * 10 + (d - '0'), 100'000L);
            if (negative) n.exponent = -n.exponent;
            n.integer = false;
        }
        n.text = text_.substr(start, at - start);
        return n;
    }

    bool number() {
        const std::optional<Number> n = scanNumber();
        if (!n) return false;
        const char* first = n->text.data();
        const char* last = first + n->text.size();
        if (n->integer) {
            // What a 64-bit integer holds is read as it is.
            int64_t signedValue = 0;
            uint64_t unsignedValue = 0;
            // A minus sign selects the signed read, so -1 fits int64 and 18446744073709551615 fits
            // uint64; only when neither fits does the double read below run.
            const auto read = n->text[0] == '-' ? std::from_chars(first, last, signedValue).ec
                                                : std::from_chars(first, last, unsignedValue).ec;
            if (read == std::errc()) {
                copy(n->text.size());
                valueDone();
                return true;
            }
        }
        double value = 0;
        const auto read = std::from_chars(first, last, value).ec;
        pos_ += n->text.size();
        // An out-of-range read is dropped only when tooLarge finds the magnitude huge; one too
        // small for a double falls through and is copied unchanged.
        if (read == std::errc::result_out_of_range && tooLarge(*n)) {
            valueAbsent();
            return true;
        }
        // An integer beyond 64 bits that reads as a double, like 18446744073709551616, is
        // rewritten as 1.8446744073709552e+19.
        if (read == std::errc() && n->integer) {
            out_ += scientific(value);
            changed_ = true;
        } else {
            // A fraction, or a value too small for a double, which reads as 0.
            out_ += n->text;
        }
        valueDone();
        return true;
    }

    // Appends the next count bytes of the text to the copy and moves the cursor past them.
    void copy(size_t count) {
        out_.append(text_.substr(pos_, count));
        pos_ += count;
    }

    std::string_view text_;
    size_t maxDepth_;
    size_t pos_ = 0;
    std::string out_;
    std::vector<Frame> stack_;
    Expect expect_ = Expect::value;
    // Set by every rewrite; run() returns nothing while it stays false.
    bool changed_ = false;
};

}  // namespace

std::optional<std::string> fittedText(std::string_view text, size_t maxDepth) {
    return Fitter(text, maxDepth).run();
}

}  // namespace holdara::json
