/*
 * Holds a copy of the agent's record and the environment's callbacks. showConfigCall reads the
 * agent's configuration, taking the default when it does not parse. saveConfigJson lays the page's
 * object over the current file and saves it. changeUserDataEnd turns the back end's answer into
 * updated account fields and a saved or refused signal.
 */
#include "windows/config/SystemConfigController.h"

#include "common/Json.h"
#include "windows/Logging.h"

namespace tarvo::windows {

namespace {

const QString kNotSavedPrefix = QStringLiteral("账号设置未保存：");

// The rights the page's items need, each "tools@" + the name.
const char *const kPageRights[] = {"changeAutoGetPlayerNum", "autoSubmitJobOrder", "editRecGame",
                                   "changeMustSubmitJobOrder"};

// The account values the main window keeps in its record.
const char *const kAccountValues[] = {"autoGetPlayerNum", "mustPutOrder", "nickName", "productList"};

bool isConfigObject(const QString &text)
{
    Json::Object object;
    return object.parse(Json::utf8(text));
}

} // namespace

SystemConfigController::SystemConfigController(const api::AgentRecord &agent, Environment environment, QObject *parent)
    : QObject(parent)
    , m_agent(agent)
    , m_environment(std::move(environment))
{}

web::PageCall SystemConfigController::showConfigCall() const
{
    QString conf = m_environment.readConf ? m_environment.readConf(m_agent.username) : QString();
    if (!isConfigObject(conf)) {
        // Blank items would be saved as blank settings at the next close.
        qCWarning(lcWindows) << "the agent's configuration does not parse; the window shows the defaults";
        conf = m_environment.defaultConf;
    }
    Json::Object rights;
    for (const char *right : kPageRights)
        rights.set(right, m_agent.hasRight(QStringLiteral("tools@") + QLatin1String(right)));
    // Arguments are positional, so their order must match the page's showConfig. Only the rights
    // go as Base64 of their JSON, and mustPutOrder goes as its decimal text, 1 becoming "1".
    return web::PageCall(QStringLiteral("showConfig"))
        .literal(conf)
        .literal(m_agent.uid)
        .literal(m_agent.token)
        .literal(m_agent.autoGetPlayerNum)
        .literal(m_agent.nickName)
        .literal(m_agent.welcomeSay)
        .jsonBase64(rights.write())
        .literal(m_agent.productList)
        .literal(QString::number(m_agent.mustPutOrder));
}

bool SystemConfigController::saveConfigJson(const QString &text)
{
    Json::Object page;
    if (!page.parse(Json::utf8(text))) {
        qCWarning(lcWindows) << "the configuration page saved something that is not a JSON object; the file is kept";
        return false;
    }
    // One setting that is not a string refuses the whole save, before anything is read or written.
    for (const auto &member : page.members()) {
        if (!member.second.is<Json::String>()) {
            qCWarning(lcWindows).noquote() << "the configuration page saved a setting that is not a text ("
                                           << Json::qstr(member.first) << "); the file is kept";
            return false;
        }
    }
    // Keys the window does not edit (the translation mode's switch, say) survive the save.
    Json::Object merged;
    const QString current = m_environment.readConf ? m_environment.readConf(m_agent.username) : QString();
    // A file that does not parse is replaced by the page's keys alone. Otherwise, with file
    // {"a":"1","mode":"x"} and page {"a":"2"}, the saved text is {"a":"2","mode":"x"}.
    if (!merged.parse(Json::utf8(current)))
        merged.clear();
    for (const auto &member : page.members())
        merged.set(member.first, member.second);
    // Without a saver, or when saving fails, false is returned and no reload is emitted.
    if (!m_environment.saveConf || !m_environment.saveConf(m_agent.username, Json::qstr(Json::compact(merged.write()))))
        return false;
    emit reLoadSystemConfig();
    return true;
}

void SystemConfigController::registerAutoLauther(const QString &s)
{
    if (m_environment.startAtLogon)
        m_environment.startAtLogon(s == QLatin1String("1"));
}

void SystemConfigController::changeNickName(const QString &s)
{
    // An empty field would blank the name shown in the main window.
    if (s.trimmed().isEmpty())
        return;
    // The trimmed name is sent: "  abc " becomes "abc".
    emit sendChangeNickName(s.trimmed());
}

void SystemConfigController::checkVersionClick()
{
    emit playerNeedCheckVersion();
}

void SystemConfigController::changeUserDataEnd(const QString &answer)
{
    Json::Object object;
    if (!object.parse(Json::utf8(answer))) {
        // An answer that is not JSON becomes the reason itself, or a fixed text when it is blank.
        const QString reason = answer.trimmed().isEmpty() ? QStringLiteral("服务器没有回应") : answer.trimmed();
        qCWarning(lcWindows).noquote() << "account values not saved:" << reason;
        emit accountValuesRefused(kNotSavedPrefix + reason);
        return;
    }
    if (!Json::boolean(object, "result")) {
        QString reason = Json::text(object.get<Json::Object>("error"), "message");
        if (reason.isEmpty())
            reason = QStringLiteral("服务器拒绝了修改");
        qCWarning(lcWindows).noquote() << "account values refused:" << reason;
        emit accountValuesRefused(kNotSavedPrefix + reason);
        return;
    }
    const Json::Object &data = object.get<Json::Object>("data");
    QMap<QString, QString> values;
    // Only keys present in data are taken; absent ones leave the record's field as it was and stay
    // out of the map.
    for (const char *key : kAccountValues) {
        if (data.contains(key))
            values.insert(QLatin1String(key), Json::text(data, key));
    }
    if (values.contains(QStringLiteral("autoGetPlayerNum")))
        m_agent.autoGetPlayerNum = values.value(QStringLiteral("autoGetPlayerNum"));
    if (values.contains(QStringLiteral("mustPutOrder")))
        m_agent.mustPutOrder = values.value(QStringLiteral("mustPutOrder")).toInt();
    if (values.contains(QStringLiteral("nickName")))
        m_agent.nickName = values.value(QStringLiteral("nickName"));
    if (values.contains(QStringLiteral("productList")))
        m_agent.productList = values.value(QStringLiteral("productList"));
    // The uid is the record's own, not one from the answer.
    emit accountValuesSaved(m_agent.uid, values);
}

} // namespace tarvo::windows
