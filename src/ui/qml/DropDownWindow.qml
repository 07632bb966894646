import Holdara.Views
import QtQuick
import QtQuick.Controls

// The tray's drop-down: a frameless window sized by its view.
Window {
    id: root
    title: qsTr("Holdara status")
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: view.implicitWidth
    height: view.implicitHeight
    color: Theme.palette.window

    DropDownView {
        id: view
        anchors.fill: parent
    }

    Shortcut {
        sequence: "Escape"
        onActivated: root.hide()
    }
}
