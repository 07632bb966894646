import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Holdara

// An account's heading in a panel's list: its name, its day move when it
// moved, and the divider above its rows.
Column {
    id: heading
    required property string name
    // The account's day percent text; empty when it is not shown.
    required property string move
    required property int moveSign
    property real fontScale: 1

    spacing: 4 * fontScale

    RowLayout {
        width: heading.width
        spacing: 0
        Label {
            text: heading.name
            font.pixelSize: 10 * heading.fontScale
            font.weight: Font.DemiBold
            color: Theme.secondaryText
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Label {
            visible: heading.move !== ""
            text: heading.move
            font.pixelSize: 10 * heading.fontScale
            font.weight: Font.DemiBold
            font.family: "monospace"
            color: Theme.gainColor(heading.moveSign)
            Layout.leftMargin: 8
        }
    }
    Rectangle {
        width: heading.width
        height: 1
        color: Theme.palette.mid
    }
}
