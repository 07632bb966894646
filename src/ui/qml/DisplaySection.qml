import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Layouts

// The font size of the desktop panels and the widgets.
FormSection {
    id: section

    title: qsTr("Display")

    OptionPicker {
        title: qsTr("Panel font size")
        labels: SettingsForm.fontScaleLabels
        values: SettingsForm.fontScaleValues
        value: App.panelFontScale
        onPicked: scale => App.setPanelFontScale(scale)
    }

    Caption {
        text: qsTr("Drag a panel corner to resize. Panels sit with normal windows, not on top of other apps. Close with the × in the panel.")
        Layout.fillWidth: true
    }
}
