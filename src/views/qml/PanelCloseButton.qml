import QtQuick
import QtQuick.Controls
import Holdara.Views

// The panel's small close control: an icon-only button that says "Close".
ActionButton {
    id: button
    implicitWidth: 24
    implicitHeight: 24
    padding: 4
    flat: true
    text: qsTr("Close")
    display: AbstractButton.IconOnly
    icon.name: "window-close-symbolic"
    icon.source: "qrc:/Holdara/Views/icons/window-close-symbolic.svg"
    icon.color: Theme.secondaryText
    icon.width: 14
    icon.height: 14
    focusPolicy: Qt.NoFocus
    background: FocusRing {
        shown: button.visualFocus
        fill: button.hovered || button.down ? Theme.palette.midlight : "transparent"
    }
    ToolTip.visible: hovered
    ToolTip.text: text
    ToolTip.delay: 500
}
