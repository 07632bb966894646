import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls

// A caption: the small font in a tone.
Label {
    property int tone: Tone.Secondary

    font.pixelSize: Theme.px(Theme.caption)
    wrapMode: Text.Wrap
    color: Theme.toneColor(tone)
}
