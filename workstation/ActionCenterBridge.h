#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace tarvo::workstation {

class TarvoDesk_Service;

// "mainWindowObject" of the action centre (actionCenter.html): exactly the slots its scripts call, spelled
// as they spell them, each handing over to the main window. A slot another page needs belongs on
// that page's bridge, never here: whatever runs in this page can call every slot of it
// (tests/support/pageBridges.json lists them; tst_page_bridges holds them to the scripts).
class ActionCenterBridge : public QObject {
    Q_OBJECT
public:
    explicit ActionCenterBridge(TarvoDesk_Service *window);

public slots:
    void changePlayerNote(const QString &text);
    void checkVersionUpdateResult(const QString &answer);
    void imCreateService(const QString &colleague);
    void localGetPlayer(const QString &playerUid);
    void openConfigPanel();
    void openPlayerBoradcastUi(const QString &text); // the fixed spelling
    void openPlayerDetail(const QString &text);
    void openServiceDetail(const QString &serviceUid);
    void openServiceManage(const QString &text);
    void selectHs(const QString &html);
    void selectHs(const QString &html, const QString &replace);
    void showCenterTips(const QString &text);
    void showMessageSlots(const QString &text);
    void submitOrderSuccess(const QString &uid);
    void tagPlayer(const QString &uid, const QString &status);
    void updateProductList(const QString &products);
    void updateTagPlayerList(const QString &uids);

private:
    QPointer<TarvoDesk_Service> m_window;
};

} // namespace tarvo::workstation
