#pragma once

class QQmlEngine;

namespace holdara::views {

// Makes every network request of `engine` fail at once, without a
// connection: nothing a view shows may fetch from anywhere (an image in a
// text, a source, a request from script). The views show plain text; this
// is the second wall behind it. Every program calls it on each engine.
void refuseNetwork(QQmlEngine& engine);

}  // namespace holdara::views
