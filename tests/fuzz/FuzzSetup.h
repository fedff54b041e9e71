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

// Makes the one application object of the run, of the kind the code under test needs (a GUI
// one to measure text, a widget one to show a HUD), on the offscreen platform, so no display is
// needed. Never deleted: it stays reachable, so what Qt caches for it is not reported as leaked.
template<typename Application>
void makeApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static Application *app = new Application(*argc, *argv);
    (void)app;
}
