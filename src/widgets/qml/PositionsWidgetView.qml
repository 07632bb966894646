import QtQuick
import Holdara

// A widget's content: the portfolio panel without scrolling and without its
// close control, on a clear background. The sort starts at value, descending,
// at every rendering; the widget takes no input.
Item {
    id: view

    property var snapshot: ({})
    property real fontScale: 1
    property int maxRows: 4

    PortfolioPanelView {
        anchors.fill: parent
        snapshot: view.snapshot
        scrollable: false
        fontScale: view.fontScale
        maxRows: view.maxRows
        showsClose: false
    }
}
