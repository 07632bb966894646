#include "web/web_view.h"

namespace holdara {

namespace {
const QString cancelledDomain = QStringLiteral("holdara.navigation");
}

WebViewError WebViewError::cancelled() {
    return WebViewError(cancelledDomain, 1, QStringLiteral("The navigation was cancelled."));
}

WebViewError WebView::lostError() {
    return WebViewError(QStringLiteral("holdara.webview"), 1,
                        QStringLiteral("The web session helper stopped unexpectedly."));
}

bool WebViewError::isCancellation() const {
    return domain_ == cancelledDomain && code_ == 1;
}

}  // namespace holdara
