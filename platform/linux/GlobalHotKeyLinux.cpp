#include "platform/GlobalHotKey.h"
#include "platform/Logging.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

namespace tarvo::platform {

namespace {

// The configuration speaks in the desktop-neutral virtual-key codes; X11 grabs key codes, which
// it derives from key syms. Letters grab their key whatever the case it produces.
KeySym keySymForVirtualKey(int virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return XK_F1 + (virtualKey - 0x70);
    if (virtualKey >= 0x60 && virtualKey <= 0x69)
        return XK_KP_0 + (virtualKey - 0x60);
    switch (virtualKey) {
    case 0x08:
        return XK_BackSpace;
    case 0x09:
        return XK_Tab;
    case 0x0D:
        return XK_Return;
    case 0x1B:
        return XK_Escape;
    case 0x20:
        return XK_space;
    case 0x21:
        return XK_Prior;
    case 0x22:
        return XK_Next;
    case 0x23:
        return XK_End;
    case 0x24:
        return XK_Home;
    case 0x25:
        return XK_Left;
    case 0x26:
        return XK_Up;
    case 0x27:
        return XK_Right;
    case 0x28:
        return XK_Down;
    case 0x2D:
        return XK_Insert;
    case 0x2E:
        return XK_Delete;
    default:
        return NoSymbol;
    }
}

uint16_t x11Modifiers(int modifiers)
{
    uint16_t mask = 0;
    if (modifiers & GlobalHotKey::Alt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & GlobalHotKey::Control)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & GlobalHotKey::Shift)
        mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

// A grab is exact about modifiers, so Caps Lock or Num Lock being on would hide the key: the
// combination is grabbed once for each state of the two locks.
constexpr std::array<uint16_t, 4> lockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                  XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr uint16_t comparedModifiers = XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;

} // namespace

class GlobalHotKey::Grab : public QAbstractNativeEventFilter {
public:
    Grab(GlobalHotKey &owner, xcb_connection_t *connection, xcb_window_t root, xcb_keycode_t keyCode,
         uint16_t modifiers)
        : m_owner(owner)
        , m_connection(connection)
        , m_root(root)
        , m_keyCode(keyCode)
        , m_modifiers(modifiers)
    {}

    ~Grab() override
    {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        for (uint16_t lock : lockVariants)
            xcb_ungrab_key(m_connection, m_keyCode, m_root, m_modifiers | lock);
        xcb_flush(m_connection);
    }

    // True when every variant was granted; a refused one (another program holds it) undoes the rest.
    bool take()
    {
        bool granted = true;
        for (uint16_t lock : lockVariants) {
            xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, m_root, m_modifiers | lock, m_keyCode,
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
                granted = false;
                std::free(error);
            }
        }
        if (granted)
            QCoreApplication::instance()->installNativeEventFilter(this);
        return granted;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const uint8_t type = event->response_type & ~0x80;
        if (type == XCB_KEY_RELEASE) {
            auto *release = static_cast<xcb_key_release_event_t *>(message);
            if (release->detail != m_keyCode || !m_held)
                return false;
            m_held = false;
            m_releasedAt = release->time;
            return true;
        }
        if (type != XCB_KEY_PRESS)
            return false;
        auto *press = static_cast<xcb_key_press_event_t *>(message);
        if (press->detail != m_keyCode || (press->state & comparedModifiers) != m_modifiers)
            return false;
        // A key held down repeats: as presses without releases (detectable auto-repeat) or as a
        // release and a press of the same moment. One press is one activation, or a held key
        // would toggle the window for as long as it is held.
        const bool repeat = m_held || (m_releasedAt != 0 && press->time == m_releasedAt);
        m_held = true;
        if (!repeat)
            emit m_owner.activated();
        return true;
    }

private:
    GlobalHotKey &m_owner;
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_keycode_t m_keyCode;
    uint16_t m_modifiers;
    bool m_held = false;              // pressed and not yet released
    xcb_timestamp_t m_releasedAt = 0; // the server time of the last release
};

GlobalHotKey::GlobalHotKey(QObject *parent)
    : QObject(parent)
{}

GlobalHotKey::~GlobalHotKey() = default;

bool GlobalHotKey::registerKey(int modifiers, int virtualKey)
{
    unregisterKey();
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display() || !x11->connection()) {
        qCWarning(lcPlatform) << "hot key not registered: no X11 display";
        return false;
    }
    const KeySym keySym = keySymForVirtualKey(virtualKey);
    const KeyCode keyCode = keySym == NoSymbol ? 0 : XKeysymToKeycode(x11->display(), keySym);
    if (keyCode == 0) {
        qCWarning(lcPlatform) << "hot key not registered: no key on this keyboard for virtual key" << virtualKey;
        return false;
    }
    const xcb_window_t root = DefaultRootWindow(x11->display());
    auto grab = std::make_unique<Grab>(*this, x11->connection(), root, keyCode, x11Modifiers(modifiers));
    if (!grab->take()) {
        qCWarning(lcPlatform) << "hot key not registered: another program holds the combination" << modifiers
                              << virtualKey;
        return false;
    }
    m_grab = std::move(grab);
    return true;
}

void GlobalHotKey::unregisterKey()
{
    m_grab.reset();
}

bool GlobalHotKey::isRegistered() const
{
    return m_grab != nullptr;
}

} // namespace tarvo::platform
