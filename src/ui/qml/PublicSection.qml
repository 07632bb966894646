import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls
import QtQuick.Layouts

// The Public broker: its API secret, its panel and its summary.
FormSection {
    id: section

    // Set when the user removes the secret: the keyboard focus, which was on
    // the button that goes away, moves to the field that takes its place.
    property bool focusSecretField: false

    title: SettingsForm.publicBrand

    Loader {
        Layout.fillWidth: true
        sourceComponent: App.hasPublicSecret ? storedSecret : secretEntry
    }

    PanelToggle {
        windowId: WindowId.PublicDesktop
        brokerName: SettingsForm.publicBrand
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
                onClicked: {
                    section.focusSecretField = activeFocus
                    App.clearPublicSecret()
                }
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
                Component.onCompleted: {
                    if (section.focusSecretField)
                        forceActiveFocus(Qt.TabFocusReason)
                    section.focusSecretField = false
                }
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
