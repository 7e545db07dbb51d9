/*
 * Builds the main window's widget tree and records the widgets the rest of the workstation drives
 * in a WorkstationForm returned by value. The window is first wrapped in a WindowChrome. The
 * header actions and a maximise button go into the chrome's title bar, and the body gets an agent
 * bar, a chat frame and hidden work-view frames. The chat frame has three columns: the user-list
 * place, the compose area and the action-centre place. Small helpers in the anonymous namespace
 * give every button the same focus, cursor and sizing rules. One style sheet set on the chrome's
 * content targets widgets by object name, so the names given here must stay in step with its
 * selectors. Every widget is created with a Qt parent, so the form only holds non-owning pointers.
 */
#include "workstation/WorkstationForm.h"

#include "ui/Palette.h"
#include "workstation/ChatInputBox.h"
#include "workstation/core/InputSplit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvo::workstation {

namespace {

// Sizes in pixels. kHeadPicture is used both for the head label's geometry and for scaling the
// default picture, so the two always agree.
constexpr int kHeaderIconSize = 20;
constexpr int kToolIconSize = 20;
constexpr int kViewIconSize = 16;
constexpr int kHeadPicture = 30;

// Builds a Qt resource path; for example icon("set.png") gives ":/Icon/Resources/icon/set.png".
QString icon(const char *name)
{
    return QStringLiteral(":/Icon/Resources/icon/") + QLatin1String(name);
}

// NoFocus keeps a click from taking keyboard focus away from the chat input. Turning off
// autoDefault keeps the button from becoming the one Enter presses when it ends up inside a
// dialog.
QPushButton *button(QWidget *parent, const char *name, const QString &toolTip = QString())
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(toolTip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The button is 8 px larger than its icon; for example an icon size of 20 gives a 28×28 button
// with 4 px around the icon.
QPushButton *iconButton(QWidget *parent, const char *name, const char *picture, int iconSize,
                        const QString &toolTip = QString())
{
    QPushButton *b = button(parent, name, toolTip);
    b->setIcon(QIcon(icon(picture)));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setFixedSize(iconSize + 8, iconSize + 8);
    return b;
}

// Names the palette family with a fallback family and sets the size in pixels rather than points.
QFont font(int pixelSize)
{
    QFont f;
    f.setFamilies({QString::fromUtf8(ui::palette::kFontFamily), QString::fromUtf8(ui::palette::kFallbackFontFamily)});
    f.setPixelSize(pixelSize);
    return f;
}

// The first arg call fills %1 to %3 with the brand colours. The single-value arg(kRadius) then
// fills the lowest remaining marker, %4, everywhere it appears. The last call fills %5 to %10 in
// order, with a literal colour as %8 for the auto-reply text. Selectors name widgets by object
// name, so renaming a widget silently drops its style.
QString styleSheet()
{
    using namespace ui::palette;
    return QStringLiteral(R"(
QFrame#agentBar { background: %1; border: none; }
QFrame#agentBar QPushButton { color: #ffffff; background: transparent; border: none; border-radius: %4px;
    text-align: left; padding: 0 4px; }
QFrame#agentBar QPushButton:hover, QFrame#title QPushButton:hover { background: %2; }
QFrame#agentBar QPushButton:checked { background: %3; }
QFrame#title QPushButton { background: transparent; border: none; border-radius: %4px; }
QFrame#agentBar QLineEdit { border: 1px solid %5; border-radius: %4px; padding: 0 4px; background: %6; color: %7; }
QPushButton#inputAutoReply { color: %8; }
QLabel#headImage { background: transparent; }
QFrame#chatFrame, QWidget#composeArea { background: %6; }
QWidget#userListPlace { border-right: 1px solid %5; }
QWidget#actionCenterPlace { border-left: 1px solid %5; }
QFrame#toolsBar { background: %6; border-top: 1px solid %5; }
QFrame#toolsBar QPushButton { background: transparent; border: none; border-radius: %4px; color: %9; padding: 0 6px; }
QFrame#toolsBar QPushButton:hover { background: %10; }
QTextEdit#chatInputBox, QTextEdit#fanyiChatInput { border: none; background: %6; color: %7; }
QTextEdit#fanyiChatInput { border-right: 1px solid %5; }
QPushButton#sendButton { background: %1; color: #ffffff; border: none; border-radius: %4px; padding: 0 16px; }
QPushButton#sendButton:hover { background: %2; }
QPushButton#sendButton:pressed { background: %3; }
QPushButton#cannelButton, QPushButton#fanyiButton { background: %6; color: %9; border: 1px solid %5;
    border-radius: %4px; padding: 0 16px; }
QPushButton#cannelButton:hover { background: %10; }
QFrame#orderFrame, QFrame#checkFrame, QFrame#dataFrame, QFrame#loadFrame { background: %6; }
QLabel#loadingText { color: %9; }
)")
        .arg(QLatin1String(kBrand), QLatin1String(kBrandHover), QLatin1String(kBrandPressed))
        .arg(kRadius)
        .arg(QLatin1String(kLine), QLatin1String(kContent), QLatin1String(kText), QStringLiteral("#e8f8f2"),
             QLatin1String(kTextSecondary), QLatin1String(kHover));
}

