import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls
import QtQuick.Layouts

// Fidelity: the session in the sign-in window, its panel and its summary.
FormSection {
    id: section

    title: qsTr("Fidelity")

    Caption {
        text: qsTr("Fidelity has no official retail API. Sign in on their site in the in-app browser. Cookies stay in keyring; this app never stores your password.")
        Layout.fillWidth: true
    }

    RowLayout {
        spacing: 8

        ActionButton {
            id: signIn
            text: App.fidelitySignedIn ? qsTr("Open Fidelity session…") : qsTr("Sign in to Fidelity…")
            onClicked: Windows.open(WindowId.FidelityLogin)
        }
        ActionButton {
            visible: App.fidelitySignedIn
            text: qsTr("Sign out")
            palette.buttonText: Theme.red
            onClicked: {
                // This button goes away: the focus stays beside it.
                if (activeFocus)
                    signIn.forceActiveFocus(Qt.TabFocusReason)
                App.signOutFidelity()
            }
        }
    }

    PanelToggle {
        windowId: WindowId.FidelityDesktop
        brokerName: qsTr("Fidelity")
        value: App.showFidelityPanel
    }

    SnapshotSummaryView {
        presentation: App.fidelityBroker
    }
}
