import QtQuick
import Holdara.Views

// One line of a panel's list as the model gives it: an account heading or a
// position row. Only the one it is gets built.
Loader {
    id: entry
    required property bool heading
    required property string label
    required property string quantity
    required property string value
    required property string change
    required property int tone
    required property bool firstGroup
    required property string spokenText
    property real fontScale: 1
    property bool showsQuantity: true
    property bool amountsHidden: false
    property bool percentsHidden: false
    // The height it takes until its content is built (asynchronously).
    property real placeholderHeight: 0

    // Groups stand further apart than the rows inside one.
    readonly property real topPadding: heading && !firstGroup ? 6 * fontScale : 0
    sourceComponent: heading ? headingComponent : rowComponent
    height: item ? item.implicitHeight : placeholderHeight

    Component {
        id: headingComponent
        Item {
            implicitHeight: block.implicitHeight + entry.topPadding
            PanelGroupHeading {
                id: block
                y: entry.topPadding
                width: parent.width
                name: entry.label
                move: entry.change
                moveTone: entry.tone
                moveHidden: entry.percentsHidden
                fontScale: entry.fontScale
            }
        }
    }
    Component {
        id: rowComponent
        PanelPositionRow {
            // A row left out (transparent) where the space ends is not read either.
            Accessible.ignored: entry.opacity === 0
            spokenText: entry.spokenText
            label: entry.label
            quantity: entry.quantity
            value: entry.value
            change: entry.change
            tone: entry.tone
            amountsHidden: entry.amountsHidden
            percentsHidden: entry.percentsHidden
            fontScale: entry.fontScale
            showsQuantity: entry.showsQuantity
        }
    }
}
