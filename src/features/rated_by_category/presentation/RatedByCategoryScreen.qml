import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvalune

// Every title the user rated with the thumbs, grouped by catalogue category, best average first, with a
// row of rating filters. A poster opens the movie or series page.
Rectangle {
    id: screen
    objectName: "ratedByCategoryScreen"
    color: AppColors.background

    property alias controller: controller
    readonly property bool showingError: !controller.loading && controller.errorText !== ""
    readonly property bool showingEmpty: !controller.loading && controller.errorText === "" && controller.totalCount === 0
    readonly property bool showingContent: !controller.loading && controller.errorText === "" && controller.totalCount > 0

    RatedByCategoryController { id: controller }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: AppRouter.canPop ? 4 : 16
            Layout.rightMargin: 16
            spacing: 4
            ToolButton {
                objectName: "ratedByCategoryBack"
                visible: AppRouter.canPop
                contentItem: MaterialIcon { name: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"; color: AppColors.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                objectName: "ratedByCategoryTitle"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: S.ratingsByCategory
                textFormat: Text.PlainText
                font.family: AppTextStyles.titleLarge.family
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                elide: Text.ElideRight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ShimmerListLoader {
                objectName: "ratedByCategoryLoading"
                visible: controller.loading
                anchors.fill: parent
                anchors.margins: 16
                itemCount: 6
                itemHeight: 72
            }

            ErrorView {
                objectName: "ratedByCategoryError"
                visible: screen.showingError
                anchors.fill: parent
                message: controller.errorText
                retry: function () { controller.retry() }
            }

            EmptyState {
                objectName: "ratedByCategoryEmpty"
                visible: screen.showingEmpty
                anchors.fill: parent
                message: S.noRatedContent
                icon: "rate_review"
            }

            ColumnLayout {
                objectName: "ratedByCategoryContent"
                visible: screen.showingContent
                anchors.fill: parent
                spacing: 0
                RatingFilterChips {
                    Layout.fillWidth: true
                    selectedValue: controller.filter
                    totalCount: controller.totalCount
                    onChosen: (value) => controller.filter = value
                }
                CategoryGroupList {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    model: controller.groups
                }
            }
        }
    }
}
