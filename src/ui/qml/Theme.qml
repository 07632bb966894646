pragma Singleton
import QtQuick

// Colours the views share: green and red that stay readable (contrast of at
// least 4.5:1) on the light and the dark window colour.
QtObject {
    readonly property SystemPalette palette: SystemPalette {}
    readonly property bool dark: palette.window.hslLightness < 0.5

    readonly property color green: dark ? "#4ade80" : "#15803d"
    readonly property color red: dark ? "#fca5a5" : "#b91c1c"
    readonly property color secondaryText: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                                   palette.windowText.b, 0.68)

    // Green above zero, red below, the secondary colour otherwise (zero, NaN).
    function gainColor(value) {
        return value > 0 ? green : (value < 0 ? red : secondaryText)
    }
}
