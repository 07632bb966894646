import QtQuick
import QtQuick.Controls

// A placed widget on the desktop. Dragging moves it; the right button opens
// its menu: the other size, removal, and the gallery to add another.
Window {
    id: widget

    required property QtObject host
    property var view: ({})
    property string otherFamily
    property string otherFamilyTitle
    // Whether a compositor blends the window's transparent parts.
    property bool compositing: true

    color: "transparent"

    WidgetSurface {
        anchors.fill: parent
        view: widget.view
        translucent: widget.compositing
        rounded: widget.compositing
    }

    MouseArea {
        id: mover

        property point grab

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => {
            if (mouse.button === Qt.RightButton)
                menu.popup()
            else
                grab = Qt.point(mouse.x, mouse.y)
        }
        onPositionChanged: mouse => {
            if (!(mouse.buttons & Qt.LeftButton))
                return
            const point = mapToGlobal(mouse.x, mouse.y)
            widget.x = point.x - grab.x
            widget.y = point.y - grab.y
        }
        onReleased: mouse => {
            if (mouse.button === Qt.LeftButton)
                widget.host.moved(widget)
        }
    }

    Menu {
        id: menu

        MenuItem {
            text: widget.otherFamilyTitle
            onTriggered: widget.host.setFamily(widget, widget.otherFamily)
        }
        MenuItem {
            text: qsTr("Remove widget")
            onTriggered: widget.host.remove(widget)
        }
        MenuItem {
            text: qsTr("Add widget…")
            onTriggered: widget.host.showGallery()
        }
    }
}
