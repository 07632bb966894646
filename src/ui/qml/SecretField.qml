import QtQuick
import Holdara.Shell
import Holdara.Views
import QtQuick.Controls

// A masked field for a secret. The accessibility tree and its change events
// see only the mask; copying out is impossible, pasting in works.
TextField {
    id: field

    echoMode: TextInput.Password
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    selectByMouse: true
    Accessible.name: placeholderText
    Accessible.passwordEdit: true

    Component.onCompleted: SettingsForm.protectSecretField(field)
}
