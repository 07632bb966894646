import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Holdara.Views

// A column title that sorts by its column; the current column shows its direction.
ActionButton {
    id: button

    required property int column
    required property string title
    property bool current: false
    property bool ascending: false
    property real fontScale: 1
    property bool trailing: false

    text: title
    flat: true
    padding: 0
    // Only the desktop panels take the keyboard; the widgets take no input.
    focusPolicy: Qt.NoFocus
    Accessible.description: current ? (ascending ? qsTr("Sorted ascending") : qsTr("Sorted descending"))
                                    : ""
    background: FocusRing {
        shown: button.visualFocus
    }
    contentItem: Item {
        implicitHeight: label.implicitHeight
        Row {
            spacing: 2
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: button.trailing ? undefined : parent.left
            anchors.right: button.trailing ? parent.right : undefined
            Label {
                id: label
                text: button.title
                font.pixelSize: Theme.px(Theme.columnTitle, button.fontScale)
                font.weight: Font.DemiBold
                color: Theme.secondaryText
                anchors.verticalCenter: parent.verticalCenter
            }
            IconImage {
                visible: button.current
                name: button.ascending ? "pan-up-symbolic" : "pan-down-symbolic"
                source: button.ascending ? "qrc:/Holdara/Views/icons/pan-up-symbolic.svg"
                                         : "qrc:/Holdara/Views/icons/pan-down-symbolic.svg"
                color: Theme.secondaryText
                sourceSize.width: Theme.px(Theme.glyph, button.fontScale)
                sourceSize.height: Theme.px(Theme.glyph, button.fontScale)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
