#pragma once

#include <QString>

// Where the application's own files are: the resources folder that holds the shipped
// databases, and the identifier the application is known by.
namespace AppBundle {

// The resources folder: $PMQ_RESOURCES_DIR when set, else "resources" next to the executable
// (an installed client), else the build tree's resources folder.
[[nodiscard]] QString resourcesDirectory();
// The absolute path of the resource `name`.`type` (for example "area", "db"), whether or not it exists.
[[nodiscard]] QString pathForResource(const QString &name, const QString &type);
// The application's identifier, under which the device identifier is kept in the keychain.
[[nodiscard]] QString bundleIdentifier();

} // namespace AppBundle
