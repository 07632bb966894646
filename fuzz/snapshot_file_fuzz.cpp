// Feeds arbitrary bytes to the stored-snapshot reader as the widgets and
// `show` meet them: a snapshot file in the shared folder, read back through
// the store (bounded read, decoding), and re-encoded when it loads.
//
//   build-fuzz/fuzz/snapshot_file_fuzz -max_total_time=600 build-fuzz/corpus-snapshot
#include <unistd.h>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "base/error.h"
#include "model/snapshot_json.h"
#include "store/snapshot_store.h"

using namespace holdara;

namespace {

SharedFolder& group() {
    static SharedFolder only = [] {
        // A folder of its own per process, on tmpfs when /dev/shm is there.
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        const QString dir = base + QStringLiteral("/holdara-fuzz-snapshot-%1").arg(getpid());
        QDir().mkpath(dir);
        return SharedFolder{dir, std::nullopt};
    }();
    return only;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = *SnapshotStore::filePath(BrokerKind::fidelity, group());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    if (const auto snapshot = SnapshotStore::load(BrokerKind::fidelity, group())) {
        try {
            encodeSnapshot(*snapshot);
        } catch (const EncodingError&) {
            // A figure too large to encode is reported, not a crash.
        }
    }
    return 0;
}
