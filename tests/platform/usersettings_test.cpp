// Per-user settings through QSettings in a temporary configuration folder.
#include "usersettings.h"

#include "tempconfighome.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("Qel Tools");
const QString kSection = QStringLiteral("Mavrin");

class UserSettingsTest : public ::testing::Test {
protected:
    TempConfigHome home;
    QtUserSettings settings;
};

TEST_F(UserSettingsTest, MissingKeyGivesTheDefaultOrEmpty) {
    EXPECT_EQ(GetUserSetting(settings, kApp, kSection, QStringLiteral("Game_Num"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(GetUserSetting(settings, kApp, kSection, QStringLiteral("Game_Num")), QString());
}

TEST_F(UserSettingsTest, SavedValueComesBackFromAFreshStoreAndLandsInTheTempFolder) {
    SaveUserSetting(settings, kApp, kSection, QStringLiteral("FName_15"), QStringLiteral("/tmp/絵 1.bmp"));
    QtUserSettings other;
    EXPECT_EQ(other.get(kApp, kSection, QStringLiteral("FName_15")), QStringLiteral("/tmp/絵 1.bmp"));
    EXPECT_TRUE(QFileInfo::exists(home.settingsFile(kApp))) << home.settingsFile(kApp).toStdString();
}

TEST_F(UserSettingsTest, KeysMatchWithoutRegardToCase) {
    settings.save(kApp, kSection, QStringLiteral("VS_Value"), QStringLiteral("120"));
    EXPECT_EQ(settings.get(kApp, kSection, QStringLiteral("vs_value")), QStringLiteral("120"));
    // Saving under another case replaces the value instead of adding a second key.
    settings.save(kApp, kSection, QStringLiteral("VS_VALUE"), QStringLiteral("80"));
    EXPECT_EQ(settings.get(kApp, kSection, QStringLiteral("VS_Value")), QStringLiteral("80"));
    QSettings raw(home.settingsFile(kApp), QSettings::IniFormat);
    raw.beginGroup(kSection);
    EXPECT_EQ(raw.childKeys(), QStringList{QStringLiteral("VS_Value")});
}

TEST_F(UserSettingsTest, SectionsAreSeparate) {
    settings.save(kApp, kSection, QStringLiteral("Mod_int"), QStringLiteral("5"));
    EXPECT_EQ(settings.get(kApp, QStringLiteral("Other"), QStringLiteral("Mod_int"), QStringLiteral("4")),
              QStringLiteral("4"));
}

TEST_F(UserSettingsTest, ValuesThatLookLikeListsOrEscapesStayText) {
    const QString tricky = QStringLiteral("C:\\a,b;c \"q\"");
    settings.save(kApp, kSection, QStringLiteral("Snd2_0"), tricky);
    EXPECT_EQ(QtUserSettings().get(kApp, kSection, QStringLiteral("Snd2_0")), tricky);
}

}  // namespace
