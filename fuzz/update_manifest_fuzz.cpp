// Feeds arbitrary bytes to the update manifest reader and, when it gives a
// version, to the comparison and label that the update check makes of it.
//
//   build-fuzz/fuzz/update_manifest_fuzz -max_total_time=600 build-fuzz/corpus-manifest
#include <cstdint>
#include <string_view>

#include "base/error.h"
#include "update/update_manifest.h"

using namespace holdara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QUrl latest(QStringLiteral("https://zelmor.com/downloads/latest/Holdara.zip"));
    try {
        const AppSoftwareVersion version = UpdateManifest::decode(
            std::string_view(reinterpret_cast<const char*>(data), size), latest);
        AppSoftwareVersion::isNewer(version, AppSoftwareVersion::local());
        AppSoftwareVersion::compareDotted(version.marketing, version.build);
        (void)version.label();
    } catch (const DecodingError&) {
    }
    return 0;
}
