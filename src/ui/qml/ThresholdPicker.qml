import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A labelled threshold in percent, to a tenth from `minimum` to `maximum`,
// showing `value` and reporting the user's choice through `picked`. The
// arrow keys step by half a percent; a value can also be typed.
RowLayout {
    id: picker

    required property string title
    required property real value
    required property real minimum
    required property real maximum
    signal picked(real value)

    Layout.fillWidth: true

    Label {
        text: picker.title
        Layout.fillWidth: true
    }

    SpinBox {
        id: spin

        from: Math.round(picker.minimum * 10)
        to: Math.round(picker.maximum * 10)
        stepSize: 5
        editable: true
        value: Math.round(picker.value * 10)
        Accessible.name: qsTr("%1, in percent").arg(picker.title)
        Layout.minimumWidth: 120

        validator: DoubleValidator {
            bottom: picker.minimum
            top: picker.maximum
            decimals: 1
            notation: DoubleValidator.StandardNotation
        }
        textFromValue: (tenths, locale) => Number(tenths / 10).toLocaleString(locale, 'f', 1)
        valueFromText: (text, locale) => {
            try {
                return Math.round(Number.fromLocaleString(locale, text) * 10)
            } catch (e) {
                return spin.value
            }
        }

        onValueModified: {
            const chosen = value / 10
            value = Qt.binding(() => Math.round(picker.value * 10))
            picker.picked(chosen)
        }
    }

    Label {
        text: qsTr("%")
        Accessible.ignored: true
    }
}
