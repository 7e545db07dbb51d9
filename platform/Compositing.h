#pragma once

namespace tarvo::platform {

// Whether a compositing manager blends translucent windows with what lies below them on this
// desktop. Without one a translucent margin shows black, so windows draw no soft shadow there.
// Desktops that always composite (and any that cannot be asked) count as compositing.
bool compositingActive();

} // namespace tarvo::platform
