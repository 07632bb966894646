/*
 * Maps a figure's sign to the tone it is drawn in, keeping masked figures neutral.
 */
#include "views/tone.h"

namespace holdara::views {

Tone toneOf(double value) {
    if (value > 0) return Tone::Gain;
    if (value < 0) return Tone::Loss;
    return Tone::Secondary;
}

Tone shownTone(double value, bool masked) {
    return masked ? Tone::Secondary : toneOf(value);
}

}  // namespace holdara::views
