import QtQuick
import Holdara.Views

// What a flat control draws behind itself: its fill, and a frame in the
// highlight colour just outside it while the keyboard's focus is on it.
Item {
    property bool shown: false
    property color fill: "transparent"

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: parent.fill
    }
    Rectangle {
        visible: parent.shown
        anchors.fill: parent
        anchors.margins: -2
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Theme.palette.highlight
    }
}
