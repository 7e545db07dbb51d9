// The main window's translation mode and picture menu: the controllers, the signer of the chat
// page's translations and the widgets' signals.

#include "api/QApi.h"
#include "web/PageHost.h"
#include "web/base/TranslationService.h"
#include "windows/small/SmallWindows.h"
#include "workstation/PictureWindowShell.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/TranslationWindowShell.h"
#include "workstation/core/PictureActions.h"
#include "workstation/core/PictureFetcher.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TranslationController.h"

#include <QCheckBox>
#include <QPushButton>

namespace tarvo::workstation {

// Builds the translation mode and the picture actions. m_chatPage and m_smallWindows are used at
// once here, so they must already be set; m_sessions is read only inside the callbacks, when they
// run.
void TarvoDesk_Service::buildTranslation()
{
    const api::DeploymentSettings &settings = m_api.deploymentSettings();
    // The signer is parented to this service, and the chat page is handed a pointer to it. No
    // credentials are set here: useCredentials below lets the controller pass the app id and
    // secret it settles on, starting from the deployment defaults.
    auto *signer = new web::TranslationService(m_pageHttp, QUrl(settings.translateUrl), this);
    m_chatPage->setTranslation(signer);

    m_translationShell = std::make_unique<TranslationWindowShell>(m_form, *m_smallWindows);
    // The controller reaches system configuration, the default credentials and the sessions only
    // through these callbacks. They capture this, and the controller is parented to this service,
    // so it never outlives what they touch.
    TranslationController::Environment environment;
    environment.systemConf = [this](const QString &key) { return m_api.getSystemConf(key); };
    environment.systemConfText = [this] { return m_api.readSystemConf(); };
    environment.saveSystemConf = [this](const QString &text) { return m_api.saveSystemConf(text); };
    environment.defaultAppId = settings.translateAppId;
    environment.defaultSecret = settings.translateSecret;
    environment.useCredentials = [signer](const QString &appId, const QString &secret) {
        signer->setCredentials(appId, secret);
    };
    // Both look the session up when called, so they see whichever session is current at that
    // moment rather than the one at build time.
    environment.currentUid = [this] { return m_sessions->currentSession().uid; };
    environment.hasSession = [this](const QString &uid) { return m_sessions->sessions().contains(uid); };
    environment.setPendingInput = [this](const QString &uid, const QString &html) {
        m_sessions->setPendingInput(uid, html);
    };
    m_translation =
        new TranslationController(WorkstationPages{m_protocolPage, m_userListPage, m_chatPage, m_actionCenterPage},
                                  *m_translationShell, environment, this);

    const WorkstationForm &f = m_form;
    // The layout follows the switch however it changes (a selected player session turns it on
    // without storing anything); a click is the agent's choice, which is stored.
    connect(f.openFanyi, &QCheckBox::toggled, this, [this](bool on) { m_translationShell->showTranslationLayout(on); });
    connect(f.openFanyi, &QCheckBox::clicked, m_translation, &TranslationController::setFanyiMode);
    connect(f.fanyiButton, &QPushButton::clicked, m_translation, &TranslationController::beginFanyi);
    connect(f.setLangButton, &QPushButton::clicked, m_translation, &TranslationController::selectFyLang);
    connect(m_smallWindows, &windows::SmallWindows::selectDefaultLanguage, m_translation,
            &TranslationController::selectDefaultLang);

    // The fetcher is parented to this service and passed by reference, so it lives as long as the
    // picture actions. The uid callback yields the session that is current when an action runs,
    // and requests go to the deployment's serviceBaseUrl.
    m_pictureShell = std::make_unique<PictureWindowShell>(*this);
    auto *fetcher = new HttpPictureFetcher(this);
    m_pictureActions = new PictureActions(
        *m_pictureShell, *fetcher, m_actionCenterPage, web::ServiceAddress(QUrl(settings.serviceBaseUrl)),
        [this] { return m_sessions->currentSession().uid; }, this);
}

} // namespace tarvo::workstation
