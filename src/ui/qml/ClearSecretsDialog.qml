import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls
import QtQuick.Layouts

// Asks before removing every stored secret; dismissing it (Cancel, Escape,
// a click outside) does nothing.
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

    footer: DialogButtonBox {
        ActionButton {
            text: qsTr("Cancel")
            focus: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        ActionButton {
            text: qsTr("Clear all secrets")
            palette.buttonText: Theme.red
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
            onClicked: {
                App.clearAllSecrets()
                dialog.close()
            }
        }
    }
}