// A hidden frame with a margin-free vertical layout, left empty for the window to put a work view
// into.
QFrame *workViewFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    frame->hide();
    return frame;
}

// A margin-free vertical layout, so a page host placed into it fills the whole place.
QWidget *pagePlace(QWidget *parent, const char *name)
{
    auto *place = new QWidget(parent);
    place->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    return place;
}

// Uses pointer-to-member entries so one loop can both create the nine header buttons and store
// each one in its form field.
void buildTitleBar(WorkstationForm &form, QWidget *window)
{
    QFrame *title = form.chrome.title;
    auto *titleLayout = static_cast<QHBoxLayout *>(title->layout());
    // The chrome ends its title bar with the window buttons; the header actions go before them.
    const int buttonsAt = titleLayout->count() - 1;
    const struct {
        QPushButton *WorkstationForm::*member;
        const char *name;
        const char *picture;
        const char *toolTip;
    } actions[] = {
        {&WorkstationForm::signIn, "signIn", "signIn.png", "上班签到"},
        {&WorkstationForm::signOut, "signOut", "signOut.png", "下班签到"},
        {&WorkstationForm::openSystemNotice, "openSystemNotice", "notice.png", "查看公司通告"},
        {&WorkstationForm::openConsole, "openConsole", "console.png", "打开网页控制台"},
        {&WorkstationForm::sendCast, "sendCast", "cast.png", "发送系统广播"},
        {&WorkstationForm::openServiceManage, "openServiceManage", "serviceManage.png", "打开客服状态查看界面"},
        {&WorkstationForm::messageBox, "messageBox", "messageBox.png", "打开消息盒子"},
        {&WorkstationForm::helpButton, "helpButton", "help.png", ""},
        {&WorkstationForm::setButton, "setButton", "set.png", "系统设置"},
    };
    int at = buttonsAt;
    for (const auto &action : actions) {
        QPushButton *b =
            iconButton(title, action.name, action.picture, kHeaderIconSize, QString::fromUtf8(action.toolTip));
        // Header buttons are 4 px wider than the chrome's own title buttons and just as tall.
        b->setFixedSize(ui::WindowChrome::kTitleButtonSize + 4, ui::WindowChrome::kTitleButtonSize);
        titleLayout->insertWidget(at++, b);
        form.*(action.member) = b;
    }
    form.openServiceManage->hide(); // shown for agents with the right to see the overview

    form.smallButton = form.chrome.minimiseButton;
    form.closeButton = form.chrome.closeButton;
    // The actions were all inserted before it, so the last item is still the chrome's
    // window-button layout; the cast relies on that layout being horizontal.
    auto *windowButtons = static_cast<QHBoxLayout *>(titleLayout->itemAt(titleLayout->count() - 1)->layout());
    form.maxButton = iconButton(title, "maxButton", "max-1.png", 16, QStringLiteral("最大化"));
    form.maxButton->setFixedSize(ui::WindowChrome::kTitleButtonSize, ui::WindowChrome::kTitleButtonSize);
    // The maximise button is placed immediately before the close button within the chrome's
    // window-button group.
    windowButtons->insertWidget(windowButtons->indexOf(form.closeButton), form.maxButton);
    Q_UNUSED(window);
}

