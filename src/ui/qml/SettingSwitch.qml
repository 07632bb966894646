import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls

// A switch that shows `value` and reports the user's flips through `flipped`;
// the value it shows stays bound to `value`, so a refused change flips back.
// The screen reader's Press and Toggle actions flip it as a click does.
Switch {
    id: control

    required property bool value
    signal flipped(bool on)

    function flip() {
        if (!enabled)
            return
        toggle()
        toggled()
    }

    checked: value
    Accessible.name: text
    Accessible.onPressAction: flip()
    Accessible.onToggleAction: flip()

    onToggled: {
        const on = checked
        checked = Qt.binding(() => control.value)
        flipped(on)
    }
}
