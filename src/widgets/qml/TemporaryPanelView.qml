import QtQuick
import QtQuick.Controls
import Holdara

// TEMPORARY stand-in for the shared PortfolioPanelView until that view is
// merged here: the same inputs, header, message, column titles and account
// groups (largest first, rows by value, descending, limited to maxRows).
Item {
    id: panel

    property var snapshot: ({})
    property bool scrollable: false
    property real fontScale: 1
    property int maxRows: -1
    property bool showsClose: false

    readonly property bool isOk: snapshot.status === "ok"
    readonly property var positions: snapshot.positions ?? []

    function groups() {
        const byKey = {}
        const order = []
        for (const position of positions) {
            const key = position.accountId !== undefined && position.accountId !== null
                ? position.accountId : position.displayAccountName
            if (!(key in byKey)) {
                byKey[key] = { id: key, name: position.displayAccountName, positions: [], total: 0 }
                order.push(key)
            }
            byKey[key].positions.push(position)
            byKey[key].total += position.effectiveValue
        }
        const sorted = order.map(key => byKey[key]).sort((a, b) => b.total - a.total)
        let remaining = maxRows
        const result = []
        for (const group of sorted) {
            if (remaining <= 0)
                break
            const rows = group.positions.slice().reverse()
                .sort((a, b) => b.effectiveValue - a.effectiveValue).slice(0, remaining)
            remaining -= rows.length
            result.push({ name: group.name, positions: rows })
        }
        return result
    }

    Column {
        width: parent.width
        spacing: 8 * panel.fontScale

        Item {
            width: parent.width
            height: Math.max(title.height, change.height)

            Column {
                id: title
                spacing: 2
                Label {
                    text: panel.snapshot.broker === "public" ? qsTr("Public") : qsTr("Fidelity")
                    font.pixelSize: 11 * panel.fontScale
                    font.weight: Font.DemiBold
                    color: Theme.secondaryText
                }
                Label {
                    visible: panel.isOk
                    text: Money.usd(panel.snapshot.totalValue ?? 0)
                    font.pixelSize: 20 * panel.fontScale
                    font.weight: Font.DemiBold
                }
            }
            Column {
                id: change
                anchors.right: parent.right
                visible: panel.isOk
                spacing: 2
                Label {
                    anchors.right: parent.right
                    text: Money.signedUsd(panel.snapshot.dayChangeValue ?? 0)
                    font.pixelSize: 11 * panel.fontScale
                    color: Theme.gainColor(panel.snapshot.dayChangeValue ?? 0)
                }
                Label {
                    anchors.right: parent.right
                    text: Money.percent(panel.snapshot.dayChangePercent ?? 0)
                    font.pixelSize: 10 * panel.fontScale
                    color: Theme.gainColor(panel.snapshot.dayChangeValue ?? 0)
                }
            }
        }

        Label {
            visible: !(panel.isOk && panel.positions.length > 0)
            width: parent.width
            wrapMode: Text.Wrap
            text: panel.snapshot.message ?? qsTr("Open Holdara to finish setup.")
            font.pixelSize: 11 * panel.fontScale
            color: Theme.secondaryText
        }

        Row {
            visible: panel.isOk && panel.positions.length > 0
            Repeater {
                model: [qsTr("Symbol"), qsTr("Qty"), qsTr("Value"), qsTr("Chg")]
                Label {
                    required property string modelData
                    width: 72 * panel.fontScale
                    text: modelData
                    font.pixelSize: 9 * panel.fontScale
                    color: Theme.secondaryText
                }
            }
        }

        Column {
            visible: panel.isOk && panel.positions.length > 0
            width: parent.width
            spacing: 10 * panel.fontScale
            Repeater {
                model: panel.isOk ? panel.groups() : []
                Column {
                    id: group
                    required property var modelData
                    width: parent.width
                    spacing: 4 * panel.fontScale
                    Label {
                        text: group.modelData.name.toUpperCase()
                        font.pixelSize: 10 * panel.fontScale
                        color: Theme.secondaryText
                    }
                    Repeater {
                        model: group.modelData.positions
                        Row {
                            required property var modelData
                            Label { width: 72 * panel.fontScale; text: modelData.displayLabel; font.pixelSize: 11 * panel.fontScale }
                            Label { width: 44 * panel.fontScale; text: Money.shareCount(modelData.quantity); font.pixelSize: 10 * panel.fontScale }
                            Label { width: 72 * panel.fontScale; text: Money.usd(modelData.effectiveValue); font.pixelSize: 11 * panel.fontScale }
                        }
                    }
                }
            }
        }
    }
}
