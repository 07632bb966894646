import Holdara.Shell
import Holdara.Views
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One broker's latest snapshot: name and time, then its value, day change,
// trend line and count, or why there is none. Figures that are not current stay, dimmed,
// under a line that says why. (Qt 6.4 has no font features; the default
// fonts have digits of equal width.)
Rectangle {
    id: card
    required property BrokerPresentation presentation
    readonly property bool ok: presentation.showsTotals
    readonly property real figureOpacity: presentation.figuresDimmed ? 0.55 : 1

    radius: 10
    color: Theme.cardTint
    implicitHeight: rows.implicitHeight + 20
    Accessible.role: Accessible.Grouping
    Accessible.name: presentation.title

    ColumnLayout {
        id: rows
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: card.presentation.title
                font.pixelSize: Theme.px(Theme.label)
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            Label {
                Accessible.ignored: text === ""
                text: card.presentation.timeText
                font.pixelSize: Theme.px(Theme.small)
                color: Theme.secondaryText
            }
        }

        RowLayout {
            visible: card.ok
            opacity: card.figureOpacity
            Layout.fillWidth: true
            FigureLabel {
                text: card.presentation.totalText
                figureName: qsTr("Total")
                hidden: card.presentation.amountsHidden
                font.pixelSize: Theme.px(Theme.heading)
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignBaseline
            }
            Item { Layout.fillWidth: true }
            FigureLabel {
                text: card.presentation.dayChangeText
                figureName: qsTr("Day change")
                hidden: card.presentation.amountsHidden
                font.pixelSize: Theme.px(Theme.small)
                color: Theme.toneColor(card.presentation.dayChangeTone)
                Layout.alignment: Qt.AlignBaseline
            }
            FigureLabel {
                text: card.presentation.dayPercentText
                figureName: qsTr("Day change percent")
                hidden: card.presentation.percentsHidden
                font.pixelSize: Theme.px(Theme.small)
                color: Theme.toneColor(card.presentation.dayPercentTone)
                Layout.alignment: Qt.AlignBaseline
            }
        }
        Sparkline {
            presentation: card.presentation
            opacity: card.figureOpacity
            Layout.fillWidth: true
            Layout.preferredHeight: 24
        }
        Label {
            visible: card.ok
            Accessible.ignored: !visible
            opacity: card.figureOpacity
            text: card.presentation.positionsText
            font.pixelSize: Theme.px(Theme.small)
            color: Theme.secondaryText
        }

        Label {
            visible: card.ok && text !== ""
            Accessible.ignored: !visible
            text: card.presentation.healthLine
            textFormat: Text.PlainText
            font.pixelSize: Theme.px(Theme.small)
            font.weight: Font.DemiBold
            color: Theme.palette.windowText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        Label {
            visible: !card.ok
            Accessible.ignored: !visible
            text: card.presentation.statusLine
            textFormat: Text.PlainText
            font.pixelSize: Theme.px(Theme.small)
            color: Theme.secondaryText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        ActionButton {
            visible: card.presentation.offersSignIn
            text: qsTr("Sign in…")
            Accessible.name: qsTr("Sign in to %1").arg(card.presentation.title)
            onClicked: Windows.open(WindowId.FidelityLogin)
        }
        ActionButton {
            visible: card.presentation.offersSettings
            text: qsTr("Open settings")
            onClicked: Windows.open(WindowId.Main)
        }
    }
}
