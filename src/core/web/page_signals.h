#pragma once

#include <QByteArray>
#include <chrono>
#include <optional>

namespace holdara {

// What the capture hook and the page tell about the loading of the page's
// data at one moment (the value of FidelityWeb::pageSignalsScript).
struct PageSignals {
    bool signInPage = false;  // the page is the site's sign-in page
    bool documentComplete = false;
    int requestsInFlight = 0;            // fetch and XMLHttpRequest calls not yet ended
    qint64 answers = 0;                  // answers the page has received
    qint64 positionAnswers = 0;          // captured answers that speak of positions
    qint64 deniedAnswers = 0;            // portfolio answers refused with 401 or 403
    bool openedBefore = false;           // the document was already open when this refresh began
    std::chrono::milliseconds quiet{0};  // since the latest answer (or the page's start)
    // Whether the hook keeps count of the page's timers and animation frames;
    // without it, nextTimer tells nothing.
    bool timersWatched = false;
    // Until the earliest of them is due (0 once overdue); nullopt when none is pending.
    std::optional<std::chrono::milliseconds> nextTimer;

    // Nullopt for a value that is not the signals object.
    static std::optional<PageSignals> decode(const QByteArray& json);
};

}  // namespace holdara
