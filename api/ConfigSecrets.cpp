/*
 * Rewrites the secret members of a system-configuration JSON text through a PasswordProtector.
 * mapSecrets parses the text and passes each listed, non-empty string member to a callback. The
 * callback returns either a replacement value or nothing, which drops the member.
 * sealConfigSecrets protects plain values before they are written, and openConfigSecrets
 * unprotects stored values after they are read.
 */
#include "api/ConfigSecrets.h"

#include "api/Logging.h"
#include "common/Json.h"

#include <functional>

namespace tarvo::api {

namespace {

// These member names are the ones treated as secrets; a name added here falls under both sealing
// and opening.
const char *const kSecretKeys[] = {"baiduFanyiAppSecret"};

// Applies change to each non-empty secret string member; the text is rewritten only when a
// member changed.
QString mapSecrets(const QString &text, const std::function<std::optional<QString>(const QString &)> &change)
{
    Json::Object object;
    if (!object.parse(Json::utf8(text)))
        return text;
    bool changed = false;
    for (const char *key : kSecretKeys) {
        if (!object.has<Json::String>(key))
            continue;
        const QString value = Json::qstr(object.get<Json::String>(key));
        if (value.isEmpty())
            continue;
        const std::optional<QString> result = change(value);
        // A callback that returns the same value does not count as a change, so a text with
        // nothing to alter comes back exactly as given instead of being rewritten.
        if (result && *result == value)
            continue;
        if (result)
            object.set(key, Json::Value(*result));
        else
            object.erase(key);
        changed = true;
    }
    return changed ? Json::qstr(Json::compact(object.write())) : text;
}

} // namespace

QString sealConfigSecrets(const QString &text, const PasswordProtector &protector)
{
    return mapSecrets(text, [&protector](const QString &plain) -> std::optional<QString> {
        // A value that is already protected stays as it is.
        if (protector.unprotect(plain))
            return plain;
        const Result<QString> sealed = protector.protect(plain);
        if (!sealed) {
            qCWarning(lcApi).noquote() << "a secret of the system configuration is not saved:" << sealed.error();
            return std::nullopt;
        }
        return *sealed;
    });
}

QString openConfigSecrets(const QString &text, const PasswordProtector &protector)
{
    return mapSecrets(text, [&protector](const QString &stored) -> std::optional<QString> {
        // A value that does not unprotect stays as stored, so opening never drops a member.
        return protector.unprotect(stored).value_or(stored);
    });
}

} // namespace tarvo::api
