import QtQuick
import Holdara
import QtQuick.Controls
import QtQuick.Layouts

// Fidelity: the session in the sign-in window, its panel and its summary.
FormSection {
    id: section

    readonly property var appState: AppContext.appState

    title: qsTr("Fidelity")

    Caption {
        text: qsTr("Fidelity has no official retail API. Sign in on their site in the in-app browser. Cookies stay in keyring; this app never stores your password.")
        Layout.fillWidth: true
    }

    RowLayout {
        spacing: 8

        ActionButton {
            text: section.appState.fidelitySignedIn ? qsTr("Open Fidelity session…")
                                                    : qsTr("Sign in to Fidelity…")
            onClicked: AppContext.windows.open("fidelity-login")
        }
        ActionButton {
            visible: section.appState.fidelitySignedIn
            text: qsTr("Sign out")
            palette.buttonText: Theme.red
            onClicked: section.appState.requestSignOutFidelity()
        }
    }

    PanelToggle {
        windowID: "fidelity-desktop"
        value: section.appState.showFidelityPanel
    }

    SnapshotSummaryView {
        broker: "fidelity"
    }
}
