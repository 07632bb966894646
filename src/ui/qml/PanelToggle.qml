import QtQuick
import Holdara.Shell
import Holdara.Views

// "Show widget" for one desktop panel; a screen reader hears whose panel. Whoever changes the panel's flag while
// the form is open (this switch, the panel's own close control), the flag is
// stored again and the panel window follows it.
SettingSwitch {
    id: toggle

    required property int windowId
    required property string brokerName
    property bool onScreen: false

    text: qsTr("Show widget")
    Accessible.name: qsTr("Show %1 widget").arg(brokerName)
    onFlipped: on => App.setPanelVisible(windowId, on)
    onValueChanged: {
        if (!onScreen)
            return
        App.setPanelVisible(windowId, value)
        if (value)
            Windows.open(windowId)
        else
            Windows.close(windowId)
    }
    Component.onCompleted: onScreen = true
}
