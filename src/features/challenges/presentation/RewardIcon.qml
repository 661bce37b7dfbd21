import QtQuick
import Korvalune

// The icon of a challenge's or a tier's reward by its type: a paw, sparkles, a rounded square, else a star.
MaterialIcon {
    property string rewardType
    name: rewardType === "pet" ? "pets"
        : rewardType === "effect" ? "auto_awesome"
        : rewardType === "frame" ? "crop_square" : "star"
}
