#include "web/helper_line.h"

#include <QThreadPool>
#include <cstring>
#include <string_view>

#include "json/outside_json.h"
#include "web/helper_protocol.h"

namespace holdara {

std::shared_ptr<HelperLine> HelperLine::parse(const QList<QByteArray>& pieces) {
    size_t size = 0;
    for (const QByteArray& piece : pieces) size += size_t(piece.size());
    std::shared_ptr<HelperLine> line(new HelperLine, &release);
    line->text = simdjson::padded_string(size);
    char* out = line->text.data();
    for (const QByteArray& piece : pieces) {
        std::memcpy(out, piece.constData(), size_t(piece.size()));
        out += piece.size();
    }
    line->readable =
        !json::parseOutside(line->parser, std::string_view(line->text.data(), size), true)
             .get(line->root);
    std::string_view value;
    if (line->readable && !line->root[protocol::field::value].get_string().get(value)) {
        line->textValue = QByteArray(value.data(), qsizetype(value.size()));
    }
    return line;
}

// A long line is freed on a worker thread, whichever thread lets it go last:
// giving back hundreds of megabytes would stall the main thread.
void HelperLine::release(HelperLine* line) {
    if (line->text.size() < size_t(offThreadSize)) {
        delete line;
    } else {
        QThreadPool::globalInstance()->start([line] { delete line; });
    }
}

}  // namespace holdara
