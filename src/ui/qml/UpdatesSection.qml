import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Layouts

// This copy's version, the update check and the way to a newer version.
FormSection {
    id: section

    title: qsTr("Updates")

    Caption {
        text: qsTr("This copy is %1.").arg(SettingsForm.currentVersionLabel)
        Layout.fillWidth: true
    }

    Caption {
        text: App.updateMessage
        textFormat: Text.PlainText
        tone: App.updateTone
        Layout.fillWidth: true
    }

    RowLayout {
        spacing: 8

        ActionButton {
            text: App.isUpdating ? qsTr("Checking…") : qsTr("Check for updates")
            icon.name: "view-refresh-symbolic"
            icon.source: "qrc:/Holdara/Shell/icons/Refresh.svg"
            enabled: !App.isUpdating
            onClicked: App.checkForAppUpdate()
        }
        ActionButton {
            visible: App.updateState === App.Available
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