// A fixed-height bar with four parts from left to right: the head picture, the name column, a
// stretch, and then the view buttons pushed to the right.
QFrame *buildAgentBar(WorkstationForm &form, QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("agentBar"));
    bar->setFixedHeight(WorkstationForm::kAgentBarHeight);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(8);

    form.headFrame = new QFrame(bar);
    form.headFrame->setObjectName(QStringLiteral("headFrame"));
    // Inside the 54 px head frame, children are placed by geometry, not by a layout. The picture
    // covers x 12–42 and y 13–43, and the 18 px status icon covers x 30–48 and y 35–53, so the
    // icon overlaps the picture's lower-right corner.
    form.headFrame->setFixedSize(54, WorkstationForm::kAgentBarHeight);
    form.headImage = new QLabel(form.headFrame);
    form.headImage->setObjectName(QStringLiteral("headImage"));
    form.headImage->setGeometry(12, 9 + 4, kHeadPicture, kHeadPicture);
    form.headImage->setPixmap(WorkstationForm::defaultHeadPicture());
    form.userIcon = iconButton(form.headFrame, "userIcon", "afk.png", 14, QStringLiteral("个人资料"));
    form.userIcon->setGeometry(30, 31 + 4, 18, 18);
    layout->addWidget(form.headFrame);

    auto *names = new QVBoxLayout;
    names->setContentsMargins(0, 6, 0, 6);
    names->setSpacing(0);
    form.username = button(bar, "username", QStringLiteral("点击可快捷修改昵称"));
    form.username->setFont(font(ui::palette::kFontText));
    form.changeNickNameText = new QLineEdit(bar);
    form.changeNickNameText->setObjectName(QStringLiteral("changeNickNameText"));
    form.changeNickNameText->setFont(font(ui::palette::kFontList));
    form.changeNickNameText->hide();
    form.inputAutoReply = button(bar, "inputAutoReply");
    form.inputAutoReply->setFont(font(ui::palette::kFontHint));
    form.editWelcomeSay = new QLineEdit(bar);
    form.editWelcomeSay->setObjectName(QStringLiteral("editWelcomeSay"));
    form.editWelcomeSay->setPlaceholderText(QStringLiteral("<点击此处编辑自动接入欢迎语>"));
    form.editWelcomeSay->setFont(font(ui::palette::kFontHint));
    form.editWelcomeSay->hide();
    // The auto-reply button shows the edit box's prompt text until another text is set on it.
    form.inputAutoReply->setText(form.editWelcomeSay->placeholderText());
    // Two button and line-edit pairs share the column: the name and its edit box, and the
    // auto-reply text and its edit box. All four are 300 px wide and left-aligned, and the edit
    // boxes start hidden.
    for (QWidget *w : {static_cast<QWidget *>(form.username), static_cast<QWidget *>(form.changeNickNameText),
                       static_cast<QWidget *>(form.inputAutoReply), static_cast<QWidget *>(form.editWelcomeSay)}) {
        w->setFixedWidth(300);
        names->addWidget(w, 0, Qt::AlignLeft);
    }
    layout->addLayout(names);
    layout->addStretch(1);

    const struct {
        QPushButton *WorkstationForm::*member;
        const char *name;
        const char *picture;
        const char *text;
    } views[] = {
        {&WorkstationForm::chatViewButton, "chatViewButton", "chatView.png", " 会话"},
        {&WorkstationForm::gongdanViewButton, "gongdanViewButton", "orderView.png", "事件"},
        {&WorkstationForm::checkViewButton, "checkViewButton", "checkView.png", " 质检"},
        {&WorkstationForm::dataViewButton, "dataViewButton", "dataView.png", " 统计"},
    };
    // The four view buttons are checkable. Only the chat button starts checked, matching the chat
    // frame being the one body frame that is not hidden at first.
    for (const auto &view : views) {
        QPushButton *b = button(bar, view.name);
        b->setText(QString::fromUtf8(view.text));
        b->setIcon(QIcon(icon(view.picture)));
        b->setIconSize(QSize(kViewIconSize, kViewIconSize));
        b->setFont(font(ui::palette::kFontList));
        b->setCheckable(true);
        b->setFixedHeight(32);
        b->setMinimumWidth(72);
        layout->addWidget(b);
        form.*(view.member) = b;
    }
    form.chatViewButton->setChecked(true);
    return bar;
}

