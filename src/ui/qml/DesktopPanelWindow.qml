import QtQuick
import QtQuick.Window
import Holdara

// A desktop panel: one broker's holdings in a small frameless window that
// sits among ordinary windows (never above them), moved by dragging its
// background and resized from its edges. Its place is kept across runs.
Window {
    id: window

    // "fidelity-desktop" or "public-desktop".
    property string windowID
    readonly property bool fidelity: windowID === "fidelity-desktop"
    readonly property int cornerRadius: 14
    readonly property int inset: 14
    // How close to an edge a press resizes instead of moving.
    readonly property int grip: 6

    title: fidelity ? qsTr("Fidelity Positions") : qsTr("Public Positions")
    flags: Qt.Window | Qt.FramelessWindowHint
    color: DesktopPanelWindows.translucent ? "transparent" : Theme.palette.window
    minimumWidth: 280
    minimumHeight: 220
    width: 360
    height: 460

    function placeFromSettings() {
        if (windowID === "" || visible) return
        const area = DesktopPanelWindows.initialGeometry(windowID)
        x = area.x
        y = area.y
        width = area.width
        height = area.height
    }
    Component.onCompleted: placeFromSettings()
    onWindowIDChanged: placeFromSettings()

    // Remember the place shortly after the user stops moving or resizing.
    Timer {
        id: saveTimer
        interval: 400
        onTriggered: DesktopPanelWindows.saveGeometry(window.windowID,
                                                      Qt.rect(window.x, window.y, window.width, window.height))
    }
    function noteGeometry() {
        if (visible && windowID !== "") saveTimer.restart()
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
        if (!DesktopPanelWindows.translucent) DesktopPanelWindows.shapeRounded(window, cornerRadius)
    }
    onVisibleChanged: shape()
    // A panel is never minimised: a borderless window cannot tell the window
    // manager so, so it comes straight back when something minimises it.
    onVisibilityChanged: (visibility) => {
        if (visibility === Window.Minimized) showNormal()
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: window.cornerRadius
        color: DesktopPanelWindows.translucent
               ? Qt.rgba(Theme.palette.window.r, Theme.palette.window.g, Theme.palette.window.b, 0.85)
               : Theme.palette.window
        border.width: 1
        border.color: Qt.rgba(Theme.palette.windowText.r, Theme.palette.windowText.g,
                              Theme.palette.windowText.b, 0.12)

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
            anchors.fill: parent
            anchors.margins: window.inset
            snapshot: window.fidelity ? AppContext.appState.fidelitySnapshot
                                      : AppContext.appState.publicSnapshot
            scrollable: true
            fontScale: AppContext.appState.panelFontScale
            showsClose: true
            onClose: {
                AppContext.appState.setPanelVisible(window.windowID, false)
                DesktopPanelWindows.close(window.windowID)
            }
        }
    }
}
