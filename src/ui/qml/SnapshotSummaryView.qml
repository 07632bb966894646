import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls
import QtQuick.Layouts

// One broker's current snapshot in brief: its message alone, or the totals,
// the time of the update, why the figures are not current (when they are
// not) and the first holdings.
ColumnLayout {
    id: view

    required property BrokerPresentation presentation
    readonly property bool holdings: presentation.showsTotals

    spacing: 4
    Layout.fillWidth: true

    Caption {
        visible: !view.holdings && text !== ""
        text: view.presentation.message
        textFormat: Text.PlainText
        tone: view.presentation.state === BrokerPresentation.Error ? Tone.Loss : Tone.Secondary
        Layout.fillWidth: true
    }

    FigureLabel {
        visible: view.holdings
        text: view.presentation.totalsLine
        figureName: qsTr("Total and day change")
        hidden: view.presentation.amountsHidden
        font.pixelSize: Theme.px(Theme.body)
    }

    Caption {
        visible: view.holdings
        text: view.presentation.updatedText
    }

    Caption {
        visible: view.holdings && text !== ""
        text: view.presentation.healthLine
        textFormat: Text.PlainText
        tone: Tone.Loss
        Layout.fillWidth: true
    }

    Repeater {
        model: view.holdings ? view.presentation.summaryRows : null

        delegate: RowLayout {
            id: row

            required property string label
            required property string accountName
            required property string value
            required property string dayPercent
            required property int tone

            Layout.fillWidth: true
            Accessible.role: Accessible.ListItem
            Accessible.name: [label, accountName,
                              view.presentation.amountsHidden ? qsTr("value hidden") : value,
                              view.presentation.percentsHidden ? qsTr("day change hidden")
                                                               : dayPercent].join(", ")

            Label {
                text: row.label
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: Theme.px(Theme.caption)
                elide: Text.ElideRight
                Layout.preferredWidth: Theme.columnWidth(88)
            }
            Label {
                text: row.accountName
                textFormat: Text.PlainText
                font.pixelSize: Theme.px(Theme.label)
                color: Theme.secondaryText
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
            Label {
                text: row.value
                font.pixelSize: Theme.px(Theme.caption)
            }
            Label {
                text: row.dayPercent
                color: Theme.toneColor(row.tone)
                font.pixelSize: Theme.px(Theme.caption)
            }
        }
    }
}