// Stacks from top to bottom: the say-box place (which takes all spare height through its stretch
// of 1), the 36 px tool bar, the hidden font panel, the fixed-height input row and the send row.
QWidget *buildComposeArea(WorkstationForm &form, QWidget *parent)
{
    auto *area = new QWidget(parent);
    area->setObjectName(QStringLiteral("composeArea"));
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    form.sayBoxPlace = pagePlace(area, "sayBoxPlace");
    layout->addWidget(form.sayBoxPlace, 1);

    auto *tools = new QFrame(area);
    tools->setObjectName(QStringLiteral("toolsBar"));
    tools->setFixedHeight(36);
    auto *toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(8, 0, 8, 0);
    toolsLayout->setSpacing(4);
    form.FaceChose = iconButton(tools, "FaceChose", "face.png", kToolIconSize, QStringLiteral("表情"));
    form.ImageChose = iconButton(tools, "ImageChose", "imageChose.png", kToolIconSize, QStringLiteral("发图"));
    form.FontChose = iconButton(tools, "FontChose", "fontChose.png", kToolIconSize, QStringLiteral("字体"));
    form.sendScore = iconButton(tools, "sendScore", "sendScore.png", kToolIconSize, QStringLiteral("要求玩家评分"));
    form.sendForm = iconButton(tools, "sendForm", "sendForm.png", kToolIconSize, QStringLiteral("发送表单"));
    form.changeService =
        iconButton(tools, "changeService", "changeService.png", kToolIconSize, QStringLiteral("转接客服"));
    form.cutScreen = iconButton(tools, "cutScreen", "cutScreen.png", kToolIconSize, QStringLiteral("截取屏幕"));
    form.openFanyi = new QCheckBox(QStringLiteral("启用翻译模式"), tools);
    form.openFanyi->setObjectName(QStringLiteral("openFanyi"));
    form.openFanyi->setFont(font(ui::palette::kFontList));
    form.setLangButton = iconButton(tools, "setLangButton", "setLang.png", kToolIconSize);
    form.setLangButton->setFixedWidth(64);
    form.setLangButton->setFont(font(ui::palette::kFontHint));
    // The loop order is the left-to-right order of the tools. The stretch that follows pushes the
    // message-history button to the right end.
    for (QWidget *w : std::initializer_list<QWidget *>{form.FaceChose, form.ImageChose, form.FontChose, form.sendScore,
                                                       form.sendForm, form.changeService, form.cutScreen,
                                                       form.openFanyi, form.setLangButton})
        toolsLayout->addWidget(w);
    toolsLayout->addStretch(1);
    form.messageHistory = button(tools, "messageHistory", QStringLiteral("聊天记录"));
    form.messageHistory->setText(QStringLiteral("消息记录"));
    form.messageHistory->setIcon(QIcon(icon("messageHistory.png")));
    form.messageHistory->setIconSize(QSize(kViewIconSize, kViewIconSize));
    form.messageHistory->setFont(font(ui::palette::kFontList));
    form.messageHistory->setFixedHeight(28);
    toolsLayout->addWidget(form.messageHistory);
    layout->addWidget(tools);

    form.selectFontPanel = new QFrame(area);
    form.selectFontPanel->setObjectName(QStringLiteral("selectFontPanel"));
    auto *fontLayout = new QHBoxLayout(form.selectFontPanel);
    fontLayout->setContentsMargins(8, 4, 8, 4);
    form.fontSelect = new QComboBox(form.selectFontPanel);
    form.fontSelect->setObjectName(QStringLiteral("fontSelect"));
    form.fontSizeSelect = new QComboBox(form.selectFontPanel);
    form.fontSizeSelect->setObjectName(QStringLiteral("fontSizeSelect"));
    fontLayout->addWidget(form.fontSelect);
    fontLayout->addWidget(form.fontSizeSelect);
    fontLayout->addStretch(1);
    // The font panel starts hidden, so it takes no height in the layout until it is shown.
    form.selectFontPanel->hide();
    layout->addWidget(form.selectFontPanel);

    // The translation box shares the input row with the chat input while translation mode is on.
    auto *inputs = new InputSplit(area);
    inputs->setObjectName(QStringLiteral("inputSplit"));
    inputs->setFixedHeight(WorkstationForm::kInputHeight);
    // The translation box takes plain text only, while the chat box accepts rich text. setBoxes
    // receives the translation box first and the chat box second.
    form.fanyiChatInput = new QTextEdit(inputs);
    form.fanyiChatInput->setObjectName(QStringLiteral("fanyiChatInput"));
    form.fanyiChatInput->setAcceptRichText(false);
    form.fanyiChatInput->setFont(font(ui::palette::kFontText));
    form.fanyiChatInput->setPlaceholderText(QStringLiteral("在此输入中文，点击“立即翻译”"));
    form.chatInputBox = new ChatInputBox(inputs);
    form.chatInputBox->setObjectName(QStringLiteral("chatInputBox"));
    form.chatInputBox->setAcceptRichText(true);
    form.chatInputBox->setFont(font(ui::palette::kFontText));
    inputs->setBoxes(form.fanyiChatInput, form.chatInputBox);
    layout->addWidget(inputs);

    // The loading label and the translate button sit on the left; the stretch pushes clear and
    // send to the right end of the row.
    auto *sendRow = new QHBoxLayout;
    sendRow->setContentsMargins(8, 4, 12, 8);
    sendRow->setSpacing(8);
    form.fanyiLoading = new QLabel(area);
    form.fanyiLoading->setObjectName(QStringLiteral("fanyiLoading"));
    form.fanyiButton = button(area, "fanyiButton");
    form.fanyiButton->setText(QStringLiteral("立即翻译"));
    form.fanyiButton->setFont(font(ui::palette::kFontText));
    form.fanyiButton->setFixedHeight(30);
    sendRow->addWidget(form.fanyiLoading);
    sendRow->addWidget(form.fanyiButton);
    sendRow->addStretch(1);
    form.cannelButton = button(area, "cannelButton");
    form.cannelButton->setText(QStringLiteral("清 除"));
    form.sendButton = button(area, "sendButton");
    form.sendButton->setText(QStringLiteral("发 送"));
    for (QPushButton *b : {form.cannelButton, form.sendButton}) {
        b->setFont(font(ui::palette::kFontText));
        b->setFixedHeight(30);
        sendRow->addWidget(b);
    }
    layout->addLayout(sendRow);
    return area;
}

} // namespace

