import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Holdara.Views

// One position: label, quantity, then value and day percent at the right.
// The widths match the column header's so titles sit over their values.
// Screen readers hear the row as one list item that reads the whole line.
RowLayout {
    id: row
    property string spokenText
    required property string label
    required property string quantity
    required property string value
    required property string change
    required property int tone
    property real fontScale: 1
    property bool showsQuantity: true
    property bool amountsHidden: false
    property bool percentsHidden: false

    spacing: 0
    Accessible.role: Accessible.ListItem
    Accessible.name: spokenText

    Label {
        text: row.label
        textFormat: Text.PlainText
        font.pixelSize: Theme.px(Theme.label, row.fontScale)
        font.weight: Font.DemiBold
        font.family: "monospace"
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.ignored: true
        Layout.preferredWidth: Theme.columnWidth(Metrics.symbolColumn, row.fontScale)
    }
    FigureLabel {
        text: row.quantity
        figureName: qsTr("Quantity")
        hidden: row.amountsHidden
        visible: row.showsQuantity
        Accessible.ignored: true
        font.pixelSize: Theme.px(Theme.small, row.fontScale)
        color: Theme.secondaryText
        elide: Text.ElideRight
        Layout.preferredWidth: Theme.columnWidth(Metrics.quantityColumn, row.fontScale)
    }
    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: Metrics.columnGap
    }
    // Large amounts shrink rather than lose digits.
    FigureLabel {
        text: row.value
        figureName: qsTr("Value")
        hidden: row.amountsHidden
        Accessible.ignored: true
        font.pixelSize: Theme.px(Theme.label, row.fontScale)
        font.family: "monospace"
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.px(Theme.label * 0.6, row.fontScale)
        horizontalAlignment: Text.AlignRight
        Layout.preferredWidth: Theme.columnWidth(Metrics.valueColumn, row.fontScale)
    }
    FigureLabel {
        text: row.change
        figureName: qsTr("Day change")
        hidden: row.percentsHidden
        Accessible.ignored: true
        font.pixelSize: Theme.px(Theme.small, row.fontScale)
        font.family: "monospace"
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.px(Theme.small * 0.6, row.fontScale)
        horizontalAlignment: Text.AlignRight
        color: Theme.toneColor(row.tone)
        Layout.preferredWidth: Theme.columnWidth(Metrics.changeColumn, row.fontScale)
    }
}
