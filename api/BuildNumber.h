#pragma once

#include <QString>

#include <optional>

namespace tarvo::api {

// The build the program was built as; an installation may name a newer one (below).
constexpr int kBuiltAsBuildNumber = 127;
// The file beside the program that names the installation's build: the package carries it, and
// every signed patch carries the build its manifest names, so it is the build last installed.
inline const QString kBuildNumberFileName = QStringLiteral("build-number");

// The number a build-number file holds (a line of digits), or nothing when it holds none.
std::optional<int> readBuildNumber(const QString &path);

// The installation's build: the build-number file in the program's own folder, read once, or
// kBuiltAsBuildNumber where there is none (a build tree).
int installedBuildNumber();

} // namespace tarvo::api
