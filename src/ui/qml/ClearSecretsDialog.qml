import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls
import QtQuick.Layouts

// Asks before removing every stored secret; dismissing it (Cancel, Escape,
// a click outside) does nothing. Cancel, where the focus starts, stands left
// of the removal, so that Tab walks them in the order they are seen.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 48 : 420)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTr("Remove the Public API secret and Fidelity cookies from the keyring?")

    header: Label {
        text: dialog.title
        wrapMode: Text.Wrap
        font.bold: true
        padding: 16
    }

    footer: Item {
        implicitWidth: buttons.implicitWidth + 32
        implicitHeight: buttons.implicitHeight + 32

        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            ActionButton {
                text: qsTr("Cancel")
                focus: true
                onClicked: dialog.reject()
            }
            ActionButton {
                text: qsTr("Clear all secrets")
                palette.buttonText: Theme.red
                onClicked: {
                    App.clearAllSecrets()
                    dialog.close()
                }
            }
        }
    }
}
