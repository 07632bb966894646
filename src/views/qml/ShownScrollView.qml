import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// A scrolling area whose scroll bars are drawn whenever its content scrolls
// and are gone when it does not. It adds no group of its own to the
// accessibility tree; its scroll bars are named `scrollName`. Made on the
// template, so that no scroll bar of the style stays behind ours.
T.ScrollView {
    id: view

    required property string scrollName

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    Accessible.ignored: true

    ScrollBar.vertical: ShownScrollBar {
        parent: view
        x: view.mirrored ? 0 : view.width - width
        y: view.topPadding
        height: view.availableHeight
        Accessible.name: view.scrollName
    }
    ScrollBar.horizontal: ShownScrollBar {
        parent: view
        x: view.leftPadding
        y: view.height - height
        width: view.availableWidth
        Accessible.name: view.scrollName
    }
}
