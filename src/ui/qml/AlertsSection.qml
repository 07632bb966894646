import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Layouts

// Desktop notifications of large day moves, and a sample notice.
FormSection {
    title: qsTr("Alerts")

    SettingSwitch {
        text: qsTr("Notify me of large moves")
        value: Alerts.enabled
        onFlipped: on => Alerts.enabled = on
    }

    ThresholdPicker {
        title: qsTr("A broker's day change of at least")
        value: Alerts.brokerPercent
        minimum: Alerts.minimumPercent
        maximum: Alerts.maximumPercent
        enabled: Alerts.enabled
        onPicked: percent => Alerts.brokerPercent = percent
    }

    ThresholdPicker {
        title: qsTr("A position's day change of at least")
        value: Alerts.positionPercent
        minimum: Alerts.minimumPercent
        maximum: Alerts.maximumPercent
        enabled: Alerts.enabled
        onPicked: percent => Alerts.positionPercent = percent
    }

    RowLayout {
        spacing: 8

        ActionButton {
            text: qsTr("Send a test notification")
            onClicked: Alerts.sendTestNotification()
        }
    }

    Caption {
        text: qsTr("At most one alert for a broker or a position per trading day, and one more only if the move grows by another full threshold; none while figures are not current or markets are closed. An expired Fidelity session or a rejected Public secret is always announced.")
        Layout.fillWidth: true
    }
}
