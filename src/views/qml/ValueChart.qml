import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Holdara.Views

// A broker's total value over time, above its positions: the range's change,
// the line between its highest and lowest value, and a crosshair that reads
// out the day and value under the pointer (or, with the chart focused, the
// arrow keys). Interactive, it offers the ranges and folds away; otherwise
// (a widget) it shows one range, named in its heading, and only with a line.
ColumnLayout {
    id: chart

    required property BrokerPresentation presentation
    // The item whose visibility says whether the chart's place is on screen
    // (the chart's own visibility follows what it has to show).
    required property Item holder
    property bool interactive: true
    property real fontScale: 1
    property bool expanded: true
    property alias range: history.range
    readonly property bool wanted: history.shown && (interactive || history.hasLine)

    visible: wanted
    spacing: 4 * fontScale

    ValueChartModel {
        id: history
        presentation: chart.presentation
        // Only a chart on screen reads the history.
        active: chart.holder.visible && chart.Window.visibility !== Window.Hidden
    }

    // Placed by anchors and a row: a layout here left the change at its
    // left edge when its texts came after the first layout.
    Item {
        Layout.fillWidth: true
        implicitHeight: Math.max(fold.visible ? fold.implicitHeight : 0, heading.implicitHeight,
                                 change.implicitHeight)

        ActionButton {
            id: fold
            visible: chart.interactive
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            padding: 2
            text: qsTr("Value history")
            display: AbstractButton.TextBesideIcon
            icon.name: chart.expanded ? "pan-up-symbolic" : "pan-down-symbolic"
            icon.source: chart.expanded ? "qrc:/Holdara/Views/icons/pan-up-symbolic.svg"
                                        : "qrc:/Holdara/Views/icons/pan-down-symbolic.svg"
            icon.color: Theme.secondaryText
            icon.width: Theme.px(Theme.glyph, chart.fontScale)
            icon.height: Theme.px(Theme.glyph, chart.fontScale)
            font.pixelSize: Theme.px(Theme.small, chart.fontScale)
            font.weight: Font.DemiBold
            palette.buttonText: Theme.secondaryText
            Accessible.checkable: true
            Accessible.checked: chart.expanded
            background: Rectangle {
                radius: 4
                color: "transparent"
                border.width: fold.visualFocus ? 2 : 0
                border.color: Theme.palette.highlight
            }
            onClicked: chart.expanded = !chart.expanded
        }
        Label {
            id: heading
            visible: !chart.interactive
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Value · %1").arg(history.rangeName)
            font.pixelSize: Theme.px(Theme.small, chart.fontScale)
            font.weight: Font.DemiBold
            color: Theme.secondaryText
        }
        Row {
            id: change
            visible: history.hasLine
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            FigureLabel {
                text: history.changeText
                figureName: qsTr("Change over %1").arg(history.rangeName)
                namesValue: true
                hidden: chart.presentation.amountsHidden
                font.pixelSize: Theme.px(Theme.small, chart.fontScale)
                font.weight: Font.DemiBold
                font.family: "monospace"
                color: Theme.toneColor(history.tone)
            }
            FigureLabel {
                visible: text !== ""
                text: history.percentText
                figureName: qsTr("Change over %1, percent").arg(history.rangeName)
                namesValue: true
                font.pixelSize: Theme.px(Theme.small, chart.fontScale)
                font.family: "monospace"
                color: Theme.toneColor(history.tone)
            }
        }
    }

    Flow {
        visible: chart.interactive && chart.expanded
        spacing: 2
        Layout.fillWidth: true

        Repeater {
            model: [ValueChartModel.Week, ValueChartModel.Month, ValueChartModel.ThreeMonths,
                    ValueChartModel.Year, ValueChartModel.All]
            delegate: ChartRangeButton {
                required property int modelData
                text: history.buttonTextOf(modelData)
                rangeName: history.nameOf(modelData)
                fontScale: chart.fontScale
                checked: history.range === modelData
                onClicked: history.range = modelData
            }
        }
    }

    Item {
        id: plot
        visible: chart.expanded || !chart.interactive
        // Without a line only the word why takes room.
        implicitHeight: history.hasLine ? (chart.interactive ? 72 : 56) * chart.fontScale
                                       : notEnough.implicitHeight
        Layout.fillWidth: true
        activeFocusOnTab: chart.interactive && history.hasLine
        Accessible.role: Accessible.Graphic
        Accessible.name: history.description
        Accessible.focusable: activeFocusOnTab

        // Left and Right walk the crosshair over the points; Escape lifts it.
        Keys.onLeftPressed: history.moveCrosshair(-1)
        Keys.onRightPressed: history.moveCrosshair(1)
        Keys.onEscapePressed: history.crosshair = -1
        onActiveFocusChanged: if (!activeFocus) history.crosshair = -1

        ValueChartItem {
            id: line
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: axis.left
            anchors.rightMargin: 4
            visible: history.hasLine
            values: history.values
            color: Theme.toneColor(history.tone)
            guideColor: Qt.rgba(Theme.palette.windowText.r, Theme.palette.windowText.g,
                                Theme.palette.windowText.b, 0.25)
            crosshair: history.crosshair
        }
        // The highest value at the top, the lowest at the bottom, beside the line.
        Item {
            id: axis
            visible: history.hasLine
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: visible ? Math.max(high.implicitWidth, low.implicitWidth) : 0

            FigureLabel {
                id: high
                anchors.right: parent.right
                anchors.top: parent.top
                text: history.highText
                figureName: qsTr("Highest")
                namesValue: true
                hidden: chart.presentation.amountsHidden
                font.pixelSize: Theme.px(Theme.columnTitle, chart.fontScale)
                font.family: "monospace"
                color: Theme.secondaryText
            }
            FigureLabel {
                id: low
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                text: history.lowText
                figureName: qsTr("Lowest")
                namesValue: true
                hidden: chart.presentation.amountsHidden
                font.pixelSize: Theme.px(Theme.columnTitle, chart.fontScale)
                font.family: "monospace"
                color: Theme.secondaryText
            }
        }
        Label {
            id: notEnough
            visible: !history.hasLine
            anchors.left: parent.left
            text: qsTr("Not enough history yet")
            font.pixelSize: Theme.px(Theme.small, chart.fontScale)
            color: Theme.secondaryText
        }
        MouseArea {
            anchors.fill: line
            enabled: chart.interactive && history.hasLine
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
            onPositionChanged: mouse => history.crosshair = history.indexAt(mouse.x, width)
            onExited: history.crosshair = -1
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            visible: plot.activeFocus
            color: "transparent"
            radius: 4
            border.width: 2
            border.color: Theme.palette.highlight
        }
    }

    // The crosshair's day and value, else the range's first and last day: a
    // status line, whose changes a screen reader hears.
    Item {
        visible: plot.visible && history.hasLine
        implicitHeight: readout.implicitHeight
        Layout.fillWidth: true
        Accessible.role: Accessible.StatusBar
        Accessible.name: history.readoutName

        Label {
            id: readout
            anchors.fill: parent
            text: history.crosshair < 0 ? history.spanText
                                       : history.readoutTime + "  " + history.readoutValue
            textFormat: Text.PlainText
            font.pixelSize: Theme.px(Theme.columnTitle, chart.fontScale)
            color: Theme.secondaryText
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
}
