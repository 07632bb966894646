import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Holdara

// One position: label, quantity, then value and day percent at the right.
// The widths match the column header's so titles sit over their values.
RowLayout {
    id: row
    required property string label
    required property string quantity
    required property string value
    required property string change
    required property int changeSign
    property real fontScale: 1

    spacing: 0

    Label {
        text: row.label
        font.pixelSize: 11 * row.fontScale
        font.weight: Font.DemiBold
        font.family: "monospace"
        elide: Text.ElideRight
        maximumLineCount: 1
        Layout.preferredWidth: 72 * row.fontScale
    }
    Label {
        text: row.quantity
        font.pixelSize: 10 * row.fontScale
        color: Theme.secondaryText
        elide: Text.ElideRight
        Layout.preferredWidth: 44 * row.fontScale
    }
    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 8
    }
    // Large amounts shrink rather than lose digits.
    Label {
        text: row.value
        font.pixelSize: 11 * row.fontScale
        font.family: "monospace"
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(7 * row.fontScale)
        horizontalAlignment: Text.AlignRight
        Layout.preferredWidth: 72 * row.fontScale
    }
    Label {
        text: row.change
        font.pixelSize: 10 * row.fontScale
        font.family: "monospace"
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(6 * row.fontScale)
        horizontalAlignment: Text.AlignRight
        color: Theme.gainColor(row.changeSign)
        Layout.preferredWidth: 58 * row.fontScale
    }
}
