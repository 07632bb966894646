import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls

// The application's main window: the settings form.
ApplicationWindow {
    title: qsTr("Holdara")
    width: 640
    height: 560
    minimumWidth: 560
    minimumHeight: 480

    SettingsView {
        anchors.fill: parent
    }
}
