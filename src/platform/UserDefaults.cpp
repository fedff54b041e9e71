/*
 * Backs the app's key/value store with one INI-format QSettings file in the app's writable data
 * folder, reached through a single process-wide instance. Each getter reads straight from
 * QSettings and converts the QVariant, so an absent key yields the converted empty value. Setters
 * write into QSettings; synchronize() and resetAll() push the file to disk.
 */
#include "platform/UserDefaults.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

UserDefaults &UserDefaults::standard()
{
    // A function-local static is built on the first call, so the data folder is resolved only
    // then.
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The folder may not exist on a fresh install, so mkpath creates it before QSettings needs to
    // write the file.
    QDir().mkpath(folder);
    m_settings = std::make_unique<QSettings>(folder + QStringLiteral("/defaults.ini"), QSettings::IniFormat);
}

UserDefaults::~UserDefaults() = default;

QVariant UserDefaults::objectForKey(const QString &key) const
{
    return m_settings->value(key);
}

bool UserDefaults::hasKey(const QString &key) const
{
    return m_settings->contains(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    return m_settings->value(key).toString();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    return m_settings->value(key).toBool();
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    return m_settings->value(key).toByteArray();
}

QStringList UserDefaults::stringArrayForKey(const QString &key) const
{
    return m_settings->value(key).toStringList();
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    // An invalid QVariant removes the key instead of storing an empty entry, so hasKey() is false
    // afterwards.
    if (!value.isValid()) {
        m_settings->remove(key);
        return;
    }
    m_settings->setValue(key, value);
}

void UserDefaults::setBool(bool value, const QString &key)
{
    m_settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    m_settings->remove(key);
}

void UserDefaults::synchronize()
{
    m_settings->sync();
}

void UserDefaults::resetAll()
{
    // clear() drops every entry, and sync() writes the now-empty store to the file at once.
    m_settings->clear();
    m_settings->sync();
}

QString UserDefaults::fileName() const
{
    return m_settings->fileName();
}
