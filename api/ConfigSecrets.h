#pragma once

#include "api/PasswordProtector.h"

#include <QString>

namespace tarvo::api {

// Secrets inside an agent's system configuration (the translation service's key) are kept on disk
// in the protected form of the remembered password; everyone above the file sees them plain.

// The text to write: each secret member protected. A text that is not a JSON object, or holds no
// secret, is returned unchanged. A secret that cannot be protected is left out (with a warning)
// rather than written in clear.
QString sealConfigSecrets(const QString &text, const PasswordProtector &protector);

// The text as read: each protected secret member replaced by its plain value. A value that cannot
// be unprotected (written in clear by an older version) is taken as it stands.
QString openConfigSecrets(const QString &text, const PasswordProtector &protector);

} // namespace tarvo::api
