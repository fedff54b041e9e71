#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Points the standard folders (user defaults, caches, data) at a folder of this run, removed at
// its end, so a target that stores what it reads never writes into the machine's own folders.
// In memory where the machine offers it: the stored defaults are written out, and synced to
// disk, at nearly every input. Call before the application object is made.
inline void useTemporaryHome()
{
    static const QString parent = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir home(parent + QStringLiteral("/pmq-fuzz-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("HOME", root);
}
