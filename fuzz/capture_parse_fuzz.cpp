// Feeds arbitrary bytes to what parse-capture runs: the captured page decoder,
// the snapshot pipeline and the snapshot writer. The same bytes are also
// given to the pipeline directly, as one captured answer and as the page
// text, so that the walks see inputs a page decoder would seldom let through.
//
//   HOLDARA_GROUP_DIR=/dev/shm/holdara-fuzz build-fuzz/fuzz/capture_parse_fuzz \
//       -max_total_time=600 -max_len=16384 build-fuzz/corpus-work fuzz/corpus
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QDir>

#include "base/error.h"
#include "fidelity/captured_page.h"
#include "fidelity/fidelity_capture_parser.h"
#include "model/snapshot_json.h"

using namespace holdara;

namespace {

void run(const CapturedPage& page) {
    const PortfolioSnapshot snapshot = FidelityCaptureParser::snapshot(page);
    try {
        encodeSnapshot(snapshot);
    } catch (const EncodingError&) {
        // A figure too large to be finite once summed; reported, not a crash.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Keep the empty-page dump out of the user's folder (a folder on tmpfs,
    // given in HOLDARA_GROUP_DIR, makes its fsync cheap).
    const QByteArray dir = QDir::tempPath().toUtf8() + "/holdara-fuzz-group";
    setenv("HOLDARA_GROUP_DIR", dir.constData(), 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        run(CapturedPage::decode(bytes));
    } catch (const DecodingError&) {
    }

    CapturedPage raw;
    raw.href = "https://site.example/portfolio/positions";
    raw.captured.push_back({std::nullopt, std::string(bytes)});
    raw.text = std::string(bytes);
    run(raw);
    return 0;
}
