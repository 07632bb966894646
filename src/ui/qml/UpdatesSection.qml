import QtQuick
import Holdara
import QtQuick.Layouts

// This copy's version, the update check and the way to a newer version.
FormSection {
    id: section

    readonly property var appState: AppContext.appState

    title: qsTr("Updates")

    Caption {
        text: qsTr("This copy is %1.").arg(SettingsForm.currentVersionLabel)
        Layout.fillWidth: true
    }

    Caption {
        text: section.appState.updateStatus.message
        tone: SettingsForm.updateStatusTone
        Layout.fillWidth: true
    }

    RowLayout {
        spacing: 8

        ActionButton {
            text: section.appState.isUpdating ? qsTr("Checking…") : qsTr("Check for updates")
            icon.name: "view-refresh-symbolic"
            icon.source: "qrc:/Holdara/icons/Refresh.svg"
            enabled: !section.appState.isUpdating
            onClicked: section.appState.requestUpdateCheck()
        }
        ActionButton {
            visible: section.appState.updateStatus.kind === "available"
            text: qsTr("Go to download page")
            icon.name: "web-browser-symbolic"
            onClicked: Qt.openUrlExternally(SettingsForm.productPageURL)
        }
    }

    Caption {
        text: qsTr("The app cannot replace itself. Download the new version from %1 and install it.").arg(SettingsForm.downloadHost)
        Layout.fillWidth: true
    }
}
