pragma Singleton
import QtQuick
import Holdara.Views

// What the views share in colour and type. The colours of texts are chosen
// in ThemeColors, where their contrast is checked.
// Text sizes are steps of a type scale over the desktop's general font, so
// they follow the size the user set there; panels and widgets multiply them
// by their font scale.
QtObject {
    readonly property SystemPalette palette: SystemPalette {}
    readonly property bool dark: ThemeColors.isDark(palette.window)

    readonly property color green: ThemeColors.green(dark)
    readonly property color red: ThemeColors.red(dark)
    readonly property color secondaryText: ThemeColors.secondaryText(palette.windowText)
    readonly property color cardTint: ThemeColors.cardTint(palette.windowText)

    function toneColor(tone) {
        return tone === Tone.Gain ? green : (tone === Tone.Loss ? red : secondaryText)
    }

    // The type scale. Its steps keep the proportions of the design, which is
    // drawn with a 13 px body text.
    readonly property real base: SystemFont.pixelSize
    readonly property real ratio: base / 13
    readonly property real glyph: 7 * ratio       // sort direction marks
    readonly property real columnTitle: 9 * ratio
    readonly property real small: 10 * ratio     // captions of cards, quantities, percents
    readonly property real label: 11 * ratio     // names, symbols, values
    readonly property real caption: 12 * ratio   // the settings' captions and rows
    readonly property real body: 13 * ratio
    readonly property real heading: 15 * ratio   // a card's total
    readonly property real title: 17 * ratio
    readonly property real display: 20 * ratio   // a panel's total

    // A step in whole pixels, times a font scale; never below 1.
    function px(step, scale) {
        return Math.max(1, Math.round(step * (scale === undefined ? 1 : scale)))
    }
    // A width given in the design's pixels, as the type scale and a font scale make it.
    function columnWidth(designPixels, scale) {
        return designPixels * ratio * (scale === undefined ? 1 : scale)
    }
}
