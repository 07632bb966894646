/*
 * Decodes captured-page JSON into CapturedPage: an href, an optional title and text, a hasPassword
 * flag and a list of captured responses, each with an optional url and text. Any wrong shape
 * raises DecodingError with a translated message. decode() first tries a PageSkeleton, in which
 * PageTexts resolves placeholders to the long strings they stand for; without one it parses the
 * whole text. Response bodies become CapturedText, which holds either a padded copy or
 * still-escaped contents that are unescaped only in read().
 */
#include "fidelity/captured_page.h"

#include <simdjson.h>

#include <QCoreApplication>
#include <QString>

#include "base/error.h"
#include "base/utf8_text.h"
#include "fidelity/fidelity_log.h"
#include "fidelity/page_skeleton.h"
#include "json/outside_json.h"

namespace holdara {

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

// Every shape error ends here. A missing href, for example, reads "The captured page cannot be
// read: the page needs the text "href"."
[[noreturn]] void fail(const QString& what) {
    throw DecodingError(
        QCoreApplication::translate("CapturedPage", "The captured page cannot be read: %1.")
            .arg(what));
}

// Where in the page a member is missing, as the messages name it.
constexpr const char* thePage = QT_TRANSLATE_NOOP("CapturedPage", "the page");
// QT_TRANSLATE_NOOP only marks these texts for extraction; placeName translates them when the
// message is built.
constexpr const char* aCapturedResponse = QT_TRANSLATE_NOOP("CapturedPage", "a captured response");

QString placeName(const char* where) {
    return QCoreApplication::translate("CapturedPage", where);
}

// Wraps a member name in double quotes: href becomes "href".
QString quoted(std::string_view name) {
    return u'"' + toQString(name) + u'"';
}

// The text is kept with room for the JSON parser's padding after it, so that
// the parser can read it in place.
std::string paddedCopy(std::string_view text) {
    std::string copy;
    // Reserving first keeps the spare capacity after assign(), which is what CapturedText::read
    // checks before handing text_ to a parser.
    copy.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    copy.assign(text);
    return copy;
}

// The page's texts as the parsed page gives them: the values themselves,
// or, read through a skeleton, the long strings its placeholders stand for.
struct PageTexts {
    // Null means the page was parsed whole, so no value is looked up as a placeholder.
    const PageSkeleton* skeleton = nullptr;

