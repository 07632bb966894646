import QtQuick
import Holdara
import QtQuick.Controls
import QtQuick.Layouts

// The Public broker: its API secret, its panel and its summary.
FormSection {
    id: section

    readonly property var appState: AppContext.appState

    title: SettingsForm.publicBrand

    Loader {
        Layout.fillWidth: true
        sourceComponent: section.appState.hasPublicSecret ? storedSecret : secretEntry
    }

    PanelToggle {
        windowID: "public-desktop"
        value: section.appState.showPublicPanel
    }

    SnapshotSummaryView {
        broker: "public"
    }

    Component {
        id: storedSecret

        ColumnLayout {
            spacing: 8

            Label {
                text: qsTr("API secret stored in keyring")
                color: Theme.secondaryText
                leftPadding: 0
            }
            ActionButton {
                text: qsTr("Remove Public secret")
                palette.buttonText: Theme.red
                onClicked: section.appState.requestClearPublicSecret()
            }
        }
    }

    Component {
        id: secretEntry

        ColumnLayout {
            spacing: 8

            SecretField {
                id: field
                placeholderText: qsTr("Paste Individual API secret")
                text: section.appState.publicSecretDraft
                onTextEdited: section.appState.publicSecretDraft = text
                Layout.fillWidth: true
            }
            Caption {
                text: qsTr("Generate this in Public → Settings. It is never written to disk or git.")
                Layout.fillWidth: true
            }
            ActionButton {
                text: qsTr("Save secret to keyring")
                enabled: section.appState.publicSecretDraft.trim().length > 0
                onClicked: section.appState.requestSavePublicSecretAndRefresh()
            }
        }
    }
}
