import Holdara
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One broker's latest snapshot: name and time, then its value, day change
// and count, or why there is none. (Qt 6.4 has no font features; the default
// fonts have digits of equal width.)
Rectangle {
    id: card
    required property var snapshot
    readonly property bool ok: StatusText.isOk(snapshot)

    radius: 10
    color: Qt.rgba(Theme.palette.windowText.r, Theme.palette.windowText.g,
                   Theme.palette.windowText.b, 0.07)
    implicitHeight: rows.implicitHeight + 20
    Accessible.role: Accessible.Grouping
    Accessible.name: StatusText.brokerTitle(snapshot)

    ColumnLayout {
        id: rows
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: StatusText.brokerTitle(card.snapshot)
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            Label {
                text: StatusText.updatedTime(card.snapshot)
                font.pixelSize: 10
                color: Theme.secondaryText
            }
        }

        RowLayout {
            visible: card.ok
            Layout.fillWidth: true
            Label {
                text: Money.usd(card.snapshot.totalValue)
                font.pixelSize: 15
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignBaseline
            }
            Item { Layout.fillWidth: true }
            Label {
                text: StatusText.changeLine(card.snapshot)
                font.pixelSize: 10
                color: Theme.gainColor(card.snapshot.dayChangeValue)
                Layout.alignment: Qt.AlignBaseline
            }
        }
        Label {
            visible: card.ok
            text: StatusText.countLine(card.snapshot)
            font.pixelSize: 10
            color: Theme.secondaryText
        }

        Label {
            visible: !card.ok
            text: StatusText.statusLine(card.snapshot)
            font.pixelSize: 10
            color: Theme.secondaryText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
