#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tarvo::web {
class PageSink;
}

namespace tarvo::update {

// How the updater is started: the program beside the workstation in the installation folder, with
// the workstation's build number and the archive URL.
struct UpdaterLaunch {
    int buildNumber = 0;
    QString installFolder;
    QString updaterName = QStringLiteral("TarvoServer_Update");
    // The folder the updater runs in, and so the one it starts the workstation in again: the
    // workstation's working folder, which holds its data. Empty: the installation folder.
    QString workingFolder{};
    // The system's package manager brings new builds (the administrator's package): the prompt says
    // so and never starts the updater, which could not replace the package's files anyway.
    bool bySystemPackage = false;

    QString program() const;
};

// What the prompt asks of its window and of the system.
class UpdatePromptActions {
public:
    virtual ~UpdatePromptActions() = default;
    virtual void hidePrompt() = 0;
    // Ends the workstation (exit code 0): a forced update was declined.
    virtual void endWorkstation() = 0;
    // Starts program detached in folder; false when it could not be started.
    virtual bool startUpdater(const QString &program, const QStringList &arguments, const QString &folder) = 0;
};

// The update prompt without its window: it keeps the last answer, hands the page the first one
// exactly once (whichever comes last of the answer and the loaded page), and carries out the
// agent's choice.
class UpdatePrompt : public QObject {
    Q_OBJECT
public:
    UpdatePrompt(web::PageSink &page, UpdatePromptActions &actions, UpdaterLaunch launch, QObject *parent = nullptr);

    const UpdaterLaunch &launch() const { return m_launch; }
    const QString &updateData() const { return m_updateData; }
    bool pageLoaded() const { return m_pageLoaded; }
    bool dataDelivered() const { return m_dataDelivered; }

    // Keeps the answer for the buttons; the page shows it unless it already shows an earlier one.
    void setUpdateData(const QString &answer);
    void loadEnd();
    // "立即更新": starts the updater with the answer's archive URL, hides the prompt and tells
    // the main window not to prompt again. Without a URL, or when the system's package manager
    // brings new builds, nothing is started.
    void beginDown();
    void reboot(const QString &url);
    // "以后再说" or the close button: a forced update ends the workstation, any other only hides.
    void closeClick();

signals:
    void noUpdateTips();

private:
    void deliver();

    web::PageSink &m_page;
    UpdatePromptActions &m_actions;
    UpdaterLaunch m_launch;
    QString m_updateData;
    bool m_pageLoaded = false;
    bool m_dataDelivered = false;
};

} // namespace tarvo::update
