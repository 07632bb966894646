import QtQuick
import QtQuick.Controls

// A scroll bar that is drawn whenever its content scrolls, and is gone when
// it does not. A screen reader hears its name and how far the content is
// scrolled, from 0 to 100 (Qt Quick reads a value, minimumValue and
// maximumValue from the item).
ScrollBar {
    id: bar

    readonly property real value: size < 1 ? Math.round(position / (1 - size) * 100) : 0
    readonly property real minimumValue: 0
    readonly property real maximumValue: 100

    policy: ScrollBar.AlwaysOn
    visible: size < 1
    Accessible.ignored: !visible
}
