#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace tarvo::workstation {

class TarvoDesk_Service;

// "mainWindowObject" of the chat page (sayBox.html): exactly the slots its scripts call, spelled
// as they spell them, each handing over to the main window. A slot another page needs belongs on
// that page's bridge, never here: whatever runs in this page can call every slot of it
// (tests/support/pageBridges.json lists them; tst_page_bridges holds them to the scripts).
class ChatPageBridge : public QObject {
    Q_OBJECT
public:
    explicit ChatPageBridge(TarvoDesk_Service *window);

public slots:
    void callBackMessage(const QString &messageKey);
    void copy(const QString &text);
    void createPlayerConfim(const QString &uid); // the fixed spelling
    void getPlayer(const QString &playerUid);
    void getUserImage(const QString &base64);
    void joinConcatToOrder(const QString &uid, const QString &info);
    void loadGroupHistoryMessage(const QString &page);
    void openImage(const QString &image, const QString &imageList);
    void openMessageManageUi();
    void openPlayerDetail(const QString &text);
    void openServiceDetail(const QString &serviceUid);
    void playOffline(const QString &uid);
    void playOnline(const QString &uid);
    void reminderOrder(const QString &uid, const QString &ggid);
    void returnFanyiData(const QString &uid, const QString &text);
    void rightClickImage(const QString &address, const QString &type);
    void searchProblem(const QString &text);
    void showTipTag(const QString &type, const QString &value);

private:
    QPointer<TarvoDesk_Service> m_window;
};

} // namespace tarvo::workstation
