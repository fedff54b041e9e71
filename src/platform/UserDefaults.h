#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// The app's small key/value store. Values live in one settings file in the app's data folder.
// An absent key and a key holding an empty value are different things.
class UserDefaults
{
public:
    // The store every screen uses.
    static UserDefaults &standard();

    // The stored value, or an invalid QVariant when the key is absent.
    QVariant objectForKey(const QString &key) const;
    // Whether the key is present at all (even with an empty value).
    bool hasKey(const QString &key) const;
    // The value as text; "" when absent.
    QString stringForKey(const QString &key) const;
    // The value as a flag; false when absent.
    bool boolForKey(const QString &key) const;
    // The value as bytes; empty when absent.
    QByteArray dataForKey(const QString &key) const;
    // The value as a list of texts; empty when absent.
    QStringList stringArrayForKey(const QString &key) const;

    // Stores a value under the key (an invalid QVariant removes the key).
    void setObject(const QVariant &value, const QString &key);
    // Stores a flag under the key.
    void setBool(bool value, const QString &key);
    // Removes the key.
    void removeObjectForKey(const QString &key);
    // Writes pending changes to disk.
    void synchronize();

    // Forgets every key; used by tests to start from a fresh install.
    void resetAll();
    // The file that holds the values.
    QString fileName() const;

    ~UserDefaults();

private:
    UserDefaults();
    std::unique_ptr<QSettings> m_settings;
};
