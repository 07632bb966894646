import QtQuick
import QtQuick.Controls
import Holdara

// The widget gallery: every widget in every size with its sample holdings,
// its name and description, and a button that places it on the desktop.
Window {
    id: gallery

    required property QtObject host
    required property var widgets

    title: qsTr("Holdara Widgets")
    width: 760
    height: 760
    color: palette.window
    onClosing: host.galleryClosed()

    SystemPalette {
        id: palette
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            padding: 24
            spacing: 32

            Repeater {
                model: gallery.widgets

                delegate: Column {
                    id: widgetEntry

                    required property var modelData

                    spacing: 6

                    Label {
                        text: widgetEntry.modelData.displayName
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    Label {
                        text: widgetEntry.modelData.description
                        color: Theme.secondaryText
                    }
                    Row {
                        topPadding: 8
                        spacing: 24

                        Repeater {
                            model: widgetEntry.modelData.previews

                            delegate: Column {
                                id: preview

                                required property var modelData

                                spacing: 8

                                WidgetSurface {
                                    width: preview.modelData.width
                                    height: preview.modelData.height
                                    view: preview.modelData.view
                                }
                                Label {
                                    text: preview.modelData.title
                                    color: Theme.secondaryText
                                }
                                ActionButton {
                                    text: qsTr("Add")
                                    Accessible.name: qsTr("Add %1, %2")
                                        .arg(widgetEntry.modelData.displayName)
                                        .arg(preview.modelData.title)
                                    onClicked: gallery.host.add(widgetEntry.modelData.kind,
                                                                preview.modelData.family)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