// Scales the resource to 30×30, keeping its aspect ratio, so a non-square picture ends up smaller
// than 30 on one side.
QPixmap WorkstationForm::defaultHeadPicture()
{
    return QPixmap(icon("defaultAvatar.png"))
        .scaled(kHeadPicture, kHeadPicture, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The chrome must be built first, because buildTitleBar reads its title layout and its minimise
// and close buttons. The style sheet goes on the chrome's content, so it reaches every widget
// created under the content.
WorkstationForm WorkstationForm::build(QWidget *window)
{
    WorkstationForm form;
    form.chrome =
        ui::WindowChrome::build(window, ui::ChromeOptions(QStringLiteral("Tarvo云客服"), QStringLiteral("关闭"))
                                            .withMinimise(QStringLiteral("最小化"))
                                            .withIcon(QStringLiteral(":/Icon/Resources/icon/icon-48.png")));
    form.chrome.content->setStyleSheet(styleSheet());
    buildTitleBar(form, window);

    QWidget *body = form.chrome.body;
    form.chrome.bodyLayout->addWidget(buildAgentBar(form, body));

    // The side places have fixed widths and the compose area gets stretch 1, so only the middle
    // column grows with the window.
    form.chatFrame = new QFrame(body);
    form.chatFrame->setObjectName(QStringLiteral("chatFrame"));
    auto *chatLayout = new QHBoxLayout(form.chatFrame);
    chatLayout->setContentsMargins(0, 0, 0, 0);
    chatLayout->setSpacing(0);
    form.userListPlace = pagePlace(form.chatFrame, "userListPlace");
    form.userListPlace->setFixedWidth(kUserListWidth);
    form.actionCenterPlace = pagePlace(form.chatFrame, "actionCenterPlace");
    form.actionCenterPlace->setFixedWidth(kActionCenterWidth);
    chatLayout->addWidget(form.userListPlace);
    chatLayout->addWidget(buildComposeArea(form, form.chatFrame), 1);
    chatLayout->addWidget(form.actionCenterPlace);
    form.chrome.bodyLayout->addWidget(form.chatFrame, 1);

    // The work-view frames are added to the body layout below the chat frame with stretch 1.
    // Hidden widgets take no room, so whichever frame is visible fills the body.
    form.orderFrame = workViewFrame(body, "orderFrame");
    form.checkFrame = workViewFrame(body, "checkFrame");
    form.dataFrame = workViewFrame(body, "dataFrame");
    // The loading frame lies over the work view that loads (placed by the window), outside the layout.
    form.loadFrame = workViewFrame(body, "loadFrame");
    auto *loadLayout = static_cast<QVBoxLayout *>(form.loadFrame->layout());
    form.loadingLabel = new QLabel(form.loadFrame);
    form.loadingLabel->setObjectName(QStringLiteral("loadingLabel"));
    form.loadingLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    auto *loadingText = new QLabel(QStringLiteral("正在努力加载.."), form.loadFrame);
    loadingText->setObjectName(QStringLiteral("loadingText"));
    loadingText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    loadingText->setFont(font(ui::palette::kFontList));
    // The picture label is aligned to its bottom and the text to its top, each with stretch 1, so
    // the pair meets around the middle of the frame with an 8 px gap.
    loadLayout->addWidget(form.loadingLabel, 1);
    loadLayout->addSpacing(8);
    loadLayout->addWidget(loadingText, 1);
    for (QFrame *frame : {form.orderFrame, form.checkFrame, form.dataFrame})
        form.chrome.bodyLayout->addWidget(frame, 1);
    // Leaves a bottom margin of the palette's card radius below the body's content.
    form.chrome.bodyLayout->setContentsMargins(0, 0, 0, ui::palette::kRadiusCard);

    // The protocol page has nothing to show; its view lives in a place that is never shown.
    form.imProcessPlace = pagePlace(window, "imProcessPlace");
    form.imProcessPlace->hide();

    // The two grips are children of the window itself, outside the layouts, so the window has to
    // place them. Each carries its own transparent style and gets a different diagonal resize
    // cursor.
    form.moveButton = button(window, "moveButton");
    form.moveButton2 = button(window, "moveButton2");
    for (QPushButton *grip : {form.moveButton, form.moveButton2}) {
        grip->setFixedSize(kGripSize, kGripSize);
        grip->setFlat(true);
        grip->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    }
    form.moveButton->setCursor(Qt::SizeFDiagCursor);
    form.moveButton2->setCursor(Qt::SizeBDiagCursor);
    return form;
}

} // namespace tarvo::workstation
