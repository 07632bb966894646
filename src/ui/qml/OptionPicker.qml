import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A labelled choice among fixed options, `labels` shown for `values`, showing
// the option that matches `value` and reporting the user's choice via `picked`.
RowLayout {
    id: picker

    required property string title
    required property list<string> labels
    required property list<real> values
    required property real value
    signal picked(real value)

    function takeFocus() {
        combo.forceActiveFocus(Qt.TabFocusReason)
    }

    Layout.fillWidth: true

    Label {
        text: picker.title
        Layout.fillWidth: true
    }

    ComboBox {
        id: combo

        model: picker.labels
        currentIndex: picker.values.indexOf(picker.value)
        Accessible.name: picker.title
        Layout.minimumWidth: 160
        // The style shows the choice in a read-only text field: the combo
        // box already reads it out, so the field stays out of the tree.
        Component.onCompleted: contentItem.Accessible.ignored = true

        onActivated: index => {
            currentIndex = Qt.binding(() => picker.values.indexOf(picker.value))
            picker.picked(picker.values[index])
        }
    }
}
