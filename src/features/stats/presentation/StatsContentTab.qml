import QtQuick
import QtQuick.Layouts
import Korvalune

// The statistics content: what was explored, the genres, the languages and the kinds per language.
Flickable {
    id: tab
    objectName: "statsContent"
    // The figures of the statistics page.
    required property statsFigures figures
    contentHeight: contentColumn.implicitHeight + 32
    clip: true
    ColumnLayout {
        id: contentColumn
        x: 16; y: 16
        width: parent.width - 32
        spacing: 12
        StatsSectionHeader { title: S.contentExplored; icon: "explore" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            StatsMiniStatCard { icon: "live_tv"; label: S.channelsSeen; value: String(tab.figures.liveChannelCount); tone: StatsStyle.blue }
            StatsMiniStatCard { icon: "movie"; label: S.contentSeen; value: String(tab.figures.contentCount); tone: StatsStyle.violet }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            StatsMiniStatCard { icon: "category"; label: S.genresExplored; value: String(tab.figures.categoryCount); tone: "#4CAF50" }
            StatsMiniStatCard { icon: "favorite"; label: S.favoriteGenre; value: StatsFormatter.topGenreName(tab.figures.genreMinutes); tone: "#FFB74D" }
        }
        Rectangle {
            objectName: "statsGenreBars"
            visible: tab.figures.genreMinutes.length > 0
            Layout.fillWidth: true
            implicitHeight: genreColumn.implicitHeight + 24
            radius: 12
            color: AppColors.surface
            ColumnLayout {
                id: genreColumn
                x: 12; y: 12
                width: parent.width - 24
                Repeater {
                    model: StatsFormatter.genreBars(tab.figures.genreMinutes)
                    RowLayout {
                        id: genreRow
                        required property var modelData
                        Layout.fillWidth: true
                        Text { Layout.preferredWidth: 70; text: parent.modelData.label; textFormat: Text.PlainText; elide: Text.ElideRight; color: AppColors.textPrimary }
                        Rectangle {
                            Layout.fillWidth: true; height: 10; radius: 5
                            color: AppColors.withAlpha(AppColors.surfaceVariant, 0.5)
                            Rectangle { width: parent.width * genreRow.modelData.fraction; height: parent.height; radius: 5; color: genreRow.modelData.color }
                        }
                        Text { Layout.preferredWidth: 36; horizontalAlignment: Text.AlignRight; text: parent.modelData.percent + "%"; font.bold: true; color: parent.modelData.color }
                    }
                }
            }
        }
        StatsSectionHeader { visible: tab.figures.categoryMinutes.length > 0; title: S.languageBreakdown; icon: "translate" }
        Text {
            visible: tab.figures.categoryMinutes.length > 0
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: StatsFormatter.languageHeadline(tab.figures.categoryMinutes)
            font.weight: Font.DemiBold
            color: AppColors.textPrimary
            wrapMode: Text.Wrap
        }
        StatsRingCard { visible: tab.figures.categoryMinutes.length > 0; slices: StatsFormatter.languageSlices(tab.figures.categoryMinutes); showDuration: false }
        StatsSectionHeader { visible: tab.figures.categoryMinutes.length > 0; title: S.genreBreakdown; icon: "pie_chart" }
        StatsRingCard { visible: tab.figures.categoryMinutes.length > 0; slices: StatsFormatter.kindSlices(tab.figures.categoryMinutes); showDuration: true }
        Repeater {
            model: tab.figures.categoryMinutes.length > 1 ? StatsFormatter.perLanguageDetails(tab.figures.categoryMinutes) : []
            ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                Text { text: parent.modelData.label; font.bold: true; color: AppColors.textPrimary }
                Repeater {
                    model: parent.modelData.kinds
                    RowLayout {
                        id: kindRow
                        required property var modelData
                        Layout.leftMargin: 16
                        Text { Layout.fillWidth: true; text: parent.modelData.label; color: AppColors.textSecondary }
                        Rectangle {
                            width: 80; height: 6; radius: 3
                            color: AppColors.withAlpha(AppColors.surfaceVariant, 0.5)
                            Rectangle { width: 80 * kindRow.modelData.fraction; height: 6; radius: 3; color: AppColors.withAlpha(StatsStyle.blue, kindRow.modelData.percent / 200 + 0.5) }
                        }
                        Text { Layout.preferredWidth: 32; horizontalAlignment: Text.AlignRight; text: parent.modelData.percent + "%"; color: AppColors.textPrimary }
                    }
                }
            }
        }
    }
}
