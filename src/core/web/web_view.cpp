#include "web/web_view.h"

#include "web/helper_protocol.h"

namespace holdara {

WebViewError WebViewError::cancelled() {
    return WebViewError(QLatin1String(protocol::domain::navigation),
                        protocol::navigationError::cancelled,
                        QString::fromLatin1(protocol::navigationError::cancelledMessage));
}

WebViewError WebView::lostError() {
    return WebViewError(QLatin1String(protocol::domain::helper), protocol::helperError::lost,
                        QStringLiteral("The web session helper stopped unexpectedly."));
}

}  // namespace holdara
