#include "fidelity/captured_page.h"

#include <simdjson.h>

#include <QString>

#include "base/error.h"
#include "json/outside_json.h"

namespace holdara {

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

[[noreturn]] void fail(const QString& what) {
    throw DecodingError(QStringLiteral("The captured page cannot be read: %1.").arg(what));
}

QString quoted(std::string_view name) {
    return u'"' + QString::fromUtf8(name.data(), qsizetype(name.size())) + u'"';
}

// The text is kept with room for the JSON parser's padding after it, so that
// the parser can read it in place.
std::string paddedCopy(std::string_view text) {
    std::string copy;
    copy.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    copy.assign(text);
    return copy;
}

std::string requiredText(object o, std::string_view name, std::string_view where) {
    std::string_view value;
    if (o.at_key(name).get_string().get(value)) {
        fail(QStringLiteral("%1 needs the text %2").arg(QString::fromLatin1(where), quoted(name)));
    }
    return paddedCopy(value);
}

// Missing and null both read as absent; any other type is an error.
std::optional<std::string> optionalText(object o, std::string_view name, std::string_view where) {
    element e;
    if (o.at_key(name).get(e) || e.is_null()) return std::nullopt;
    std::string_view value;
    if (e.get_string().get(value)) {
        fail(
            QStringLiteral("%2 in %1 is not a text").arg(QString::fromLatin1(where), quoted(name)));
    }
    return paddedCopy(value);
}

}  // namespace

CapturedPage CapturedPage::decode(std::string_view json) {
    simdjson::dom::parser parser;
    element root;
    if (const auto error = json::parseOutside(parser, json).get(root)) {
        fail(QStringLiteral("it is not JSON (%1)")
                 .arg(QString::fromUtf8(simdjson::error_message(error))));
    }
    object page;
    if (root.get_object().get(page)) fail(QStringLiteral("it is not a JSON object"));

    CapturedPage result;
    result.href = requiredText(page, "href", "the page");
    result.title = optionalText(page, "title", "the page");
    if (page.at_key("hasPassword").get_bool().get(result.hasPassword)) {
        fail(QStringLiteral("the page needs the boolean \"hasPassword\""));
    }
    simdjson::dom::array captured;
    if (page.at_key("captured").get_array().get(captured)) {
        fail(QStringLiteral("the page needs the array \"captured\""));
    }
    result.captured.reserve(captured.size());
    for (element entry : captured) {
        object network;
        if (entry.get_object().get(network)) {
            fail(QStringLiteral("an entry of \"captured\" is not an object"));
        }
        result.captured.push_back({optionalText(network, "url", "a captured response"),
                                   optionalText(network, "text", "a captured response")});
    }
    result.text = optionalText(page, "text", "the page");
    return result;
}

}  // namespace holdara
