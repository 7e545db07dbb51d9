#pragma once

#include "api/AgentRecord.h"
#include "workstation/core/ChatKeyFilter.h"
#include "workstation/core/PlayerRecord.h"
#include "workstation/core/WorkstationPages.h"
#include "workstation/core/WorkstationState.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::workstation {

class ChatShell;
struct OutgoingMessage;

// The native side of the conversation: the chat input with its faces, pictures, font and canned
// replies, sending to the selected session, the welcome reply, and the routing of what the service
// says about messages (incoming lines, receipts, recalls, urge and form answers) to the pages.
// The public slots carry the names the pages and the windows call.
class ChatController : public QObject {
    Q_OBJECT
public:
    static constexpr int kDisconnectedNoticeMs = 5000;
    static inline const QString kDisconnectedNotice = QStringLiteral("与服务器断开连接，正在尝试重连");

    // The pictures waiting in the input box. It belongs to the box, not to a session.
    struct ComposeState {
        int pictureState = 1;       // 1 none pending, 2 at least one picture not sent yet
        QString pendingPictureHtml; // the text typed before the first picture, then one tag per picture
        QString textBeforePicture;  // the box's plain text when the first pending picture went in
        QString lastPictureBase64;  // the file of the picture inserted last
        int plainLengthAtPicture = 0;
    };

    struct Environment {
        std::function<QString(const QString &key)> systemConf; // read afresh at each use
        std::function<qint64()> secondsNow;                    // seconds since 1970-01-01 UTC
        std::function<api::AgentRecord()> agent;
        std::function<int()> sendKeyMode; // 1 Return sends, 2 Ctrl+Return sends
        std::function<PlayerRecord()> currentSession;
        // The open session of uid, or a default record (a player) when there is none.
        std::function<PlayerRecord(const QString &uid)> session;
        std::function<void(const QString &uid, const QString &html)> setPendingInput;
        std::function<void()> playerMessageArrived; // task-bar flash and message sound
        std::function<QString()> readFontConf;
        std::function<bool(const QString &name, const QString &size)> saveFontConf;
        QStringList fontNames;
        QStringList fontSizes;
        std::function<QString()> newPicturePath;                   // where a pasted picture is saved
        std::function<QString(const QString &path)> pictureBase64; // empty: unreadable or too large
        QString imageFolder;                                       // inline history pictures go here
        QString serviceBaseUrl; // the chat page's error picture and loading placeholder live there
    };

    ChatController(WorkstationState &state, WorkstationPages pages, ChatShell &shell, Environment environment,
                   QObject *parent = nullptr);

    const ComposeState &compose() const { return m_compose; }

    // A key press in one of the chat boxes. Sending, the picture paste and the canned-reply keys
    // are done here; the focus moves and the translation are left to the caller (the returned
    // action says which, and whether the box must not see the key).
    ChatKeyAction keyPressed(ChatBox box, int key, Qt::KeyboardModifiers modifiers, bool clipboardHasPicture);

    // The welcome reply: a text message to uid that leaves the input box alone.
    void sendTextToSession(const QString &uid, const QString &text);
    // The chat font, the agent and the warning time to the chat page; the font selectors follow.
    void pushChatSettings();
    // A new agent starts with an empty input and no picture of the previous one pending.
    void beginLogin();
    QString prepareMessageList(const QString &messageListBase64) const;

public slots:
    void sendMessage();
    void inputEnd();
    void clearMessage();
    void pastePicture();
    void selectImageFile();
    void openFacePanel();
    void selectFaceString(const QString &faceId);
    void selectHs(const QString &html);
    void selectHs(const QString &html, const QString &replace);
    void selectFont();
    void userSelectFont(int index);
    void userSelectFontSize(int index);
    void getFontStyle(const QString &unused);

    void pushMessage(const QString &base64);
    void pushServiceMessage(const QString &base64);
    void systemGroupMessage(const QString &base64);
    void loadGroupHistoryMessage(const QString &page);
    void recGroupMessageList(const QString &text);
    void messageRecback(const QString &text);
    void callBackMessage(const QString &messageKey);
    void callbackMessageStatus(const QString &base64);
    void putMessageToChat(const QString &playerUid, const QString &message, const QString &sendTime,
                          const QString &md5Key);
    void reminderOrder(const QString &uid, const QString &ggid);
    void sendFormSlot();
    void recSendFormSlot(const QString &formId, const QString &formName);
    void showSendFormRec(const QString &uid, const QString &recMessage);
    void sendSCore(); // the fixed spelling

    void openMessageManageUi();
    void openMessageManageForUid(const QString &uid, const QString &nickName, const QString &avatarUrl);
    void copy(const QString &text);
    void searchProblem(const QString &text);
    void getUserImage(const QString &base64);
    void joinConcatToOrder(const QString &uid, const QString &info);
    void openImage(const QString &image, const QString &imageList);

private:
    void sendTextMessage();
    void sendPictureMessage();
    // Hands the message to the chat page (the agent's own line) and the protocol page.
    void deliver(const OutgoingMessage &message, bool toColleague);
    OutgoingMessage build(const QString &type, const QString &toUid, const QString &text) const;
    bool connectionDown();
    void saveFont(const QString &name, const QString &size);
    QString conf(const char *key) const;
    PlayerRecord current() const;

    WorkstationState &m_state;
    WorkstationPages m_pages;
    ChatShell &m_shell;
    Environment m_environment;
    ComposeState m_compose;
};

// The picture tag a pasted or chosen picture adds to a picture message: the local file for the
// agent's own line, the data for the upload (always with the PNG prefix the receivers expect).
QString outgoingPictureTag(const QString &path, const QString &base64);

} // namespace tarvo::workstation
