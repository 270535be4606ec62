#include "screen_tools/lock/lock_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace molva::screen_lock {

std::filesystem::path defaultSettingsFile() {
    const QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Molva"), QStringLiteral("Gardemolle"));
    return std::filesystem::path(s.fileName().toStdString());
}

std::string readDefaultUnlockPassword(const std::filesystem::path& settingsFile) {
    const QString name = QString::fromStdString(settingsFile.string());
    if (!QFileInfo(name).isFile()) return std::string(kShippedUnlockPassword);
    QSettings s(name, QSettings::IniFormat);
    const QVariant v = s.value(QStringLiteral("unlock/defaultPassword"));
    if (s.status() != QSettings::NoError || !v.isValid()) return std::string(kShippedUnlockPassword);
    // An unquoted value with commas reads as a list; the commas belong to the password.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',').toStdString();
    return v.toString().toStdString();
}

}  // namespace molva::screen_lock
