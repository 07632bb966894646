import QtQuick
import Holdara.Views

// The card panels and widgets are drawn on: the window colour, at 85 % where
// a compositor blends it with what lies behind, with a faint rim.
Rectangle {
    property bool translucent: true

    color: Qt.rgba(Theme.palette.window.r, Theme.palette.window.g, Theme.palette.window.b,
                   translucent ? 0.85 : 1)
    border.width: 1
    border.color: Qt.rgba(Theme.palette.windowText.r, Theme.palette.windowText.g,
                          Theme.palette.windowText.b, 0.12)
}
