import QtQuick
import Holdara

// "Show widget" for one desktop panel. Whoever changes the panel's flag while
// the form is open (this switch, the panel's own close control), the flag is
// stored again and the panel window follows it.
SettingSwitch {
    id: toggle

    required property string windowID
    property bool onScreen: false

    text: qsTr("Show widget")
    onFlipped: on => AppContext.appState.setPanelVisible(windowID, on)
    onValueChanged: {
        if (!onScreen)
            return
        AppContext.appState.setPanelVisible(windowID, value)
        if (value)
            AppContext.windows.open(windowID)
        else
            AppContext.windows.close(windowID)
    }
    Component.onCompleted: onScreen = true
}
