import QtQuick
import Holdara
import QtQuick.Controls
import QtQuick.Layouts

// When holdings were last read, the last failure, and removing every secret.
FormSection {
    id: section

    readonly property var appState: AppContext.appState

    title: qsTr("Status")

    Caption {
        text: SettingsForm.lastUpdatedText
        Layout.fillWidth: true
    }

    Caption {
        visible: section.appState.lastError.length > 0
        text: section.appState.lastError
        tone: "red"
        Layout.fillWidth: true
    }

    ActionButton {
        text: qsTr("Clear all secrets")
        palette.buttonText: Theme.red
        onClicked: confirmation.open()
    }

    ClearSecretsDialog {
        id: confirmation
    }
}
