import QtQuick
import Holdara
import QtQuick.Controls
import QtQuick.Layouts

// One broker's current snapshot in brief: its message alone, or the totals,
// the time of the update and the first holdings.
ColumnLayout {
    id: view

    required property string broker

    spacing: 4
    Layout.fillWidth: true

    SnapshotSummaryModel {
        id: summary
        broker: view.broker
    }

    Caption {
        visible: summary.kind === "error" || summary.kind === "message"
        text: summary.message
        tone: summary.kind === "error" ? "red" : "secondary"
        Layout.fillWidth: true
    }

    Label {
        visible: summary.kind === "holdings"
        text: Money.usd(summary.totalValue) + "  " + Money.signedUsd(summary.dayChangeValue)
        font.pixelSize: 13
    }

    Caption {
        visible: summary.kind === "holdings"
        text: summary.updatedText
    }

    Repeater {
        model: summary.kind === "holdings" ? summary.rows : []

        delegate: RowLayout {
            required property var modelData

            Layout.fillWidth: true
            Accessible.role: Accessible.ListItem
            Accessible.name: [modelData.label, modelData.accountName, value.text, percent.text].join(", ")

            Label {
                text: modelData.label
                font.family: "monospace"
                font.pixelSize: 12
                elide: Text.ElideRight
                Layout.preferredWidth: 88
            }
            Label {
                text: modelData.accountName
                font.pixelSize: 11
                color: Theme.secondaryText
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
            Label {
                id: value
                text: Money.usd(modelData.value)
                font.pixelSize: 12
            }
            Label {
                id: percent
                text: Money.percent(modelData.dayPercent)
                color: Theme.gainColor(modelData.dayPercent)
                font.pixelSize: 12
            }
        }
    }
}
