import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls

// A caption: the small font in a tone. Off screen, or without words, it
// leaves the accessibility tree.
Label {
    property int tone: Tone.Secondary

    Accessible.ignored: !visible || text === ""

    font.pixelSize: Theme.px(Theme.caption)
    wrapMode: Text.Wrap
    color: Theme.toneColor(tone)
}
