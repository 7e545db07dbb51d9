#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"

#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::windows {

// "player uid|@|note", as the user list and action centre pages ask for a note change.
struct NoteRequest {
    QString playerUid;
    QString note;

    static constexpr int kMaxNoteLength = 255;
    // Exactly two fields, or nothing: a note that itself holds the separator cannot be told
    // apart from a damaged request.
    static std::optional<NoteRequest> parse(const QString &request);
    // The separator fields are joined with.
    static const QString &separator();
};

// The small dialog in which the agent changes the note (display name) kept for a player.
class SetPlayerNote : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 155;

    explicit SetPlayerNote(QWidget *parent = nullptr);

    // Stores the player and the note it has now, and puts the note into the input.
    void setNote(const QString &playerUid, const QString &note);
    // Places the dialog over the middle of the main window (mainWindow: its position and size),
    // fills it, focuses the input and fades it in.
    void openOver(const QRect &mainWindow, const NoteRequest &request);

    const QString &playerUid() const { return m_playerUid; }
    const QString &storedNote() const { return m_note; }
    QLineEdit *input() const { return m_input; }

public slots:
    void okClick();
    void closeClick();

signals:
    void changeNoteNameEnd(const QString &playerUid, const QString &note);

protected:
    void reject() override;

private:
    QString m_playerUid;
    QString m_note;
    ui::WindowChrome m_chrome;
    QLineEdit *m_input;
    QLabel *m_refusal;
    QPushButton *m_okButton;
};

} // namespace tarvo::windows
