#pragma once

#include <QString>
#include <QUrl>

namespace tarvo::update {

// Where a version answer's patch archive may come from. The updater downloads the archive and
// installs what it unpacks, so an address in an answer is taken only when it is http or https and
// lies under the deployment's service address or its update address ("[update] baseUrl"):
// same scheme, host and port, no user part, and a path inside the base's that no "." or ".."
// segment leaves.
class ArchiveSource {
public:
    ArchiveSource() = default; // allows nothing
    ArchiveSource(const QString &serviceBase, const QString &updateBase);

    bool allows(const QString &address) const;

private:
    QUrl m_serviceBase;
    QUrl m_updateBase;
};

} // namespace tarvo::update
