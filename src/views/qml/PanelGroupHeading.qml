import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Holdara.Views

// An account's heading in a panel's list: its name, its day move when it
// moved, and the divider above its rows.
Column {
    id: heading
    required property string name
    // The account's day percent text; empty when it is not shown.
    required property string move
    required property int moveTone
    property bool moveHidden: false
    property real fontScale: 1

    spacing: 4 * fontScale

    RowLayout {
        width: heading.width
        spacing: 0
        Label {
            text: heading.name
            textFormat: Text.PlainText
            font.pixelSize: Theme.px(Theme.small, heading.fontScale)
            font.weight: Font.DemiBold
            color: Theme.secondaryText
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        FigureLabel {
            visible: heading.move !== ""
            text: heading.move
            figureName: qsTr("Account day change")
            hidden: heading.moveHidden
            font.pixelSize: Theme.px(Theme.small, heading.fontScale)
            font.weight: Font.DemiBold
            font.family: "monospace"
            color: Theme.toneColor(heading.moveTone)
            Layout.leftMargin: Metrics.columnGap
        }
    }
    Rectangle {
        width: heading.width
        height: 1
        color: Theme.palette.mid
    }
}
