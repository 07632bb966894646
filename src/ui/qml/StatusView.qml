import Holdara
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The drop-down's content: the mark and name, the refresh interval, one card
// per broker, the last error and the Refresh, Settings and Quit buttons.
Pane {
    id: view
    readonly property var appState: AppContext.appState

    padding: 14
    implicitWidth: 380
    background: null

    ColumnLayout {
        spacing: 12

        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            Image {
                // The mark is drawn as a rounded square of its own.
                source: "qrc:/Holdara/icons/AppMark.svg"
                sourceSize: Qt.size(44, 44)
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                smooth: true
                mipmap: true
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("Holdara")
            }
            Label {
                text: qsTr("Holdara")
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            Label {
                text: StatusText.refreshLabel(view.appState.refreshInterval)
                font.pixelSize: 10
                color: Theme.secondaryText
            }
        }

        BrokerStatusCard {
            snapshot: view.appState.fidelitySnapshot
            Layout.fillWidth: true
        }
        BrokerStatusCard {
            snapshot: view.appState.publicSnapshot
            Layout.fillWidth: true
        }

        Label {
            visible: view.appState.lastError !== ""
            text: view.appState.lastError
            font.pixelSize: 10
            color: Theme.red
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.fillWidth: true

            ActionButton {
                text: view.appState.isRefreshing ? qsTr("Refreshing…") : qsTr("Refresh")
                icon.name: "view-refresh-symbolic"
                icon.source: "qrc:/Holdara/icons/Refresh.svg"
                enabled: !view.appState.isRefreshing
                onClicked: view.appState.requestRefreshAll()
            }
            BusyIndicator {
                running: view.appState.isRefreshing
                visible: running
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                Accessible.name: qsTr("Refreshing")
            }
            ActionButton {
                text: qsTr("Settings")
                onClicked: AppContext.windows.open("main")
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                text: qsTr("Quit")
                onClicked: Qt.quit()
            }
        }
    }
}
