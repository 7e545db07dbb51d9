/*
 * Parses the pages' note requests and runs the note dialog: openOver() places and fills it, and
 * okClick() refuses a note holding the separator or else hides the dialog and, when the note
 * changed, emits changeNoteNameEnd with the stored player uid.
 */
#include "windows/player/SetPlayerNote.h"

#include "ui/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QVBoxLayout>

namespace tarvo::windows {

namespace {

// Where the dialog sits over the main window: its centre, less half the dialog's card.
constexpr int kCentreOffsetX = 160;
constexpr int kCentreOffsetY = 70;

QString bodyStyleSheet()
{
    using namespace ui::palette;
    // Each arg() call fills the lowest-numbered placeholders still open, so the calls must follow
    // %1 to %11 in order; repeated placeholders such as %2 are filled everywhere at once.
    return QStringLiteral(R"(
QLabel#promptLabel { color: %1; font-family: "%2"; font-size: %3px; }
QLabel#refusalLabel { color: %4; font-family: "%2"; font-size: %5px; }
QLineEdit#noteInput { color: %1; font-family: "%2"; font-size: %3px; border: 1px solid %6; border-radius: %7px;
                      padding: 2px 8px; min-height: 24px; background: #ffffff; }
QLineEdit#noteInput:focus { border-color: %8; }
QPushButton#okButton { color: #ffffff; background: %8; border: 1px solid %8; border-radius: %7px;
                       font-family: "%2"; font-size: %9px; min-width: 72px; min-height: 26px; }
QPushButton#okButton:hover { background: %10; border-color: %10; }
QPushButton#okButton:pressed { background: %11; border-color: %11; }
)")
        .arg(QLatin1String(kText), QString::fromUtf8(kFontFamily))
        .arg(kFontText)
        .arg(QLatin1String(kError))
        .arg(kFontHint)
        .arg(QLatin1String(kLine))
        .arg(kRadius)
        .arg(QLatin1String(kBrand))
        .arg(kFontList)
        .arg(QLatin1String(kBrandHover), QLatin1String(kBrandPressed));
}

} // namespace

const QString &NoteRequest::separator()
{
    static const QString s = QStringLiteral("|@|");
    return s;
}

std::optional<NoteRequest> NoteRequest::parse(const QString &request)
{
    // For example, "u1|@|vip" gives uid u1 and note vip, and "u1|@|" gives an empty note; "u1", an
    // empty request and "u1|@|a|@|b" split into one, one and three parts and are refused.
    const QStringList parts = request.split(separator());
    if (parts.size() != 2)
        return std::nullopt;
    return NoteRequest{parts.at(0), parts.at(1)};
}

SetPlayerNote::SetPlayerNote(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
{
    setObjectName(QStringLiteral("SetPlayerNote"));
    setWindowTitle(QStringLiteral("setPlayerNote"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("修改备注"), QStringLiteral("关闭")));
    QWidget *body = m_chrome.body;
    body->setStyleSheet(bodyStyleSheet());
    m_chrome.bodyLayout->setContentsMargins(16, 10, 16, 10);
    m_chrome.bodyLayout->setSpacing(6);

    auto *prompt = new QLabel(QStringLiteral("请输入玩家备注："), body);
    prompt->setObjectName(QStringLiteral("promptLabel"));
    m_chrome.bodyLayout->addWidget(prompt);

    m_input = new QLineEdit(body);
    m_input->setObjectName(QStringLiteral("noteInput"));
    m_input->setMaxLength(NoteRequest::kMaxNoteLength);
    m_chrome.bodyLayout->addWidget(m_input);

    auto *buttons = new QHBoxLayout;
    m_refusal = new QLabel(body);
    m_refusal->setObjectName(QStringLiteral("refusalLabel"));
    m_refusal->setTextFormat(Qt::PlainText);
    buttons->addWidget(m_refusal, 1);
    m_okButton = new QPushButton(QStringLiteral("确定"), body);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setCursor(Qt::PointingHandCursor);
    m_okButton->setDefault(true);
    buttons->addWidget(m_okButton);
    m_chrome.bodyLayout->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &SetPlayerNote::okClick);
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &SetPlayerNote::closeClick);
    // textEdited fires only for the agent's typing, not for setText(), so a refusal stays until
    // the input is changed by hand.
    connect(m_input, &QLineEdit::textEdited, m_refusal, &QLabel::clear);

    setWindowFlags(ui::kSecondaryWindowFlags);
}

void SetPlayerNote::setNote(const QString &playerUid, const QString &note)
{
    m_playerUid = playerUid;
    m_note = note;
    m_input->setText(note);
    // Clearing the refusal keeps a message from an earlier opening off the new one.
    m_refusal->clear();
}

void SetPlayerNote::openOver(const QRect &mainWindow, const NoteRequest &request)
{
    // For example, a main window at (100, 50) of 1050 by 695 puts the dialog at (465, 327).
    move(mainWindow.x() + mainWindow.width() / 2 - kCentreOffsetX,
         mainWindow.y() + mainWindow.height() / 2 - kCentreOffsetY);
    setNote(request.playerUid, request.note);
    showFadeIn();
    activateWindow();
    m_input->setFocus();
}

void SetPlayerNote::okClick()
{
    const QString note = m_input->text();
    // The pages pass a note on as "uid|@|note"; one holding the separator would later read as a
    // damaged request and the player could no longer be renamed.
    if (note.contains(NoteRequest::separator())) {
        m_refusal->setText(QStringLiteral("备注不能包含 |@|"));
        // The dialog stays open with the typed text, so the agent can edit it.
        return;
    }
    // Hidden before the signal; a note equal to the stored one emits nothing.
    hide();
    if (note != m_note)
        emit changeNoteNameEnd(m_playerUid, note);
}

void SetPlayerNote::closeClick()
{
    hide();
}

void SetPlayerNote::reject()
{
    // Any reject ends as a plain hide, like the close button, with no signal and the stored note
    // kept.
    closeClick();
}

} // namespace tarvo::windows
