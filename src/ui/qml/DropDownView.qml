import Holdara.Shell
import Holdara.Views
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The drop-down's content: the mark and name, the refresh interval, one card
// per broker, the last error and the Refresh, Settings and Quit buttons.
Pane {
    id: view

    padding: 14
    implicitWidth: 380
    background: null

    ColumnLayout {
        // Long texts wrap within the drop-down instead of widening it.
        width: view.availableWidth
        spacing: 12

        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            Image {
                // The mark is drawn as a rounded square of its own.
                source: "qrc:/Holdara/Shell/icons/AppMark.svg"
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
                font.pixelSize: Theme.px(Theme.body)
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            Label {
                text: App.refreshLabel
                font.pixelSize: Theme.px(Theme.small)
                color: Theme.secondaryText
            }
        }

        BrokerStatusCard {
            presentation: App.fidelityBroker
            Layout.fillWidth: true
        }
        BrokerStatusCard {
            presentation: App.publicBroker
            Layout.fillWidth: true
        }

        Label {
            visible: App.lastError !== ""
            text: App.lastError
            textFormat: Text.PlainText
            font.pixelSize: Theme.px(Theme.small)
            color: Theme.red
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.fillWidth: true

            ActionButton {
                text: App.isRefreshing ? qsTr("Refreshing…") : qsTr("Refresh")
                icon.name: "view-refresh-symbolic"
                icon.source: "qrc:/Holdara/Shell/icons/Refresh.svg"
                enabled: !App.isRefreshing
                onClicked: App.refreshAll()
            }
            BusyIndicator {
                running: App.isRefreshing
                visible: running
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                Accessible.name: qsTr("Refreshing")
            }
            ActionButton {
                text: qsTr("Settings")
                onClicked: Windows.open(WindowId.Main)
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                text: qsTr("Quit")
                onClicked: Qt.quit()
            }
        }
    }
}
