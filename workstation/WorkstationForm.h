#pragma once

#include "ui/WindowChrome.h"

#include <QPixmap>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QTextEdit;
class QWidget;

namespace tarvo::workstation {

// The main window's widgets, by the object names the rest of the workstation uses. build() lays
// them out in the window; what they do is connected by the window.
struct WorkstationForm {
    ui::WindowChrome chrome;

    // Title bar: header actions, then the window buttons.
    QPushButton *signIn = nullptr;
    QPushButton *signOut = nullptr;
    QPushButton *openSystemNotice = nullptr;
    QPushButton *openConsole = nullptr;
    QPushButton *sendCast = nullptr;
    QPushButton *openServiceManage = nullptr;
    QPushButton *messageBox = nullptr;
    QPushButton *helpButton = nullptr;
    QPushButton *setButton = nullptr;
    QPushButton *smallButton = nullptr;
    QPushButton *maxButton = nullptr;
    QPushButton *closeButton = nullptr;

    // The agent bar: head picture with the presence button, nickname and welcome text, views.
    QFrame *headFrame = nullptr;
    QLabel *headImage = nullptr;
    QPushButton *userIcon = nullptr;
    QPushButton *username = nullptr;
    QLineEdit *changeNickNameText = nullptr;
    QPushButton *inputAutoReply = nullptr;
    QLineEdit *editWelcomeSay = nullptr;
    QPushButton *chatViewButton = nullptr;
    QPushButton *gongdanViewButton = nullptr;
    QPushButton *checkViewButton = nullptr;
    QPushButton *dataViewButton = nullptr;

    // The chat view: the three page places and the compose area between them.
    QFrame *chatFrame = nullptr;
    QWidget *userListPlace = nullptr;
    QWidget *sayBoxPlace = nullptr;
    QWidget *actionCenterPlace = nullptr;
    QPushButton *FaceChose = nullptr;
    QPushButton *ImageChose = nullptr;
    QPushButton *FontChose = nullptr;
    QPushButton *sendScore = nullptr;
    QPushButton *sendForm = nullptr;
    QPushButton *changeService = nullptr;
    QPushButton *cutScreen = nullptr;
    QCheckBox *openFanyi = nullptr;
    QPushButton *setLangButton = nullptr;
    QPushButton *messageHistory = nullptr;
    QFrame *selectFontPanel = nullptr;
    QComboBox *fontSelect = nullptr;
    QComboBox *fontSizeSelect = nullptr;
    QTextEdit *fanyiChatInput = nullptr;
    QLabel *fanyiLoading = nullptr;
    QPushButton *fanyiButton = nullptr;
    QTextEdit *chatInputBox = nullptr;
    QPushButton *cannelButton = nullptr; // the clear button's fixed name
    QPushButton *sendButton = nullptr;

    // The work views' places and their shared loading frame (their pages are made on first use).
    QFrame *orderFrame = nullptr;
    QFrame *checkFrame = nullptr;
    QFrame *dataFrame = nullptr;
    QFrame *loadFrame = nullptr;
    QLabel *loadingLabel = nullptr;

    // The hidden protocol page's place, and the two resize grips.
    QWidget *imProcessPlace = nullptr;
    QPushButton *moveButton = nullptr;
    QPushButton *moveButton2 = nullptr;

    static constexpr int kAgentBarHeight = 56;
    static constexpr int kUserListWidth = 240;
    static constexpr int kActionCenterWidth = 330;
    static constexpr int kInputHeight = 110;
    static constexpr int kGripSize = 14;

    static WorkstationForm build(QWidget *window);
    // The head picture of an agent who has none (or whose picture cannot be fetched).
    static QPixmap defaultHeadPicture();
};

} // namespace tarvo::workstation
