import QtQuick
import Holdara
import QtQuick.Controls

// A caption: the small font in a tone ("secondary", "green" or "red").
Label {
    property string tone: "secondary"

    font.pixelSize: 12
    wrapMode: Text.Wrap
    color: tone === "green" ? Theme.green : (tone === "red" ? Theme.red : Theme.secondaryText)
}
