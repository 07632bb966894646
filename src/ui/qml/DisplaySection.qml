import QtQuick
import Holdara
import QtQuick.Layouts

// The font size of the desktop panels and the widgets.
FormSection {
    id: section

    title: qsTr("Display")

    OptionPicker {
        title: qsTr("Panel font size")
        options: SettingsForm.fontScaleOptions
        valueKey: "scale"
        value: AppContext.appState.panelFontScale
        onPicked: scale => AppContext.appState.setPanelFontScale(scale)
    }

    Caption {
        text: qsTr("Drag a panel corner to resize. Panels sit with normal windows, not on top of other apps. Close with the × in the panel.")
        Layout.fillWidth: true
    }
}
