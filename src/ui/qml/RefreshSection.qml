import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Layouts

// How often holdings are read, and reading them now.
FormSection {
    id: section

    title: qsTr("Refresh")

    OptionPicker {
        id: interval
        title: qsTr("Update widgets")
        labels: SettingsForm.refreshLabels
        values: SettingsForm.refreshValues
        value: App.refreshInterval
        onPicked: seconds => App.setRefreshInterval(seconds)
    }

    SettingSwitch {
        text: qsTr("Only while markets are open")
        value: App.refreshOnlyWhileMarketOpen
        onFlipped: on => App.setRefreshOnlyWhileMarketOpen(on)
    }

    RowLayout {
        spacing: 8

        ActionButton {
            text: qsTr("Reset to default")
            enabled: App.refreshInterval !== SettingsForm.defaultRefreshInterval
            onClicked: {
                // Disabled once it has acted: the focus goes to the interval it reset.
                if (activeFocus)
                    interval.takeFocus()
                App.setRefreshInterval(SettingsForm.defaultRefreshInterval)
            }
        }
        ActionButton {
            text: App.isRefreshing ? qsTr("Refreshing…") : qsTr("Refresh now")
            icon.name: "view-refresh-symbolic"
            icon.source: "qrc:/Holdara/Shell/icons/Refresh.svg"
            enabled: !App.isRefreshing
            onClicked: App.refreshAll()
        }
    }

    Caption {
        text: qsTr("Default is hourly. Only while markets are open: during the US market's session, once after its close, and at start or wake. Use Show widget under each broker to open or hide that desktop panel.")
        Layout.fillWidth: true
    }

    Caption {
        visible: !SettingsForm.storeAvailable
        text: qsTr("The shared folder is unavailable, so widgets cannot read holdings. Check that %1 can be created.").arg(SettingsForm.sharedFolder)
        textFormat: Text.PlainText
        tone: Tone.Loss
        Layout.fillWidth: true
    }
}
