#pragma once

#include "web/PageWindow.h"

class QPushButton;

namespace tarvo::windows {

// The picture viewer of the chat: a transparent page over the whole window that shows the
// clicked picture and lets the agent step through the others of the conversation.
class ShowImage : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 700;
    // The transparent bands that move the window: along the top and along each side. The top band
    // stops short of the right corner, where the viewer has its close control.
    static constexpr int kBand = 30;
    static constexpr int kCornerFree = 80;

    // parent: the main window, which owns the viewer.
    explicit ShowImage(QWidget *parent = nullptr);

    // image: the address to show first; imageList: Base64 of the JSON array of the conversation's
    // picture addresses. Both are handed to the page as received.
    void showImage(const QString &image, const QString &imageList);
    // The main window's openImage: hand the pictures over and show the viewer.
    void openImage(const QString &image, const QString &imageList);

    const QString &imageList() const { return m_imageList; }
    // The page's close control: the page drops its picture, then asks to be hidden (closeWindow).
    void removeOldImage();

public slots:
    // Moves the window with the pointer: a press on one of the bands that has become a drag.
    void moveWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *moveBand(const char *name, const QRect &geometry);

    QString m_imageList;
    platform::PressToMove m_bandDrag;
};

// Published to "showImage.html" as "mainWindowObject".
class ShowImageBridge : public QObject, web::BridgeTo<ShowImage> {
    Q_OBJECT
public:
    explicit ShowImageBridge(ShowImage *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void closeClick() { forward(&ShowImage::removeOldImage); }
    void loadEnd(bool) { forward(&ShowImage::pageLoadEnd); }
    void closeSelf(const QString &) { forward(&ShowImage::closeWindow); }
    void showSelf(const QString &) { forward(&ShowImage::show); }
};

} // namespace tarvo::windows
