import QtQuick
import QtQuick.Controls

// A figure's text. Masked, a screen reader hears what the figure is and that
// it is hidden, never the mask read out character by character. Off screen,
// it leaves the accessibility tree.
Label {
    // What the figure is ("Total"), spoken with its value when `namesValue`
    // and alone, followed by "hidden", when masked.
    property string figureName
    property bool namesValue: false
    property bool hidden: false

    Accessible.ignored: !visible || text === ""

    Accessible.name: hidden ? qsTr("%1, hidden").arg(figureName)
                            : namesValue ? qsTr("%1 %2").arg(figureName).arg(text) : text
}
