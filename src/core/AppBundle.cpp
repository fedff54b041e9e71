/*
 * Resolves resource paths. resourcesDirectory chooses the folder in a fixed order, and
 * pathForResource joins a file name onto it.
 */
#include "core/AppBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace AppBundle {

QString resourcesDirectory()
{
    const QString overridden = qEnvironmentVariable("PMQ_RESOURCES_DIR");
    if (!overridden.isEmpty())
        return QDir(overridden).absolutePath();
    // applicationDirPath needs an application object. Without one, the search skips straight to
    // the build-tree folder.
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
        if (QFileInfo(installed).isDir())
            return installed;
    }
    return QStringLiteral(PMQ_BUILD_RESOURCES_DIR);
}

QString pathForResource(const QString &name, const QString &type)
{
    // An empty `type` uses `name` alone; "area" with "db" gives "area.db".
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    return QDir(resourcesDirectory()).absoluteFilePath(file);
}

QString bundleIdentifier()
{
    return QStringLiteral("com.pmq.client");
}

} // namespace AppBundle
