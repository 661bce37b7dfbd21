import QtQuick
import QtQuick.Window

Window {
    id: window
    width: 1280
    height: 800
    minimumWidth: 900
    minimumHeight: 650
    visible: true
    title: "Korvalune"
    color: "#0A0E1A"
}
