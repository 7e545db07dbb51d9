#pragma once

#include "common/Result.h"

#include <QString>

namespace tarvo::updater {

// Copies the files of `source` onto `target`, folders included, replacing what is there, so that
// `target` ends up either wholly as before or with every file replaced:
//   1. every new file is written beside its target under a temporary name;
//   2. each target is moved aside and the new file renamed into its place;
//   3. the old files are removed.
// When any step fails, every file already replaced is put back and everything written is removed.
// Hidden entries of `source` are not copied (the patch's manifest is hidden).
Status installFolder(const QString &source, const QString &target);

} // namespace tarvo::updater
