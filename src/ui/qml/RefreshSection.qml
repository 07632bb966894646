import QtQuick
import Holdara
import QtQuick.Layouts

// How often holdings are read, and reading them now.
FormSection {
    id: section

    readonly property var appState: AppContext.appState

    title: qsTr("Refresh")

    OptionPicker {
        title: qsTr("Update widgets")
        options: SettingsForm.refreshOptions
        valueKey: "seconds"
        value: section.appState.refreshInterval
        onPicked: seconds => section.appState.setRefreshInterval(seconds)
    }

    RowLayout {
        spacing: 8

        ActionButton {
            text: qsTr("Reset to default")
            enabled: section.appState.refreshInterval !== SettingsForm.defaultRefreshInterval
            onClicked: section.appState.setRefreshInterval(SettingsForm.defaultRefreshInterval)
        }
        ActionButton {
            text: section.appState.isRefreshing ? qsTr("Refreshing…") : qsTr("Refresh now")
            icon.name: "view-refresh-symbolic"
            icon.source: "qrc:/Holdara/icons/Refresh.svg"
            enabled: !section.appState.isRefreshing
            onClicked: section.appState.requestRefreshAll()
        }
    }

    Caption {
        text: qsTr("Default is hourly. Use Show widget under each broker to open or hide that desktop panel.")
        Layout.fillWidth: true
    }

    Caption {
        visible: !SettingsForm.storeAvailable
        text: qsTr("The shared folder is unavailable, so widgets cannot read holdings. Check that %1 can be created.").arg(SettingsForm.sharedFolder)
        tone: "red"
        Layout.fillWidth: true
    }
}
