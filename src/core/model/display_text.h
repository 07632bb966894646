#pragma once

#include <QString>

namespace holdara {

// The forms in which texts from a broker are shown, so that none can pass
// for another or break a layout.

// A symbol without format characters (zero-width joiners and spaces, bidi
// overrides: "\u202eLPAA" would read as AAPL) and without line breaks or
// other control characters.
QString displaySymbol(const QString& symbol);

// A name on one line (line breaks and other control characters become
// spaces), isolated from the text around it when it holds right-to-left
// or bidi control characters, so that it cannot reorder what follows it.
QString displayName(const QString& name);

}  // namespace holdara
