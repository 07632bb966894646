import QtQuick
import Holdara.Views

// What a flat control draws behind itself: nothing, but a frame in the
// highlight colour while the keyboard's focus is on it.
Rectangle {
    property bool shown: false

    color: "transparent"
    radius: 3
    border.width: shown ? 2 : 0
    border.color: Theme.palette.highlight
}
