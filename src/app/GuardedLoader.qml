import QtQuick
import Korvalune

// Loads a screen element; when building it fails, the error goes to the error handler and
// ErrorOverlay takes the element's place.
Item {
    id: root
    property url source
    property Component sourceComponent
    readonly property Item item: loader.item as Item
    readonly property string errorText: d.errorText

    onSourceChanged: d.reload()
    onSourceComponentChanged: d.reload()
    Component.onCompleted: d.reload()

    QtObject {
        id: d
        property string errorText: ""

        function fail(text) {
            loader.sourceComponent = undefined
            errorText = text
            ErrorReporter.report(text, "")
        }

        function reload() {
            errorText = ""
            var component = root.sourceComponent
            if (!component && String(root.source) !== "")
                component = Qt.createComponent(root.source)
            if (!component) {
                loader.sourceComponent = undefined
                return
            }
            if (component.status === Component.Error) {
                fail(component.errorString().trim())
                return
            }
            loader.sourceComponent = component
        }
    }

    Loader {
        id: loader
        anchors.fill: parent
        onStatusChanged: {
            if (status === Loader.Error && d.errorText === "")
                d.fail("Error: " + (sourceComponent ? sourceComponent.errorString().trim() : String(root.source)))
        }
    }

    ErrorOverlay {
        anchors.fill: parent
        visible: d.errorText !== ""
        errorText: d.errorText
    }
}
