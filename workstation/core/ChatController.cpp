/*
 * Connects the chat widgets (ChatShell), the four web pages in m_pages (chat, userList,
 * actionCenter, protocol) and the environment's callbacks. Outgoing messages are built with
 * OutgoingMessage and delivered twice: the chat page shows them and the protocol page sends them.
 * ComposeState tracks pictures in the input box: pictureState 1 means plain text, 2 means a
 * picture was the last thing added, and pendingPictureHtml gathers the text and picture tags for
 * the next picture message. Every environment callback is optional and falls back to a default,
 * and calls to a page that is null are dropped.
 */
#include "workstation/core/ChatController.h"

#include "common/Json.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "workstation/core/ChatInputText.h"
#include "workstation/core/ChatShell.h"
#include "workstation/core/Logging.h"
#include "workstation/core/MessageListPreparer.h"
#include "workstation/core/OutgoingMessage.h"

namespace tarvo::workstation {

namespace {

// The look-up of canned replies runs only on short inputs: a longer text is a message being
// written, not a keyword.
constexpr int kLookUpLimit = 10;
constexpr int kFirstFunctionKeyCode = 112;

// A page not yet made is null; the call is dropped, not queued.
void send(web::PageSink *page, const web::PageCall &call)
{
    if (page)
        page->callPage(call);
}

web::PageCall call(const char *name)
{
    return web::PageCall(QLatin1String(name));
}

} // namespace

// The tag carries two sources: a local file address for the sender's own view, and the same
// picture inline as base64 PNG under truesrc. Example: "/tmp/a.png" gives src="file:\\\tmp/a.png".
QString outgoingPictureTag(const QString &path, const QString &base64)
{
    // The address keeps the three backslashes the receiving pages know; an absolute path of this
    // system starts with its own slash, which would make a fourth.
    QString local = path;
    if (local.startsWith(QLatin1Char('/')))
        local.remove(0, 1);
    return QStringLiteral("<img class=\"openImage\" onload=\"javascript:imageLoad(this)\" style=\"max-width:100%;\" "
                          "src=\"file:\\\\\\") +
           local.toHtmlEscaped() + QStringLiteral("\" truesrc=\"data:image/png;base64,") + base64 +
           QStringLiteral("\">");
}

ChatController::ChatController(WorkstationState &state, WorkstationPages pages, ChatShell &shell,
                               Environment environment, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_pages(pages)
    , m_shell(shell)
    , m_environment(std::move(environment))
{}

QString ChatController::conf(const char *key) const
{
    // Without a systemConf source every key reads as empty, so checks against "1" are false.
    return m_environment.systemConf ? m_environment.systemConf(QLatin1String(key)) : QString();
}

PlayerRecord ChatController::current() const
{
    // Without a currentSession source the group chat stands as the current session.
    return m_environment.currentSession ? m_environment.currentSession() : PlayerRecord::groupChat();
}

// ---- keys ---------------------------------------------------------------------------------------

ChatKeyAction ChatController::keyPressed(ChatBox box, int key, Qt::KeyboardModifiers modifiers,
                                         bool clipboardHasPicture)
{
    // The send-key mode defaults to 1; chatKeyAction alone decides the action from box, key,
    // modifiers, mode and clipboard.
    const int mode = m_environment.sendKeyMode ? m_environment.sendKeyMode() : 1;
    const ChatKeyAction action = chatKeyAction(box, key, modifiers, mode, clipboardHasPicture);
    switch (action.kind) {
    case ChatKeyAction::Send:
        sendMessage();
        break;
    case ChatKeyAction::PastePicture:
        pastePicture();
        break;
    case ChatKeyAction::CannedReply:
        // The action's code tells the action center which canned reply to pick.
        send(m_pages.actionCenter, call("selectHsFast").literal(QString::number(action.code)));
        break;
    default:
        break;
    }
    return action;
}

// ---- sending ------------------------------------------------------------------------------------

bool ChatController::connectionDown()
{
    if (m_state.connectionLive)
        return false;
    // While the link is down the user list page is told so, and true makes the caller stop.
    send(m_pages.userList, call("disconnect"));
    return true;
}

OutgoingMessage ChatController::build(const QString &type, const QString &toUid, const QString &text) const
{
    const api::AgentRecord agent = m_environment.agent ? m_environment.agent() : api::AgentRecord();
    // With no clock the message is stamped 0.
    const qint64 now = m_environment.secondsNow ? m_environment.secondsNow() : 0;
    return OutgoingMessage::build(type, now, agent.uid, agent.groupId, toUid, text);
}

void ChatController::deliver(const OutgoingMessage &message, bool toColleague)
{
    const std::string json = message.json();
    send(m_pages.chat, call("sendMessage").jsonBase64(json));
    // The same JSON reaches both pages; the protocol page also gets "1" for a service session or
    // "0" otherwise.
    send(m_pages.protocol,
         call("sendMessage").jsonBase64(json).literal(toColleague ? QStringLiteral("1") : QStringLiteral("0")));
}

void ChatController::sendMessage()
{
    if (connectionDown()) {
        // Nothing is queued: the typed input stays for the agent to send again.
        m_shell.showTimedMessage(kDisconnectedNotice, kDisconnectedNoticeMs);
        return;
    }
    if (m_compose.pictureState == 2) {
        // Back to 1 before sending, so the next send is text unless another picture is added.
        m_compose.pictureState = 1;
        sendPictureMessage();
        return;
    }
    sendTextMessage();
}

void ChatController::sendTextMessage()
{
    const QString text = m_shell.inputPlainText().trimmed();
    // Whitespace-only input is neither sent nor cleared.
    if (text.isEmpty())
        return;
    m_shell.emptyInput();
    // Any picture HTML gathered but not sent is dropped with the text message.
    m_compose.pendingPictureHtml.clear();
    m_compose.textBeforePicture.clear();
    const PlayerRecord session = current();
    deliver(build(OutgoingMessage::kText, session.uid, OutgoingMessage::htmlOfTypedText(text)), session.isService);
}

void ChatController::sendPictureMessage()
{
    // Each picture stands in the plain text as one object replacement character.
    const QString plain = m_shell.inputPlainText();
    m_shell.emptyInput();
    // The box is emptied even when there is no picture data to send.
    if (m_compose.lastPictureBase64.isEmpty())
        return;
    QString rest = plain;
    if (!m_compose.textBeforePicture.isEmpty())
        rest.remove(m_compose.textBeforePicture, Qt::CaseSensitive);
    // Each picture stood on a paragraph of its own in the box; those breaks were the editor's.
    rest.remove(QStringLiteral("\n\uFFFC"));
    const QString body = m_compose.pendingPictureHtml + OutgoingMessage::htmlOfTypedText(rest);
    const PlayerRecord session = current();
    const OutgoingMessage message = build(OutgoingMessage::kWithPictures, session.uid, body);
    m_compose.pendingPictureHtml.clear();
    m_compose.textBeforePicture.clear();
    deliver(message, session.isService);
}

void ChatController::sendTextToSession(const QString &uid, const QString &text)
{
    // Unlike sendMessage, a send while disconnected shows no notice.
    if (connectionDown())
        return;
    // The session is looked up by uid; with no lookup isService is false.
    const PlayerRecord session = m_environment.session ? m_environment.session(uid) : PlayerRecord();
    deliver(build(OutgoingMessage::kText, uid, OutgoingMessage::htmlOfTypedText(text)), session.isService);
}

// ---- the input box ------------------------------------------------------------------------------

void ChatController::inputEnd()
{
    const QString plain = m_shell.inputPlainText();
    if (m_environment.setPendingInput)
        m_environment.setPendingInput(current().uid, m_shell.inputHtml());

    if (conf("autoTips") == QLatin1String("1") || plain.contains(QLatin1Char('#'))) {
        // Example: "#ref" looks up "ref"; an 11-character input looks up nothing.
        if (plain.size() <= kLookUpLimit)
            send(m_pages.actionCenter, call("searchHs").literal(QString(plain).remove(QLatin1Char('#'))));
    }
    // Something after the last picture was deleted (the picture itself, as likely as not): what
    // remains goes out as plain text.
    if (m_compose.pictureState == 2 && plain.size() < m_compose.plainLengthAtPicture) {
        m_compose.pictureState = 1;
        m_compose.lastPictureBase64.clear();
    }
}

void ChatController::clearMessage()
{
    if (m_environment.setPendingInput)
        m_environment.setPendingInput(current().uid, QString());
    m_shell.emptyInput();
}

void ChatController::pastePicture()
{
    const QString path = m_environment.newPicturePath ? m_environment.newPicturePath() : QString();
    // The clipboard picture is saved to a fresh path and read back as base64; either step failing
    // inserts nothing.
    if (path.isEmpty() || !m_shell.saveClipboardPicture(path)) {
        qCWarning(lcWorkstation) << "clipboard picture not saved; nothing inserted";
        return;
    }
    const QString data = m_environment.pictureBase64 ? m_environment.pictureBase64(path) : QString();
    if (data.isEmpty()) {
        qCWarning(lcWorkstation) << "saved clipboard picture cannot be read back; nothing inserted";
        return;
    }
    // On the first picture since the last send, the text typed so far becomes textBeforePicture
    // and opens the pending HTML; later pictures only append their tags.
    if (m_compose.pictureState == 1) {
        m_compose.textBeforePicture = m_shell.inputPlainText();
        m_compose.pendingPictureHtml = OutgoingMessage::htmlOfTypedText(m_compose.textBeforePicture);
    }
    // The box shows a 150px preview; the outgoing tag carries the full picture.
    m_shell.appendInputParagraph(QStringLiteral("<img width=\"150px\" src=\"") + path.toHtmlEscaped() +
                                 QStringLiteral("\">"));
    m_compose.plainLengthAtPicture = int(m_shell.inputPlainText().size());
    m_compose.pictureState = 2;
    m_compose.lastPictureBase64 = data;
    m_compose.pendingPictureHtml += outgoingPictureTag(path, data);
}

void ChatController::selectImageFile()
{
    const QString path = m_shell.choosePictureFile();
    if (path.isEmpty())
        return;
    const QString data = m_environment.pictureBase64 ? m_environment.pictureBase64(path) : QString();
    if (data.isEmpty())
        return; // too large or unreadable; the reason is logged where the file was read
    // The picture goes out at once, with any pictures already pending; the typed text stays.
    const QString saved = m_shell.inputPlainText();
    // The box is emptied so only the chosen picture reaches sendMessage; the saved text is put
    // back afterwards.
    m_shell.setInputPlainText(QString());
    m_shell.appendInputParagraph(QStringLiteral("<img src=\"") + path.toHtmlEscaped() + QStringLiteral("\">"));
    m_compose.pictureState = 2;
    m_compose.lastPictureBase64 = data;
    m_compose.pendingPictureHtml += outgoingPictureTag(path, data);
    sendMessage();
    // The text comes back as plain text; formatting and pictures the box held are not kept.
    m_shell.setInputPlainText(saved);
}

void ChatController::openFacePanel()
{
    m_shell.toggleFacePanel();
}

void ChatController::selectFaceString(const QString &faceId)
{
    // The agent sees the face where the cursor stands; it travels as "[s:N]". A number that names
    // no face is left as its code text.
    const int face = chatinput::faceOfText(faceId);
    // faceOfText gives a negative number for an id that names no face.
    if (face >= 0)
        m_shell.insertInputFace(face);
    else
        m_shell.appendInputParagraph(QStringLiteral("[s:") + faceId.toHtmlEscaped() + QLatin1Char(']'));
    m_shell.resetTranslationBox();
    m_shell.hideFacePanel();
}

void ChatController::selectHs(const QString &html)
{
    m_shell.appendInputParagraph(html);
}

void ChatController::selectHs(const QString &html, const QString &)
{
    // The two-argument form replaces the box's contents first; its second argument is not used.
    m_shell.setInputPlainText(QString());
    selectHs(html);
}

// ---- font and chat settings -------------------------------------------------------------------

void ChatController::selectFont()
{
    m_shell.toggleFontPanel();
}

void ChatController::saveFont(const QString &name, const QString &size)
{
    // Whether or not the font was saved, the settings are pushed to the chat page again.
    if (m_environment.saveFontConf && !m_environment.saveFontConf(name, size))
        qCWarning(lcWorkstation) << "chat font not saved; the chat page keeps it until the next start";
    pushChatSettings();
}

void ChatController::userSelectFont(int index)
{
    const int sizeIndex = m_shell.fontSizeIndex();
    // Both the moved selector and the other one's current index are checked; a selector being
    // cleared reports -1.
    if (index < 0 || index >= m_environment.fontNames.size() || sizeIndex < 0 ||
        sizeIndex >= m_environment.fontSizes.size())
        return; // a selector being cleared or filled
    saveFont(m_environment.fontNames.at(index), m_environment.fontSizes.at(sizeIndex));
}

void ChatController::userSelectFontSize(int index)
{
    const int nameIndex = m_shell.fontNameIndex();
    if (index < 0 || index >= m_environment.fontSizes.size() || nameIndex < 0 ||
        nameIndex >= m_environment.fontNames.size())
        return;
    saveFont(m_environment.fontNames.at(nameIndex), m_environment.fontSizes.at(index));
}

void ChatController::beginLogin()
{
    // A full reset, so a picture pending from the previous agent never goes out.
    m_compose = ComposeState();
    m_shell.emptyInput();
}

void ChatController::pushChatSettings()
{
    const QString font = m_environment.readFontConf ? m_environment.readFontConf() : QString();
    const api::AgentRecord agent = m_environment.agent ? m_environment.agent() : api::AgentRecord();
    send(m_pages.chat, call("setFont").literal(font));
    // The chat page gets the agent's uid, token and head picture address, in that order.
    send(m_pages.chat, call("setUserData").literal(agent.uid).literal(agent.token).literal(agent.avatarUrl));
    send(m_pages.chat, call("setWaringTime").literal(conf("waringKeepTime")));
    send(m_pages.chat, call("setServiceBaseUrl").literal(m_environment.serviceBaseUrl));

    Json::Object fontObject;
    // An empty or non-JSON font leaves both selectors as they are.
    if (font.isEmpty() || !fontObject.parse(Json::utf8(font)))
        return;
    // Each move saves the font of both selectors and comes back here; the values read above are
    // the ones the selectors end on, so the file ends as it was.
    const QString size = Json::text(fontObject, "size");
    m_shell.selectFontName(Json::text(fontObject, "name"));
    m_shell.selectFontSize(size);
}

void ChatController::getFontStyle(const QString &)
{
    pushChatSettings();
    // The resize follows the settings and uses the shell's current chat page size.
    send(m_pages.chat, call("resize").literal(m_shell.chatPageWidth()).literal(m_shell.chatPageHeight()));
}

QString ChatController::prepareMessageList(const QString &messageListBase64) const
{
    // Pictures in the list are resolved against the environment's image folder.
    return workstation::prepareMessageList(messageListBase64, m_environment.imageFolder);
}

// ---- what the service says about messages -------------------------------------------------------

void ChatController::pushMessage(const QString &base64)
{
    // The line the agent reads goes first; the list's unread count can follow it.
    send(m_pages.chat, call("pushMessage").literal(base64));
    send(m_pages.userList, call("pushMessage").literal(base64));
    if (m_environment.playerMessageArrived)
        m_environment.playerMessageArrived();
}

void ChatController::pushServiceMessage(const QString &base64)
{
    // Service and group messages go to the list first, then the chat page.
    send(m_pages.userList, call("pushServiceMessage").literal(base64));
    send(m_pages.chat, call("pushServiceMessage").literal(base64));
}

void ChatController::systemGroupMessage(const QString &base64)
{
    send(m_pages.userList, call("pushGroupMessage").literal(base64));
    send(m_pages.chat, call("pushGroupMessage").literal(base64));
}

void ChatController::loadGroupHistoryMessage(const QString &page)
{
    // The protocol page loads the given page of group history.
    send(m_pages.protocol, call("loadGroupMessage").literal(page));
}

void ChatController::recGroupMessageList(const QString &text)
{
    send(m_pages.chat, call("setGroupMessage").literal(text));
}

void ChatController::messageRecback(const QString &text)
{
    send(m_pages.chat, call("messageBack").literal(text));
}

void ChatController::callBackMessage(const QString &messageKey)
{
    // A recall names the message key and the current session's uid.
    send(m_pages.protocol, call("callbackMessage").literal(messageKey).literal(current().uid));
}

void ChatController::callbackMessageStatus(const QString &base64)
{
    send(m_pages.chat, call("callbackMessageStatus").literal(base64));
}

void ChatController::putMessageToChat(const QString &playerUid, const QString &message, const QString &sendTime,
                                      const QString &md5Key)
{
    send(m_pages.chat, call("appendMessage").literal(playerUid).literal(message).literal(sendTime).literal(md5Key));
}

void ChatController::reminderOrder(const QString &uid, const QString &ggid)
{
    send(m_pages.protocol, call("reminderOrder").literal(uid).literal(ggid));
}

void ChatController::sendFormSlot()
{
    m_shell.toggleFormPicker();
}

void ChatController::recSendFormSlot(const QString &formId, const QString &formName)
{
    // The chosen form goes to the current session through the protocol page; showSendFormRec shows
    // its result in chat for the given uid.
    send(m_pages.protocol, call("sendForm").literal(current().uid).literal(formId).literal(formName));
}

void ChatController::showSendFormRec(const QString &uid, const QString &recMessage)
{
    send(m_pages.chat, call("sendForm").literal(uid).literal(recMessage));
}

void ChatController::sendSCore()
{
    // The rating request is for the current session.
    send(m_pages.protocol, call("sendGetScore").literal(current().uid));
}

// ---- windows and pass-throughs ------------------------------------------------------------------

void ChatController::openMessageManageUi()
{
    const PlayerRecord session = current();
    // The current session's history opens with its role name, while openMessageManageForUid passes
    // a nickname and head picture.
    m_shell.openCurrentMessageHistory(session.uid, session.userRoleName);
}

void ChatController::openMessageManageForUid(const QString &uid, const QString &nickName, const QString &avatarUrl)
{
    m_shell.openMessageHistory(uid, nickName, avatarUrl);
}

void ChatController::copy(const QString &text)
{
    m_shell.setClipboardText(text);
}

void ChatController::searchProblem(const QString &text)
{
    send(m_pages.actionCenter, call("searchProblem").literal(text));
}

void ChatController::getUserImage(const QString &base64)
{
    send(m_pages.actionCenter, call("getUserImage").literal(base64));
}

void ChatController::joinConcatToOrder(const QString &uid, const QString &info)
{
    send(m_pages.actionCenter, call("setConcat").literal(uid).literal(info));
}

void ChatController::openImage(const QString &image, const QString &imageList)
{
    // Passed to the shell unchanged, with the picture list for browsing.
    m_shell.openImage(image, imageList);
}

} // namespace tarvo::workstation
