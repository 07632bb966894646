/*
 * Decodes the update manifest's JSON into an AppSoftwareVersion. Any body that is not an object,
 * lacks a text "version", holds an overlong or over-dotted text, or gives an invalid or relative
 * "url" throws DecodingError.
 */
#include "update/update_manifest.h"

#include <simdjson.h>
#include <QCoreApplication>
#include <optional>

#include "base/error.h"
#include "base/utf8_text.h"
#include "json/outside_json.h"

namespace holdara {

namespace {

DecodingError failure() {
    return DecodingError(QCoreApplication::translate(
        "UpdateManifest", "The data couldn't be read because it isn't in the correct format."));
}

// Counts characters and dot-separated parts, skipping empty parts: "1.4.2" has three parts and
// "1..2" has two.
bool isSane(const QString& text) {
    return text.size() <= UpdateManifest::maxTextLength &&
           text.split(u'.', Qt::SkipEmptyParts).size() <= UpdateManifest::maxVersionParts;
}

}  // namespace

AppSoftwareVersion UpdateManifest::decode(std::string_view body, const QUrl& latestZipURL) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (json::parseOutside(parser, body).get(root) || !root.is_object()) throw failure();
    const auto text = [&root](const char* key) -> std::optional<QString> {
        simdjson::dom::element value;
        // An absent key gives nothing, but a key that is present with a non-text value throws.
        if (root.get_object().value_unsafe().at_key(key).get(value)) return std::nullopt;
        std::string_view view;
        // A present member of the wrong type does not decode.
        if (value.get_string().get(view)) throw failure();
        return toQString(view);
    };
    const auto version = text("version");
    if (!version || !isSane(*version)) throw failure();
    const auto build = text("build");
    // "build" is optional and becomes "0" when absent; when present it must pass the same bounds
    // as the version.
    if (build && !isSane(*build)) throw failure();
    const auto link = text("url");
    QUrl zipURL = latestZipURL;
    if (link) {
        const QUrl parsed(*link, QUrl::StrictMode);
        // A relative link such as "/latest.zip" is refused, so a "url" must carry its own scheme
        // and host.
        if (!parsed.isValid() || parsed.isRelative()) throw failure();
        zipURL = parsed;
    }
    return AppSoftwareVersion{*version, build.value_or(QStringLiteral("0")), zipURL};
}

}  // namespace holdara
