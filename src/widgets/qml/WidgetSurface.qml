import QtQuick

// One widget as the desktop shows it: its rounded card and, inside, the
// content for the entry given in `view` (snapshot, fontScale, maxRows).
Item {
    id: surface

    property var view: ({})
    // The window colour at 85 % over what lies behind; opaque where nothing
    // blends (no compositor, or a picture of the widget).
    property bool translucent: true
    // Square corners where nothing behind the card is transparent.
    property bool rounded: true
    readonly property real cornerRadius: rounded ? 16 : 0

    Rectangle {
        anchors.fill: parent
        radius: surface.cornerRadius
        color: Qt.rgba(palette.window.r, palette.window.g, palette.window.b,
                       surface.translucent ? 0.85 : 1)
        border.color: Qt.rgba(palette.windowText.r, palette.windowText.g,
                              palette.windowText.b, 0.12)

        SystemPalette {
            id: palette
        }
    }

    PositionsWidgetView {
        anchors.fill: parent
        anchors.margins: 14
        clip: true
        snapshot: surface.view.snapshot ?? ({})
        fontScale: surface.view.fontScale ?? 1
        maxRows: surface.view.maxRows ?? 4
    }
}
