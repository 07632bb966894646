import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls
import QtQuick.Layouts

// The Public broker: its API secret, its panel and its summary.
FormSection {
    id: section

    title: SettingsForm.publicBrand

    Loader {
        Layout.fillWidth: true
        sourceComponent: App.hasPublicSecret ? storedSecret : secretEntry
    }

    PanelToggle {
        windowId: WindowId.PublicDesktop
        value: App.showPublicPanel
    }

    SnapshotSummaryView {
        presentation: App.publicBroker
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
                onClicked: App.clearPublicSecret()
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
                text: App.publicSecretDraft
                onTextEdited: App.publicSecretDraft = text
                Layout.fillWidth: true
            }
            Caption {
                text: qsTr("Generate this in Public → Settings. It is never written to disk or git.")
                Layout.fillWidth: true
            }
            ActionButton {
                text: qsTr("Save secret to keyring")
                enabled: App.publicSecretDraft.trim().length > 0
                onClicked: App.savePublicSecretAndRefresh()
            }
        }
    }
}
