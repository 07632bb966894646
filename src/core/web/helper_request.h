#pragma once

#include <simdjson.h>
#include <QTimer>
#include <memory>

#include "base/one_shot.h"
#include "web/helper_line.h"
#include "web/web_view.h"

namespace holdara {

// One request to the web helper in flight: its reply (kept parsed for the
// caller) or its failure, whichever comes first.
class HelperRequest {
public:
    explicit HelperRequest(qint64 id) : id(id) {}

    // An answer that carries an error fails the request with it.
    void succeed(std::shared_ptr<HelperLine> line);
    void fail(const WebViewError& error);

    OneShot& answered() { return answered_; }

    const qint64 id;
    QTimer timer;
    std::shared_ptr<HelperLine> line;  // the answer, kept for `root`
    simdjson::dom::element root;

private:
    OneShot answered_;
};

}  // namespace holdara
