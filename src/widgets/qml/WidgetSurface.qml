import QtQuick
import Holdara.Views

// One widget as the desktop shows it: its rounded card and, inside, the
// portfolio panel over the presentation, with the family's row limit.
Item {
    id: surface

    required property BrokerPresentation presentation
    property int maxRows: 4
    // The gallery's previews show sample holdings, which a chart of the real
    // history would contradict.
    property bool showsChart: true
    // The window colour at 85 % over what lies behind; opaque where nothing
    // blends (no compositor, or a picture of the widget).
    property bool translucent: true
    // Square corners where nothing behind the card is transparent.
    property bool rounded: true
    // Lines made off the thread and built between frames; off, all at once.
    property bool asynchronous: false
    readonly property real cornerRadius: rounded ? Metrics.widgetCornerRadius : 0

    Card {
        anchors.fill: parent
        radius: surface.cornerRadius
        translucent: surface.translucent
    }

    PositionsWidgetView {
        anchors.fill: parent
        anchors.margins: Metrics.contentInset
        clip: true
        presentation: surface.presentation
        maxRows: surface.maxRows
        // The medium card is too short for the full header and the column titles.
        compact: surface.height <= Metrics.mediumWidgetSize.height
        asynchronous: surface.asynchronous
        showsChart: surface.showsChart
    }
}
