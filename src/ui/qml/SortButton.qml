import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Holdara

// A column title that sorts by its column; the current column shows its direction.
ActionButton {
    id: button
    // "symbol", "quantity", "value" or "change".
    required property string column
    required property string title
    property bool current: false
    property bool ascending: false
    property real fontScale: 1
    property bool trailing: false

    text: title
    flat: true
    padding: 0
    focusPolicy: Qt.NoFocus
    Accessible.description: current ? (ascending ? qsTr("Sorted ascending") : qsTr("Sorted descending"))
                                    : ""
    background: Item {}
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
                font.pixelSize: 9 * button.fontScale
                font.weight: Font.DemiBold
                color: Theme.secondaryText
                anchors.verticalCenter: parent.verticalCenter
            }
            IconImage {
                visible: button.current
                name: button.ascending ? "pan-up-symbolic" : "pan-down-symbolic"
                source: button.ascending ? "qrc:/Holdara/icons/pan-up-symbolic.svg"
                                         : "qrc:/Holdara/icons/pan-down-symbolic.svg"
                color: Theme.secondaryText
                sourceSize.width: Math.round(7 * button.fontScale)
                sourceSize.height: Math.round(7 * button.fontScale)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
