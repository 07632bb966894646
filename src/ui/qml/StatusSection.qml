import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls
import QtQuick.Layouts

// When holdings were last read, the last failure, exporting the holdings and
// removing every secret.
FormSection {
    id: section

    title: qsTr("Status")

    Caption {
        text: App.lastUpdatedText
        Layout.fillWidth: true
    }

    Caption {
        visible: App.lastError.length > 0
        text: App.lastError
        textFormat: Text.PlainText
        tone: Tone.Loss
        Layout.fillWidth: true
    }

    ActionButton {
        text: qsTr("Export holdings…")
        onClicked: App.exportHoldings()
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
