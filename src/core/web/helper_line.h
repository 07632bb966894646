#pragma once

#include <simdjson.h>
#include <QByteArray>
#include <QList>
#include <memory>
#include <optional>

namespace holdara {

// One line of the web helper, parsed; the parse refers into `text`.
struct HelperLine {
    // Lines from this size on are parsed on a worker thread, and freed on
    // one: a page read can bring many megabytes in one line.
    static constexpr qsizetype offThreadSize = 1 << 20;

    simdjson::padded_string text;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    bool readable = false;
    // A text "value", copied out with the parse (evaluate's answer).
    std::optional<QByteArray> textValue;

    // The pieces joined into one line and parsed.
    static std::shared_ptr<HelperLine> parse(const QList<QByteArray>& pieces);

private:
    static void release(HelperLine* line);
};

}  // namespace holdara
