import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Holdara

// One broker's holdings as a compact panel: broker, total and day change,
// then the positions grouped by account and sortable by four columns. The
// desktop panels show it scrollable; the widgets show it with a row limit.
Item {
    id: view

    // The snapshot map as AppState publishes it (snapshotToVariant).
    property var snapshot: ({})
    // The list scrolls and builds only the rows in view; otherwise all rows
    // are laid out directly.
    property bool scrollable: false
    // Multiplies every text size, column width and list spacing.
    property real fontScale: 1.0
    // The most position rows in all groups together (0 or less shows none);
    // undefined (the default) or null for no limit.
    property var maxRows: undefined
    property bool showsClose: false
    // Run by the close control.
    signal close()

    // The current sort, kept while the view lives; starts at the largest value.
    property alias sortColumn: panel.sortColumn
    property alias sortAscending: panel.sortAscending

    // The four columns and the least gap between the pairs.
    implicitWidth: (72 + 44 + 72 + 58) * fontScale + 8
    implicitHeight: layout.implicitHeight

    PortfolioPanelModel {
        id: panel
        snapshot: view.snapshot ? view.snapshot : ({})
        maxRows: view.maxRows
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        spacing: 8 * view.fontScale

        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            ColumnLayout {
                spacing: 2
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Label {
                    text: panel.brokerTitle
                    font.pixelSize: 11 * view.fontScale
                    font.weight: Font.DemiBold
                    color: Theme.secondaryText
                }
                Label {
                    visible: panel.showsTotals
                    text: panel.total
                    Accessible.name: qsTr("Total %1").arg(text)
                    font.pixelSize: 20 * view.fontScale
                    font.weight: Font.DemiBold
                    font.family: "monospace"
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(14 * view.fontScale)
                    maximumLineCount: 1
                    Layout.fillWidth: true
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 8
            }
            ColumnLayout {
                visible: panel.showsTotals
                spacing: 2
                Layout.alignment: Qt.AlignTop
                Label {
                    text: panel.dayChange
                    Accessible.name: qsTr("Day change %1").arg(text)
                    font.pixelSize: 11 * view.fontScale
                    font.weight: Font.DemiBold
                    font.family: "monospace"
                    color: Theme.gainColor(panel.dayChangeSign)
                    Layout.alignment: Qt.AlignRight
                }
                Label {
                    text: panel.dayPercent
                    Accessible.name: qsTr("Day change %1").arg(text)
                    font.pixelSize: 10 * view.fontScale
                    font.family: "monospace"
                    color: Theme.gainColor(panel.dayChangeSign)
                    Layout.alignment: Qt.AlignRight
                }
            }
            PanelCloseButton {
                visible: view.showsClose
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                onClicked: view.close()
            }
        }

        RowLayout {
            visible: panel.showsList
            spacing: 0
            Layout.fillWidth: true
            Layout.bottomMargin: 2

            Repeater {
                model: [
                    { column: "symbol", title: qsTr("Symbol"), width: 72, trailing: false },
                    { column: "quantity", title: qsTr("Qty"), width: 44, trailing: false },
                    { column: "", title: "", width: 0, trailing: false },
                    { column: "value", title: qsTr("Value"), width: 72, trailing: true },
                    { column: "change", title: qsTr("Chg"), width: 58, trailing: true }
                ]
                // The empty entry is the flexible gap between the two pairs.
                delegate: Loader {
                    required property var modelData
                    Layout.preferredWidth: modelData.width * view.fontScale
                    Layout.fillWidth: modelData.column === ""
                    Layout.minimumWidth: modelData.column === "" ? 8 : modelData.width * view.fontScale
                    sourceComponent: modelData.column === "" ? null : sortButton
                    Component {
                        id: sortButton
                        SortButton {
                            column: modelData.column
                            title: modelData.title
                            trailing: modelData.trailing
                            fontScale: view.fontScale
                            current: panel.sortColumn === column
                            ascending: panel.sortAscending
                            onClicked: panel.tapSort(column)
                        }
                    }
                }
            }
        }

        ListView {
            visible: panel.showsList && view.scrollable
            clip: true
            model: visible ? panel : null
            spacing: 4 * view.fontScale
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: PanelListEntry {
                width: ListView.view.width
                fontScale: view.fontScale
            }
        }

        Column {
            id: fixedRows
            visible: panel.showsList && !view.scrollable
            spacing: 4 * view.fontScale
            // Only the widget form takes the height left; a hidden column must
            // not claim space from the scrolling list.
            clip: visible
            Layout.fillWidth: true
            Layout.fillHeight: visible
            Repeater {
                model: fixedRows.visible ? panel : null
                delegate: PanelListEntry {
                    width: fixedRows.width
                    fontScale: view.fontScale
                    // A line cut by the bottom edge is left out whole, never shown in half.
                    opacity: y + height <= fixedRows.height ? 1 : 0
                }
            }
        }

        Label {
            visible: !panel.showsList
            text: panel.message
            font.pixelSize: 11 * view.fontScale
            color: Theme.secondaryText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        // Keeps the content at the top when it is shorter than the view.
        Item {
            visible: !panel.showsList
            Layout.fillHeight: true
        }
    }
}
