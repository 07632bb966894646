import QtQuick
import QtQuick.Controls
import Holdara.Views
import Holdara.Widgets

// A placed widget on the desktop. Dragging moves it; the right button opens
// its menu: the other size, removal, and the gallery to add another.
Window {
    id: widget

    required property WidgetHost host
    required property BrokerPresentation presentation
    // Its size now and the other one its menu offers.
    required property WidgetFamilyChoice family
    // Whether a compositor blends the window's transparent parts.
    property bool compositing: true

    color: "transparent"

    WidgetSurface {
        anchors.fill: parent
        presentation: widget.presentation
        maxRows: widget.family.maxRows
        translucent: widget.compositing
        rounded: widget.compositing
        // A flood of reloads must not hold up the host's other widgets.
        asynchronous: true
    }

    MouseArea {
        id: mover

        // Where the pointer grabbed the widget, relative to its corner.
        property point grab

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => {
            if (mouse.button === Qt.RightButton) {
                menu.popup()
                return
            }
            // The widget has not moved yet, so the press's own place is exact.
            grab = Qt.point(mouse.x, mouse.y)
        }
        onPositionChanged: mouse => {
            if (mouse.buttons & Qt.LeftButton)
                follow()
        }
        // The window manager may take the first moves of a drag for itself:
        // the release puts the widget where the pointer ends in any case.
        onReleased: mouse => {
            if (mouse.button !== Qt.LeftButton)
                return
            follow()
            widget.host.moved(widget)
        }

        function follow() {
            const pointer = widget.host.cursorPosition()
            widget.x = pointer.x - grab.x
            widget.y = pointer.y - grab.y
        }
    }

    Menu {
        id: menu

        MenuItem {
            text: widget.family.otherTitle
            onTriggered: widget.host.setFamily(widget, widget.family.other)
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
