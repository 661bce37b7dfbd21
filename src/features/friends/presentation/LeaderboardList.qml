pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Korvalune

// One ranking: its rows in the service's order, "No data" when empty, and a one-line notice above a
// board that holds made-up players.
Item {
    id: board
    property var model: null
    readonly property bool generated: model ? model.generated : false
    readonly property int count: model ? model.count : 0

    Text {
        objectName: "boardEmpty"
        visible: board.count === 0
        anchors.centerIn: parent
        text: "No data"
        color: AppColors.textSecondary
        font.family: AppTextStyles.bodyMedium.family
        font.pixelSize: 14
    }

    ColumnLayout {
        anchors.fill: parent
        visible: board.count > 0
        spacing: 0
        Text {
            objectName: "boardNotice"
            horizontalAlignment: Text.AlignLeft
            visible: board.generated
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            text: S.generatedRankingNotice
            maximumLineCount: 1
            elide: Text.ElideRight
            color: AppColors.textSecondary
            font.family: AppTextStyles.bodySmall.family
            font.pixelSize: 12
            font.italic: true
        }
        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 6
            topMargin: 10
            bottomMargin: 16
            leftMargin: 16
            rightMargin: 16
            model: board.model
            delegate: LeaderboardRow {
                required property int index
                required property var model
                objectName: "boardRow_" + index
                rank: model.rank
                name: model.name
                level: model.level
                levelColor: model.levelColor
                weekText: model.weekText
                isCurrentUser: model.isCurrentUser
                isDemo: model.isDemo
                width: list.width - list.leftMargin - list.rightMargin
            }
        }
    }
}