    std::string text(std::string_view value) const {
        const std::optional<std::string_view> escaped = longString(value);
        return escaped ? unescaped(*escaped) : paddedCopy(value);
    }
    // A placeholder stays escaped here, and unescaping waits for CapturedText::read.
    CapturedText answer(std::string_view value) const {
        const std::optional<std::string_view> escaped = longString(value);
        return escaped ? CapturedText::escaped(*escaped) : CapturedText(paddedCopy(value));
    }

private:
    std::optional<std::string_view> longString(std::string_view value) const {
        return skeleton ? skeleton->longString(value) : std::nullopt;
    }
};

// A missing member and a non-string member fail alike, with the place and the name in the message.
std::string requiredText(object o, std::string_view name, const char* where,
                         const PageTexts& texts) {
    std::string_view value;
    if (o.at_key(name).get_string().get(value)) {
        fail(QCoreApplication::translate("CapturedPage", "%1 needs the text %2")
                 .arg(placeName(where), quoted(name)));
    }
    return texts.text(value);
}

// Missing and null both read as absent; any other type is an error.
std::optional<std::string_view> optionalValue(object o, std::string_view name, const char* where) {
    element e;
    // get(e) returns a nonzero error code when the key is absent.
    if (o.at_key(name).get(e) || e.is_null()) return std::nullopt;
    std::string_view value;
    if (e.get_string().get(value)) {
        fail(QCoreApplication::translate("CapturedPage", "%2 in %1 is not a text")
                 .arg(placeName(where), quoted(name)));
    }
    return value;
}

std::optional<std::string> optionalText(object o, std::string_view name, const char* where,
                                        const PageTexts& texts) {
    const std::optional<std::string_view> value = optionalValue(o, name, where);
    return value ? std::optional(texts.text(*value)) : std::nullopt;
}

// Member order is irrelevant, because each member is looked up by key.
CapturedPage pageOf(element root, const PageTexts& texts) {
    object page;
    if (root.get_object().get(page)) {
        fail(QCoreApplication::translate("CapturedPage", "it is not a JSON object"));
    }

    CapturedPage result;
    result.href = requiredText(page, "href", thePage, texts);
    result.title = optionalText(page, "title", thePage, texts);
    // A missing or non-boolean hasPassword is an error.
    if (page.at_key("hasPassword").get_bool().get(result.hasPassword)) {
        fail(QCoreApplication::translate("CapturedPage",
                                         "the page needs the boolean \"hasPassword\""));
    }
    simdjson::dom::array captured;
    if (page.at_key("captured").get_array().get(captured)) {
        fail(QCoreApplication::translate("CapturedPage", "the page needs the array \"captured\""));
    }
    result.captured.reserve(captured.size());
    for (element entry : captured) {
        object network;
        if (entry.get_object().get(network)) {
            fail(QCoreApplication::translate("CapturedPage",
                                             "an entry of \"captured\" is not an object"));
        }
        // An entry with neither url nor text still yields an entry, with both fields empty.
        std::optional<std::string> url = optionalText(network, "url", aCapturedResponse, texts);
        const std::optional<std::string_view> body =
            optionalValue(network, "text", aCapturedResponse);
        result.captured.push_back(
            {std::move(url), body ? std::optional(texts.answer(*body)) : std::nullopt});
    }
    result.text = optionalText(page, "text", thePage, texts);
    return result;
}

}  // namespace

CapturedText CapturedText::escaped(std::string_view contents) {
    CapturedText text;
    text.escaped_ = contents;
    return text;
}

// Escaped contents are unescaped into scratch. A plain copy with at least SIMDJSON_PADDING spare
// bytes is returned as is; otherwise it is copied into scratch with that room reserved. The
// returned view may point into scratch, so it lives only as long as scratch does.
std::string_view CapturedText::read(std::string& scratch) const {
    if (escaped_) return unescapeInto(*escaped_, scratch);
    if (text_.capacity() - text_.size() >= simdjson::SIMDJSON_PADDING) return text_;
    scratch.clear();
    scratch.reserve(text_.size() + simdjson::SIMDJSON_PADDING);
    scratch.assign(text_);
    return scratch;
}

// Compares the texts as read, so an escaped form and a plain one can compare equal.
bool CapturedText::operator==(const CapturedText& other) const {
    std::string mine;
    std::string theirs;
    return read(mine) == other.read(theirs);
}

CapturedPage CapturedPage::decode(std::string_view json) {
    simdjson::dom::parser parser;
    element root;
    // Most pages are read from their skeleton, without copying the answers;
    // the others, and any page whose skeleton the parser refuses, whole.
    if (const std::optional<PageSkeleton> skeleton = PageSkeleton::of(json)) {
        // The false stops simdjson from copying the skeleton into a padded buffer of its own.
        const auto error =
            parser.parse(skeleton->text.data(), skeleton->text.size(), false).get(root);
        if (!error) return pageOf(root, PageTexts{&*skeleton});
        qCDebug(lcFidelity) << "The page's skeleton does not parse, so the page is read whole:"
                            << simdjson::error_message(error);
    }
    // Reached both without a skeleton and when the skeleton fails to parse; here every text is
    // copied.
    if (const auto error = json::parseOutside(parser, json).get(root)) {
        fail(QCoreApplication::translate("CapturedPage", "it is not JSON (%1)")
                 .arg(QString::fromUtf8(simdjson::error_message(error))));
    }
    return pageOf(root, PageTexts{});
}

}  // namespace holdara
