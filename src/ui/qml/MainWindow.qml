import QtQuick
import QtQuick.Controls

// The "main" window; its settings content comes with the settings view.
ApplicationWindow {
    title: qsTr("Holdara")
}
