import QtQuick
import QtQuick.Controls
import Holdara.Views
import Holdara.Widgets

// The widget gallery: every widget in every size with its sample holdings,
// its name and description, and a button that places it on the desktop.
Window {
    id: gallery

    required property WidgetHost host
    // The catalog's widgets (WidgetGalleryEntry), in its order.
    required property list<QtObject> widgets

    title: qsTr("Holdara Widgets")
    width: 760
    height: 760
    color: palette.window
    onClosing: host.galleryClosed()

    SystemPalette {
        id: palette
    }

    ShownScrollView {
        scrollName: qsTr("Scroll widgets")
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            padding: 24
            spacing: 32

            Repeater {
                model: gallery.widgets

                delegate: Column {
                    id: widgetEntry

                    required property WidgetGalleryEntry modelData

                    spacing: 6

                    Label {
                        text: widgetEntry.modelData.displayName
                        font.pixelSize: Theme.px(Theme.title)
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

                                required property WidgetPreview modelData

                                spacing: 8

                                // A picture of the widget with its sample
                                // holdings: drawn from a surface outside the
                                // window's item tree, so that screen readers
                                // meet one named picture, not the sample's
                                // buttons and rows. The picture has no
                                // transparency of its own: the sample lies on
                                // the gallery's colour.
                                ShaderEffectSource {
                                    readonly property Item sample: Rectangle {
                                        width: preview.modelData.size.width
                                        height: preview.modelData.size.height
                                        color: palette.window

                                        WidgetSurface {
                                            anchors.fill: parent
                                            presentation: preview.modelData.presentation
                                            maxRows: preview.modelData.maxRows
                                            showsChart: false
                                        }
                                    }
                                    width: sample.width
                                    height: sample.height
                                    sourceItem: sample
                                    Accessible.role: Accessible.Graphic
                                    Accessible.name: qsTr("Sample of %1, %2")
                                        .arg(widgetEntry.modelData.displayName)
                                        .arg(preview.modelData.title)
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
