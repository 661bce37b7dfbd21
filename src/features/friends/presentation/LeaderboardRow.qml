import QtQuick
import QtQuick.Layouts
import Korvalune

// One place of a ranking: rank or medal, the name and level, the week's time. The user's own row is
// highlighted wherever it stands; made-up players carry a "DEMO" badge.
Rectangle {
    id: row

    property int rank: 0
    property string name
    property int level: 1
    property string levelColor: ""
    property string weekText
    property bool isCurrentUser: false
    property bool isDemo: false

    readonly property color highlight: "#4A9EFF"

    implicitHeight: 60
    radius: 12
    color: isCurrentUser ? AppColors.withAlpha(highlight, 0.15) : AppColors.surface
    border.width: isCurrentUser ? 1 : 0
    border.color: AppColors.withAlpha(highlight, 0.4)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 14
        spacing: 10

        Item {
            Layout.preferredWidth: 48
            Layout.fillHeight: true
            MedalIcon {
                objectName: "rowMedal"
                visible: row.rank <= 3
                anchors.centerIn: parent
                rank: row.rank
            }
            Text {
                objectName: "rowRank"
                visible: row.rank > 3
                anchors.fill: parent
                text: "#" + row.rank
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: AppColors.textSecondary
                font.pixelSize: 13
                font.weight: row.isCurrentUser ? Font.Bold : Font.Normal
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "rowName"
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: row.isCurrentUser ? row.highlight : AppColors.textPrimary
                    font.family: AppTextStyles.bodyMedium.family
                    font.pixelSize: 15
                    font.weight: row.isCurrentUser ? Font.Bold : Font.Normal
                }
                Rectangle {
                    objectName: "rowDemoBadge"
                    visible: row.isDemo
                    implicitWidth: demoText.implicitWidth + 10
                    implicitHeight: 16
                    radius: 4
                    color: "transparent"
                    border.width: 1
                    border.color: AppColors.textSecondary
                    Text {
                        id: demoText
                        anchors.centerIn: parent
                        text: "DEMO"
                        color: AppColors.textSecondary
                        font.pixelSize: 9
                        font.weight: Font.Bold
                        font.letterSpacing: 0.5
                    }
                }
            }
            Text {
                objectName: "rowLevel"
                text: "Lv." + row.level
                color: row.levelColor !== "" ? row.levelColor : AppColors.textSecondary
                font.pixelSize: 12
            }
        }

        Text {
            objectName: "rowMinutes"
            text: row.weekText
            color: row.isCurrentUser ? row.highlight : AppColors.textSecondary
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
}
