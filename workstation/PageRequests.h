#pragma once

#include <QString>

namespace tarvo::workstation {

// What the pages ask of the window side beyond their controllers: the notices over the main
// window, the windows about the selected player, the configuration window and the update prompt.
// The bridges hand these over under the names the page scripts use; WorkstationAssembly carries
// them out.
class PageRequests {
public:
    virtual ~PageRequests() = default;

    // The connection closed; a live one that drops is news for an agent looking at the window.
    virtual void disconnect(const QString &text) = 0;
    virtual void otherLogined(const QString &text) = 0;
    virtual void showMessageSlots(const QString &text) = 0;
    virtual void showSuccessMessage(const QString &text) = 0;
    virtual void showCenterTips(const QString &text) = 0;
    virtual void updateWaitUserNum(const QString &count) = 0;
    // The product list from the action centre: handed to the sessions and the product icons.
    virtual void updateProductList(const QString &productListBase64) = 0;
    virtual void openPlayerDetail(const QString &unused) = 0;
    virtual void changePlayerNote(const QString &text) = 0;
    virtual void showTipTag(const QString &type, const QString &value) = 0;
    virtual void openConfigPanel() = 0;
    virtual void checkVersionUpdateResult(const QString &answer) = 0;
};

} // namespace tarvo::workstation
