// The main window's chat area: its controller, the widgets' signals and the keys of the two input
// boxes. Kept apart from the window's other wiring so the chat can be read in one place.

#include "api/QApi.h"
#include "web/PageHost.h"
#include "windows/history/MessageManage.h"
#include "windows/history/MessageManageOpener.h"
#include "windows/small/SmallWindows.h"
#include "workstation/ChatWindowShell.h"
#include "workstation/SessionsWindowHost.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/NotificationsController.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TranslationController.h"
#include "workstation/core/WorkstationController.h"

#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QWebEngineView>

namespace tarvo::workstation {

// Builds the chat area. It dereferences m_controller, m_sessions, m_notifications, m_smallWindows
// and m_sessionsHost, and reads the four pages, so all of these must exist before it runs. It must
// also run before any key reaches chatKeyPressed, which uses m_chat.
void TarvoDesk_Service::buildChat()
{
    m_messageManage = new windows::MessageManageOpener(
        api::RecentPlayerStore(m_api.dataFolder(), m_api.getVersionNumber()), m_pageHttp, this);
    // When the history window asks to restart a player's conversation, the sessions controller
    // fetches that player by uid.
    connect(m_messageManage, &windows::MessageManageOpener::reStartPlayerMessageForLog, this,
            [this](const QString &uid) { m_sessions->localGetPlayer(uid); });
    connect(m_messageManage, &windows::MessageManageOpener::openMessageManageImage, m_smallWindows,
            &windows::SmallWindows::openImageAlone);
    // When the window asks for the login screen, the history window is hidden as well.
    connect(this, &TarvoDesk_Service::showLoginUi, m_messageManage, &windows::MessageManageOpener::hide);
    // For the current session the history opens with uid, name and product list; for any other
    // player the avatar URL is passed too.
    const auto openHistory = [this](const QString &uid, const QString &name, const QString &avatarUrl,
                                    bool currentSession) {
        const QString products = m_sessions->productListText();
        if (currentSession)
            m_messageManage->openMessageManageUi(m_controller->agent(), uid, name, products);
        else
            m_messageManage->openMessageManageForUid(m_controller->agent(), uid, name, avatarUrl, products);
    };
    // The shell gets the agent and the chat page's view through lambdas, so it reads them each
    // time it calls rather than at construction.
    m_chatShell = std::make_unique<ChatWindowShell>(
        *this, m_form, *m_smallWindows, [this] { return m_controller->agent(); },
        [this]() -> QWidget * { return m_chatPage->view(); }, openHistory);

    // Callbacks here are evaluated on every call, such as the current session or the time. The
    // font lists, image folder and service URL are read once, when the chat is built.
    ChatController::Environment environment;
    environment.systemConf = [this](const QString &key) { return m_api.getSystemConf(key); };
    environment.secondsNow = [] { return QDateTime::currentSecsSinceEpoch(); };
    environment.agent = [this] { return m_controller->agent(); };
    environment.sendKeyMode = [this] { return m_notifications->sendKeyMode(); };
    environment.currentSession = [this] { return m_sessions->currentSession(); };
    environment.session = [this](const QString &uid) { return m_sessions->sessionRecord(uid); };
    environment.setPendingInput = [this](const QString &uid, const QString &html) {
        m_sessions->setPendingInput(uid, html);
    };
    environment.playerMessageArrived = [this] { m_notifications->playerMessageArrived(); };
    environment.readFontConf = [this] { return m_api.readFontConf(); };
    environment.saveFontConf = [this](const QString &name, const QString &size) {
        return m_api.saveFontConf(name, size);
    };
    environment.fontNames = m_api.getFontNames();
    environment.fontSizes = m_api.getFontSizes();
    environment.newPicturePath = [this] { return m_api.userFilesDir() + api::QApi::newImageFileName(); };
    environment.pictureBase64 = [](const QString &path) { return api::QApi::imageFileToBase64(path); };
    environment.imageFolder = m_api.dataFolder().userImageDir();
    environment.serviceBaseUrl = m_api.getServiceBaseUrl();
    // The controller shares the workstation's state and sees all four pages. The sessions host is
    // then given the controller, so sessions can reach the chat.
    m_chat = new ChatController(m_controller->state(),
                                WorkstationPages{m_protocolPage, m_userListPage, m_chatPage, m_actionCenterPage},
                                *m_chatShell, environment, this);
    m_sessionsHost->setChat(m_chat);

    const WorkstationForm &f = m_form;
    connect(f.chatInputBox, &QTextEdit::textChanged, m_chat, &ChatController::inputEnd);
    // Both input boxes are filtered by this window, so their key presses reach eventFilter before
    // the boxes handle them.
    f.chatInputBox->installEventFilter(this);
    f.fanyiChatInput->installEventFilter(this);
    connect(f.sendButton, &QPushButton::clicked, m_chat, &ChatController::sendMessage);
    connect(f.cannelButton, &QPushButton::clicked, m_chat, &ChatController::clearMessage);
    connect(f.FaceChose, &QPushButton::clicked, m_chat, &ChatController::openFacePanel);
    connect(f.ImageChose, &QPushButton::clicked, m_chat, &ChatController::selectImageFile);
    connect(f.FontChose, &QPushButton::clicked, m_chat, &ChatController::selectFont);
    connect(f.sendScore, &QPushButton::clicked, m_chat, &ChatController::sendSCore);
    connect(f.sendForm, &QPushButton::clicked, m_chat, &ChatController::sendFormSlot);
    // The message box button and the history button open the same history view.
    connect(f.messageBox, &QPushButton::clicked, m_chat, &ChatController::openMessageManageUi);
    connect(f.messageHistory, &QPushButton::clicked, m_chat, &ChatController::openMessageManageUi);
    connect(f.fontSelect, &QComboBox::currentIndexChanged, m_chat, &ChatController::userSelectFont);
    connect(f.fontSizeSelect, &QComboBox::currentIndexChanged, m_chat, &ChatController::userSelectFontSize);
    connect(m_smallWindows, &windows::SmallWindows::selectFace, m_chat, &ChatController::selectFaceString);
    connect(m_smallWindows, &windows::SmallWindows::requestSendForm, m_chat, &ChatController::recSendFormSlot);
    // The cursor starts in the chat input.
    f.chatInputBox->setFocus();
}

// Asks the controller what a key in either box means and carries out the part that touches
// widgets. It returns whether the key was consumed, so the caller can keep it from the box.
bool TarvoDesk_Service::chatKeyPressed(QObject *box, QKeyEvent *event)
{
    const bool input = box == m_form.chatInputBox;
    // True only for V in the chat input while the clipboard holds a picture. For example, Ctrl+V
    // with an image copied; the controller judges the modifiers.
    const bool picture = input && event->key() == Qt::Key_V && ChatWindowShell::clipboardHasPicture();
    const ChatKeyAction action =
        m_chat->keyPressed(input ? ChatBox::Input : ChatBox::Translation, event->key(), event->modifiers(), picture);
    switch (action.kind) {
    case ChatKeyAction::FocusTranslation:
        // A hidden translation box keeps focus where it is, but the key is still consumed or
        // passed on as the action says.
        if (m_form.fanyiChatInput->isVisible())
            m_form.fanyiChatInput->setFocus();
        break;
    case ChatKeyAction::FocusChat:
        m_form.chatInputBox->setFocus();
        break;
    case ChatKeyAction::Translate:
        m_translation->beginFanyi();
        break;
    case ChatKeyAction::LineBreak:
        // Only a QTextEdit can take the break; for any other box nothing is inserted.
        if (auto *edit = qobject_cast<QTextEdit *>(box)) {
            // A new paragraph, as a plain Return gives: it travels as a line break.
            QTextCursor cursor = edit->textCursor();
            cursor.insertBlock();
            edit->setTextCursor(cursor);
            edit->ensureCursorVisible();
        }
        break;
    default:
        break;
    }
    return action.consumed;
}

} // namespace tarvo::workstation
