import QtQuick
import QtQuick.Controls
import Korvalune

// The title bar's way back for a page pushed over another: shown only when there is a page to go back
// to, so a root page reached from the side bar keeps its title flush. The arrow points the way the
// reading direction goes back.
ToolButton {
    id: button
    visible: AppRouter.canPop
    Accessible.name: S.back
    contentItem: MaterialIcon {
        name: button.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
        color: AppColors.textPrimary
    }
    onClicked: AppRouter.pop()
}
