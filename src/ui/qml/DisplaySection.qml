import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Layouts

// The font size of the desktop panels and the widgets, and which figures
// every surface hides.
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

    OptionPicker {
        title: qsTr("Privacy")
        labels: [qsTr("Show figures"), qsTr("Hide amounts"), qsTr("Hide all figures")]
        values: [App.Off, App.Amounts, App.All]
        value: App.privacy
        onPicked: level => App.setPrivacy(level)
    }

    Caption {
        text: qsTr("Hides figures in the tray, the drop-down, the panels, the widgets and the desktop's search while you share your screen. The eye in the drop-down switches it too.")
        Layout.fillWidth: true
    }

    Caption {
        text: qsTr("Drag a panel corner to resize. Panels sit with normal windows, not on top of other apps. Close with the × in the panel.")
        Layout.fillWidth: true
    }
}
