import QtQuick
import QtQuick.Controls

// A desktop panel of one broker; its content comes with the panel view.
ApplicationWindow {
    required property string windowID
    title: windowID === "fidelity-desktop" ? qsTr("Fidelity Positions") : qsTr("Public Positions")
}
