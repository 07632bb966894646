import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls
import QtQuick.Layouts

// The settings form: broker set-up, panels, font size, updates, login item,
// refresh interval and alerts. Every control reads and writes the shared application
// state; coming on screen starts it.
ShownScrollView {
    id: view

    scrollName: qsTr("Scroll settings")
    contentWidth: availableWidth
    clip: true

    // Keeps the control that takes the keyboard focus in sight.
    function reveal(item) {
        if (!item || !view.contentItem || !item.visible)
            return
        const flick = view.contentItem
        const top = item.mapToItem(form, 0, 0).y - 12
        const bottom = top + item.height + 24
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top)
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, bottom - flick.height)
    }

    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() {
            const item = view.Window.activeFocusItem
            for (let up = item; up; up = up.parent) {
                if (up === form) {
                    view.reveal(item)
                    return
                }
            }
        }
    }

    ColumnLayout {
        id: form

        width: view.availableWidth - 40
        x: 20
        spacing: 18

        Item { implicitHeight: 2 }
        PublicSection {}
        FidelitySection {}
        StatusSection {}
        DisplaySection {}
        UpdatesSection {}
        StartupSection {}
        RefreshSection {}
        AlertsSection {}
        Item { implicitHeight: 2 }
    }

    Component.onCompleted: App.start()
}
