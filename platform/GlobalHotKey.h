#pragma once

#include <QObject>

#include <memory>

namespace tarvo::platform {

// One key combination that works system-wide, whichever window has the focus. The key is a
// virtual-key code as the configuration writes it (letters in upper case, digits, F1-F24, ...);
// modifiers combine the flags below. Registering again replaces the earlier combination; the
// combination is released when this object goes.
class GlobalHotKey : public QObject {
    Q_OBJECT
public:
    enum Modifier { Alt = 1, Control = 2, Shift = 4 };

    explicit GlobalHotKey(QObject *parent = nullptr);
    ~GlobalHotKey() override;

    // False when the key has no counterpart here or another program holds the combination; the
    // reason is logged, never shown (the agent keeps working without the key).
    bool registerKey(int modifiers, int virtualKey);
    void unregisterKey();
    bool isRegistered() const;

signals:
    void activated();

private:
    class Grab;
    std::unique_ptr<Grab> m_grab;
};

} // namespace tarvo::platform
