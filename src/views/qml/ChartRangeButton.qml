import QtQuick
import QtQuick.Controls
import Holdara.Views

// One range of the value chart: a small button that shows, and tells a
// screen reader, whether its range is the one charted.
ActionButton {
    id: button

    property real fontScale: 1
    // The range's name in words ("1 month"); the button shows its short form.
    property string rangeName

    flat: true
    padding: 2
    leftPadding: 5
    rightPadding: 5
    font.pixelSize: Theme.px(Theme.small, fontScale)
    font.weight: checked ? Font.DemiBold : Font.Normal
    Accessible.name: rangeName
    Accessible.checkable: true
    Accessible.checked: checked
    background: Rectangle {
        radius: 4
        color: button.checked ? Qt.rgba(Theme.palette.highlight.r, Theme.palette.highlight.g,
                                        Theme.palette.highlight.b, 0.28)
                              : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.palette.highlight
    }
}
