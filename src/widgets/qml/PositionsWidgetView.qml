import QtQuick
import Holdara.Views

// A widget's content: the portfolio panel without scrolling and without its
// close control, on a clear background. The sort starts at value, descending,
// at every rendering; the widget takes no input.
Item {
    id: view

    required property BrokerPresentation presentation
    property int maxRows: 4
    // The month's value chart, where the widget is tall enough to keep rows
    // beside it (the large family).
    property bool showsChart: true

    PortfolioPanelView {
        anchors.fill: parent
        presentation: view.presentation
        scrollable: false
        maxRows: view.maxRows
        showsClose: false
        showsChart: view.showsChart && view.height >= 200
        chartInteractive: false
    }
}
