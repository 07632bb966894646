#pragma once

#include "web/web_view.h"

namespace holdara::test {

// Whether `error` is the one a newer navigation ends an older wait with.
inline bool isCancellation(const WebViewError& error) {
    const WebViewError cancelled = WebViewError::cancelled();
    return error.domain() == cancelled.domain() && error.code() == cancelled.code();
}

}  // namespace holdara::test
