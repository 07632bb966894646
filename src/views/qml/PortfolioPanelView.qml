import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Holdara.Views

// One broker's holdings as a compact panel: broker, total and day change,
// then the positions grouped by account and sortable by four columns. The
// desktop panels show it scrollable; the widgets show it with a row limit.
Item {
    id: view

    required property BrokerPresentation presentation
    // The list scrolls and builds only the rows in view; otherwise all rows
    // are laid out directly.
    property bool scrollable: false
    // The most position rows in all groups together (0 or less shows none);
    // undefined (the default) for no limit.
    property alias maxRows: panel.maxRows
    property bool showsClose: false
    // Whether the close control and the column titles take the keyboard's
    // focus (Tab, Space, Return): in the desktop panels, not in the widgets.
    property bool takesFocus: false
    // A short card (the medium widget): the header on one line, no column
    // titles and tighter lines, so its four rows fit.
    property bool compact: false
    // Rows made off the view's thread and each line built between frames: a
    // long list then never holds up its window. Off, everything is there at
    // once (what a picture taken right away needs).
    property alias asynchronous: panel.asynchronous
    // Whether a broker that needs a sign-in offers the button for it here.
    property bool offersSignIn: false
    // Whether a broker that needs its settings offers the button for them here.
    property bool offersSettings: false
    // Run by the close control.
    signal close()
    // Run by the sign-in button.
    signal signIn()
    // Run by the settings button.
    signal openSettings()

    // The value chart above the positions, with its ranges and folding, or
    // (not interactive) one range as it is.
    property bool showsChart: false
    property bool chartInteractive: true
    property bool chartExpanded: true

    // The current sort, kept while the view lives; starts at the largest value.
    property alias sortColumn: panel.sortColumn
    property alias sortAscending: panel.sortAscending

    readonly property real fontScale: presentation ? presentation.fontScale : 1
    readonly property real figureOpacity: presentation.figuresDimmed ? 0.55 : 1
    // Where the four columns do not fit (a widget at a large font scale), the
    // quantity goes rather than figures cut at the edge.
    readonly property bool showsQuantity:
        width <= 0 || width >= Theme.columnWidth(Metrics.columnsTogether, fontScale) + Metrics.columnGap
    readonly property real rowSpacing: (compact ? 2 : 4) * fontScale

    // Beside a scrolling list, room for its scroll bar when it shows.
    readonly property real scrollBarRoom: scrollable && listBar.visible ? listBar.width : 0
    // The four columns, the least gap between the pairs and, in a scrolling
    // list, a scroll bar.
    implicitWidth: Theme.columnWidth(Metrics.columnsTogether, fontScale) + Metrics.columnGap
                   + (scrollable ? listBar.implicitWidth : 0)
    implicitHeight: layout.implicitHeight

    PortfolioPanelModel {
        id: panel
        presentation: view.presentation
    }

    // The height a line keeps until it is built.
    FontMetrics {
        id: rowMetrics
        font.pixelSize: Theme.px(Theme.label, view.fontScale)
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        spacing: (view.compact ? 4 : 8) * view.fontScale

        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            GridLayout {
                columns: view.compact ? 2 : 1
                columnSpacing: 8
                rowSpacing: 2
                Layout.alignment: view.compact ? Qt.AlignVCenter : Qt.AlignTop
                Layout.fillWidth: true
                Label {
                    text: view.presentation.title
                    font.pixelSize: Theme.px(Theme.label, view.fontScale)
                    font.weight: Font.DemiBold
                    color: Theme.secondaryText
                }
                FigureLabel {
                    visible: view.presentation.showsTotals
                    opacity: view.figureOpacity
                    text: view.presentation.totalText
                    figureName: qsTr("Total")
                    namesValue: true
                    hidden: view.presentation.amountsHidden
                    font.pixelSize: Theme.px(view.compact ? Theme.heading : Theme.display,
                                             view.fontScale)
                    font.weight: Font.DemiBold
                    font.family: "monospace"
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Theme.px((view.compact ? Theme.heading : Theme.display) * 0.7,
                                               view.fontScale)
                    maximumLineCount: 1
                    Layout.fillWidth: true
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 8
            }
            GridLayout {
                visible: view.presentation.showsTotals
                opacity: view.figureOpacity
                columns: view.compact ? 2 : 1
                columnSpacing: 6
                rowSpacing: 2
                Layout.alignment: view.compact ? Qt.AlignVCenter : Qt.AlignTop
                FigureLabel {
                    text: view.presentation.dayChangeText
                    figureName: qsTr("Day change")
                    namesValue: true
                    hidden: view.presentation.amountsHidden
                    font.pixelSize: Theme.px(Theme.label, view.fontScale)
                    font.weight: Font.DemiBold
                    font.family: "monospace"
                    color: Theme.toneColor(view.presentation.dayChangeTone)
                    Layout.alignment: Qt.AlignRight
                }
                FigureLabel {
                    text: view.presentation.dayPercentText
                    figureName: qsTr("Day change percent")
                    namesValue: true
                    hidden: view.presentation.percentsHidden
                    font.pixelSize: Theme.px(Theme.small, view.fontScale)
                    font.family: "monospace"
                    color: Theme.toneColor(view.presentation.dayPercentTone)
                    Layout.alignment: Qt.AlignRight
                }
            }
            PanelCloseButton {
                visible: view.showsClose
                focusPolicy: view.takesFocus ? Qt.StrongFocus : Qt.NoFocus
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                onClicked: view.close()
            }
        }

        Label {
            visible: view.presentation.showsTotals && text !== ""
            Accessible.ignored: !visible
            text: view.presentation.healthLine
            textFormat: Text.PlainText
            font.pixelSize: Theme.px(Theme.small, view.fontScale)
            font.weight: Font.DemiBold
            color: Theme.palette.windowText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
        }

        // A chart costs as much to make as the rest of the view: an
        // asynchronous view makes it after its first frame.
        Loader {
            active: view.showsChart
            asynchronous: view.asynchronous
            visible: item !== null && item.wanted
            Layout.fillWidth: true
            sourceComponent: ValueChart {
                presentation: view.presentation
                holder: layout
                interactive: view.chartInteractive
                fontScale: view.fontScale
                expanded: view.chartExpanded
                onExpandedChanged: view.chartExpanded = expanded
            }
        }

        // Without rows, why there are none and the button that helps sit
        // centred in the space left, between this and the closing filler.
        Item {
            visible: !view.presentation.showsList
            Layout.fillHeight: true
        }

        Label {
            visible: !view.presentation.showsList
            Accessible.ignored: !visible
            text: view.presentation.panelMessage
            textFormat: Text.PlainText
            font.pixelSize: Theme.px(Theme.label, view.fontScale)
            color: Theme.secondaryText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }

        ActionButton {
            visible: view.offersSignIn && view.presentation.offersSignIn
            text: qsTr("Sign in…")
            Accessible.name: qsTr("Sign in to %1").arg(view.presentation.title)
            Layout.alignment: Qt.AlignHCenter
            onClicked: view.signIn()
        }
        ActionButton {
            visible: view.offersSettings && view.presentation.offersSettings
            text: qsTr("Open settings")
            Layout.alignment: Qt.AlignHCenter
            onClicked: view.openSettings()
        }

        // The column titles, made after the view's first frame when it is
        // asynchronous, like the chart.
        Loader {
            active: view.presentation.showsList && !view.compact
            visible: active
            asynchronous: view.asynchronous
            Layout.fillWidth: true
            Layout.rightMargin: view.scrollBarRoom
            Layout.bottomMargin: 2
            sourceComponent: RowLayout {
                spacing: 0

                Repeater {
                    model: [
                        { column: SortColumn.Symbol, title: qsTr("Symbol"), width: Metrics.symbolColumn },
                        { column: SortColumn.Quantity, title: qsTr("Qty"), width: Metrics.quantityColumn },
                        { column: -1, title: "", width: 0 },
                        { column: SortColumn.Value, title: qsTr("Value"), width: Metrics.valueColumn },
                        { column: SortColumn.Change, title: qsTr("Chg"), width: Metrics.changeColumn }
                    ]
                    // The entry without a column is the flexible gap between the two pairs.
                    delegate: Loader {
                        required property var modelData
                        required property int index
                        readonly property bool gap: modelData.column < 0
                        visible: modelData.column !== SortColumn.Quantity || view.showsQuantity
                        Layout.preferredWidth: Theme.columnWidth(modelData.width, view.fontScale)
                        Layout.fillWidth: gap
                        Layout.minimumWidth: gap ? Metrics.columnGap : Layout.preferredWidth
                        sourceComponent: gap ? null : sortButton
                        Component {
                            id: sortButton
                            ColumnSortButton {
                                column: modelData.column
                                title: modelData.title
                                // The numbers' columns sit at the right.
                                trailing: index > 2
                                fontScale: view.fontScale
                                focusPolicy: view.takesFocus ? Qt.StrongFocus : Qt.NoFocus
                                current: panel.sortColumn === column
                                ascending: panel.sortAscending
                                onClicked: panel.tapSort(column)
                            }
                        }
                    }
                }
            }
        }

        ListView {
            visible: view.presentation.showsList && view.scrollable
            opacity: view.figureOpacity
            clip: true
            model: visible ? panel : null
            spacing: view.rowSpacing
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            ScrollBar.vertical: ShownScrollBar {
                id: listBar
                Accessible.name: qsTr("Scroll %1").arg(view.presentation.title)
            }
            delegate: PanelListEntry {
                // The lines keep clear of a scroll bar that is shown.
                width: ListView.view.width - view.scrollBarRoom
                asynchronous: view.asynchronous
                placeholderHeight: rowMetrics.height
                fontScale: view.fontScale
                showsQuantity: view.showsQuantity
                amountsHidden: view.presentation.amountsHidden
                percentsHidden: view.presentation.percentsHidden
            }
        }

        Column {
            id: fixedRows
            visible: view.presentation.showsList && !view.scrollable
            opacity: view.figureOpacity
            spacing: view.rowSpacing
            // Only the widget form takes the height left; a hidden column must
            // not claim space from the scrolling list.
            clip: visible
            Layout.fillWidth: true
            Layout.fillHeight: visible
            Repeater {
                model: fixedRows.visible ? panel : null
                delegate: PanelListEntry {
                    // The line below this one, once it is made.
                    property Item next: null
                    readonly property bool fits: y + height <= fixedRows.height
                    width: fixedRows.width
                    asynchronous: view.asynchronous
                    placeholderHeight: rowMetrics.height
                    fontScale: view.fontScale
                    showsQuantity: view.showsQuantity
                    amountsHidden: view.presentation.amountsHidden
                    percentsHidden: view.presentation.percentsHidden
                    // A line cut by the bottom edge is left out whole, never
                    // shown in half, and a heading goes with its first row.
                    opacity: fits && (!heading || (next !== null && next.fits)) ? 1 : 0
                }
                onItemAdded: (index, item) => {
                    const above = itemAt(index - 1)
                    if (above) above.next = item
                }
            }
        }

        // The other half of the space around the message.
        Item {
            visible: !view.presentation.showsList
            Layout.fillHeight: true
        }
    }
}
