#pragma once

#include <QUrl>
#include <string_view>

#include "update/app_software_version.h"

namespace holdara {

// The small JSON manifest of the latest build on the maker's download site.
struct UpdateManifest {
    // A real version is a few dotted numbers and a build a short number; a
    // longer text is not a version of this application.
    static constexpr qsizetype maxTextLength = 64;
    static constexpr qsizetype maxVersionParts = 8;

    // The version a manifest offers: "version" (required), "build" ("0" when
    // absent) and "url" (`latestZipURL` when absent). Throws DecodingError
    // for anything else, a version or build past the bounds above included.
    static AppSoftwareVersion decode(std::string_view body, const QUrl& latestZipURL);
};

}  // namespace holdara
