import QtQuick
import Holdara.Views

// A widget's content: the portfolio panel without scrolling and without its
// close control, on a clear background. The sort starts at value, descending,
// at every rendering; the widget takes no input.
Item {
    id: view

    required property BrokerPresentation presentation
    property int maxRows: 4
    property bool compact: false
    // Lines made off the thread and built between frames (a desktop widget);
    // off, all at once (a picture).
    property bool asynchronous: false
    // The month's value chart, on the large card (the compact one has no room).
    property bool showsChart: true

    PortfolioPanelView {
        anchors.fill: parent
        presentation: view.presentation
        scrollable: false
        maxRows: view.maxRows
        compact: view.compact
        showsClose: false
        asynchronous: view.asynchronous
        showsChart: view.showsChart && !view.compact
        chartInteractive: false
    }
}
