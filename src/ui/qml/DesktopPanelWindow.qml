import QtQuick
import QtQuick.Window
import Holdara.Shell
import Holdara.Views

// A desktop panel: one broker's holdings in a small frameless window that
// sits among ordinary windows (never above them), moved by dragging its
// background and resized from its edges. Its place is kept across runs.
Window {
    id: window

    // WindowId.FidelityDesktop or WindowId.PublicDesktop.
    required property int windowId
    readonly property bool fidelity: windowId === WindowId.FidelityDesktop
    // How close to an edge a press resizes instead of moving.
    readonly property int grip: 6

    title: fidelity ? qsTr("Fidelity Positions") : qsTr("Public Positions")
    flags: Qt.Window | Qt.FramelessWindowHint
    color: DesktopPanelWindows.translucent ? "transparent" : Theme.palette.window
    // Never smaller than the panel minimum, nor narrower than the columns at
    // the current font scale.
    minimumWidth: Math.max(Metrics.panelMinimumSize.width,
                           Math.ceil(content.implicitWidth) + 2 * Metrics.contentInset)
    minimumHeight: Metrics.panelMinimumSize.height
    width: Metrics.panelDefaultSize.width
    height: Metrics.panelDefaultSize.height

    // Where the user put the panel, kept across runs, and the geometry last
    // applied for it: while its text needs more room the panel is wider than
    // its place, moved to stay on screen, and it returns when the text shrinks.
    property rect placed
    property rect applied

    function fit() {
        applied = DesktopPanelWindows.fittedGeometry(windowId, placed, minimumWidth)
        DesktopPanelWindows.applyGeometry(window, applied)
    }
    onMinimumWidthChanged: fit()
    Component.onCompleted: {
        placed = DesktopPanelWindows.savedPlacement(windowId)
        fit()
    }

    // Remember the place shortly after the user stops moving or resizing.
    Timer {
        id: saveTimer
        interval: 400
        onTriggered: DesktopPanelWindows.saveGeometry(window.windowId, window.placed)
    }
    function noteGeometry() {
        if (!visible) return
        placed = DesktopPanelWindows.userPlacement(placed, applied,
                                                   Qt.rect(x, y, width, height), minimumWidth)
        saveTimer.restart()
    }
    onXChanged: noteGeometry()
    onYChanged: noteGeometry()
    onWidthChanged: {
        noteGeometry()
        shape()
    }
    onHeightChanged: {
        noteGeometry()
        shape()
    }
    onClosing: if (saveTimer.running) {
        saveTimer.stop()
        saveTimer.triggered()
    }
    function shape() {
        if (!DesktopPanelWindows.translucent)
            DesktopPanelWindows.shapeRounded(window, Metrics.panelCornerRadius)
    }
    onVisibleChanged: shape()
    // A panel is never minimised: a borderless window cannot tell the window
    // manager so, so it comes straight back when something minimises it.
    onVisibilityChanged: (visibility) => {
        if (visibility === Window.Minimized) showNormal()
    }

    // A desktop fixture: Escape leaves it open; the usual window shortcut closes it.
    Shortcut {
        sequence: "Ctrl+W"
        onActivated: content.close()
    }

    Card {
        id: background
        anchors.fill: parent
        radius: Metrics.panelCornerRadius
        translucent: DesktopPanelWindows.translucent

        // The background moves the window; its rim resizes it.
        MouseArea {
            id: frame
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton

            function edgesAt(px, py) {
                let edges = 0
                if (px < window.grip) edges |= Qt.LeftEdge
                if (px >= width - window.grip) edges |= Qt.RightEdge
                if (py < window.grip) edges |= Qt.TopEdge
                if (py >= height - window.grip) edges |= Qt.BottomEdge
                return edges
            }
            function cursorFor(edges) {
                if (edges === (Qt.LeftEdge | Qt.TopEdge) || edges === (Qt.RightEdge | Qt.BottomEdge))
                    return Qt.SizeFDiagCursor
                if (edges === (Qt.RightEdge | Qt.TopEdge) || edges === (Qt.LeftEdge | Qt.BottomEdge))
                    return Qt.SizeBDiagCursor
                if (edges & (Qt.LeftEdge | Qt.RightEdge)) return Qt.SizeHorCursor
                if (edges & (Qt.TopEdge | Qt.BottomEdge)) return Qt.SizeVerCursor
                return Qt.ArrowCursor
            }
            onPositionChanged: (mouse) => cursorShape = cursorFor(edgesAt(mouse.x, mouse.y))
            onPressed: (mouse) => {
                const edges = edgesAt(mouse.x, mouse.y)
                if (edges !== 0) window.startSystemResize(edges)
                else window.startSystemMove()
            }
        }

        PortfolioPanelView {
            id: content
            anchors.fill: parent
            anchors.margins: Metrics.contentInset
            presentation: window.fidelity ? App.fidelityBroker : App.publicBroker
            scrollable: true
            asynchronous: true
            showsClose: true
            takesFocus: true
            offersSignIn: true
            offersSettings: true
            showsChart: true
            chartExpanded: DesktopPanelWindows.chartExpanded(window.windowId)
            onChartExpandedChanged: DesktopPanelWindows.saveChartExpanded(window.windowId, chartExpanded)
            onSignIn: Windows.open(WindowId.FidelityLogin)
            onOpenSettings: Windows.open(WindowId.Main)
            onClose: {
                App.setPanelVisible(window.windowId, false)
                Windows.close(window.windowId)
            }
        }
    }
}
