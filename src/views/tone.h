#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace holdara::views {

namespace Tones {
Q_NAMESPACE
QML_NAMED_ELEMENT(Tone)

// The colour a figure is drawn in, named by what it says; Theme maps each to
// a colour that reads on the light and the dark palette.
enum class Tone { Secondary, Gain, Loss };
Q_ENUM_NS(Tone)
}  // namespace Tones

using Tone = Tones::Tone;

// Gain above zero, loss below, secondary for zero and NaN.
Tone toneOf(double value);
// The same, neutral for a masked figure: a colour would tell its sign.
Tone shownTone(double value, bool masked);

}  // namespace holdara::views
