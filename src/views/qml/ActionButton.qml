import QtQuick
import QtQuick.Controls

// Every button of the application: the screen reader's Press action and the
// Return key act on it as a click does, and only while it is enabled. Its
// symbolic icon takes the colour of its text, light on a dark palette. A
// hidden button leaves the accessibility tree.
Button {
    icon.color: palette.buttonText
    Accessible.ignored: !visible
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
}
