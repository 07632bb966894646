import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls
import QtQuick.Layouts

// One group of the settings form: a header over a framed column of rows.
ColumnLayout {
    id: section

    required property string title
    default property alias content: rows.data

    Layout.fillWidth: true
    spacing: 6
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Label {
        text: section.title
        font.pixelSize: Theme.px(Theme.body)
        font.bold: true
    }

    // Only draws the frame: its rows belong to the section's grouping.
    Frame {
        Layout.fillWidth: true
        padding: 12
        Accessible.ignored: true

        ColumnLayout {
            id: rows
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
        }
    }
}
