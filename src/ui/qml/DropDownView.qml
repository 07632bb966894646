import Holdara.Shell
import Holdara.Views
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The drop-down's content: the mark and name, the refresh interval, the
// privacy switch, the sum of all brokers where both keep figures, one card
// per broker, the last error and the Refresh, Settings and Quit buttons.
Pane {
    id: view

    padding: 14
    implicitWidth: 380
    background: null
    // Only spaces its content: the window is the grouping screen readers need.
    Accessible.ignored: true

    ColumnLayout {
        // The cards take the drop-down's whole width, whatever they show, and
        // long texts wrap within it instead of widening it.
        anchors.fill: parent
        spacing: 12

        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            Image {
                // The mark is drawn as a rounded square of its own.
                source: "qrc:/Holdara/Views/icons/AppMark.svg"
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
                text: App.refreshCadence
                font.pixelSize: Theme.px(Theme.small)
                color: Theme.secondaryText
            }
            ActionButton {
                readonly property bool hiding: App.privacy !== App.Off
                // Named by what a press does; the picture shows what is in force.
                text: App.privacyToggleText
                display: AbstractButton.IconOnly
                flat: true
                icon.name: hiding ? "view-conceal-symbolic" : "view-reveal-symbolic"
                icon.source: hiding ? "qrc:/Holdara/Shell/icons/EyeHidden.svg"
                                    : "qrc:/Holdara/Shell/icons/Eye.svg"
                icon.color: Theme.palette.buttonText
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: text
                ToolTip.delay: 600
                onClicked: App.togglePrivacy()
            }
        }

        // What someone with both accounts owns: one line, dimmed while either
        // broker's figures are not current (that broker's card says why).
        RowLayout {
            readonly property BrokersSumPresentation sum: App.allBrokers
            visible: sum.shown
            Accessible.role: Accessible.Grouping
            Accessible.name: sum.title
            Accessible.ignored: !visible
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10

            Label {
                text: parent.sum.title
                font.pixelSize: Theme.px(Theme.label)
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignBaseline
            }
            Item { Layout.fillWidth: true }
            FigureLabel {
                text: parent.sum.totalText
                figureName: qsTr("Total")
                hidden: parent.sum.amountsHidden
                opacity: parent.sum.figuresDimmed ? 0.55 : 1
                font.pixelSize: Theme.px(Theme.label)
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignBaseline
            }
            FigureLabel {
                text: parent.sum.dayChangeText
                figureName: qsTr("Day change")
                hidden: parent.sum.amountsHidden
                opacity: parent.sum.figuresDimmed ? 0.55 : 1
                font.pixelSize: Theme.px(Theme.small)
                color: Theme.toneColor(parent.sum.dayChangeTone)
                Layout.alignment: Qt.AlignBaseline
            }
            FigureLabel {
                text: parent.sum.dayPercentText
                figureName: qsTr("Day change percent")
                hidden: parent.sum.percentsHidden
                opacity: parent.sum.figuresDimmed ? 0.55 : 1
                font.pixelSize: Theme.px(Theme.small)
                color: Theme.toneColor(parent.sum.dayPercentTone)
                Layout.alignment: Qt.AlignBaseline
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
            Accessible.ignored: !visible
            text: App.lastError
            textFormat: Text.PlainText
            font.pixelSize: Theme.px(Theme.small)
            color: Theme.red
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            Layout.fillWidth: true
        }

        // Nothing in this row moves when a refresh starts or ends: the refresh
        // button is as wide as its widest label and the busy indicator has its
        // place kept.
        RowLayout {
            Layout.fillWidth: true

            ActionButton {
                id: refreshButton
                readonly property string idleText: qsTr("Refresh")
                readonly property string busyText: qsTr("Refreshing…")
                text: App.isRefreshing ? busyText : idleText
                icon.name: "view-refresh-symbolic"
                icon.source: "qrc:/Holdara/Shell/icons/Refresh.svg"
                enabled: !App.isRefreshing
                Layout.preferredWidth: Math.ceil(Math.max(
                    implicitBackgroundWidth + leftInset + rightInset,
                    implicitContentWidth - shownLabel.advanceWidth
                        + Math.max(idleLabel.advanceWidth, busyLabel.advanceWidth)
                        + leftPadding + rightPadding))
                onClicked: App.refreshAll()

                TextMetrics {
                    id: idleLabel
                    font: refreshButton.font
                    text: refreshButton.idleText
                }
                TextMetrics {
                    id: busyLabel
                    font: refreshButton.font
                    text: refreshButton.busyText
                }
                TextMetrics {
                    id: shownLabel
                    font: refreshButton.font
                    text: refreshButton.text
                }
            }
            Item {
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22

                // Made only while a refresh runs and the drop-down shows: its
                // animators run on the render thread, and a hidden window never
                // renders, so every refresh would leave their jobs queued.
                Loader {
                    anchors.fill: parent
                    active: App.isRefreshing && view.Window.visibility !== Window.Hidden
                    sourceComponent: BusyIndicator {
                        running: true
                        // What screen readers know a busy indicator as; there only while busy.
                        Accessible.role: Accessible.ProgressBar
                        Accessible.name: qsTr("Refreshing")
                    }
                }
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
