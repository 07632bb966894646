import QtQuick
import Holdara
import QtQuick.Controls
import QtQuick.Layouts

// A labelled choice among fixed options ({label, <valueKey>}), showing the
// option that matches `value` and reporting the user's choice via `picked`.
RowLayout {
    id: picker

    required property string title
    required property var options
    required property string valueKey
    required property real value
    signal picked(real value)

    function indexOf(v) {
        for (let i = 0; i < options.length; ++i) {
            if (options[i][valueKey] === v)
                return i
        }
        return -1
    }

    Layout.fillWidth: true

    Label {
        text: picker.title
        Layout.fillWidth: true
    }

    ComboBox {
        id: combo

        model: picker.options
        textRole: "label"
        currentIndex: picker.indexOf(picker.value)
        Accessible.name: picker.title
        Layout.minimumWidth: 160

        onActivated: index => {
            currentIndex = Qt.binding(() => picker.indexOf(picker.value))
            picker.picked(picker.options[index][picker.valueKey])
        }
    }
}
