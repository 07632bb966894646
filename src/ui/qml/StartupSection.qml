import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Layouts

// Whether Holdara starts when the user logs in.
FormSection {
    title: qsTr("Startup")

    SettingSwitch {
        text: qsTr("Open Holdara at login")
        value: App.launchAtLogin
        onFlipped: on => App.setLaunchAtLogin(on)
    }

    Caption {
        text: qsTr("Keeps the tray app and desktop panels running after you restart.")
        Layout.fillWidth: true
    }
}
