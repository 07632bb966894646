import Holdara
import QtQuick
import QtQuick.Controls

// The tray's drop-down: a frameless window sized by its status view.
Window {
    id: root
    title: qsTr("Holdara status")
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: view.implicitWidth
    height: view.implicitHeight
    color: Theme.palette.window

    StatusView {
        id: view
        anchors.fill: parent
    }

    Shortcut {
        sequence: "Escape"
        onActivated: root.hide()
    }
}
