#pragma once

class QFrame;
class QWidget;

namespace tarvo::windows {

// The pop-up pickers have no title bar: a white frame "layout" with a one-pixel border fills the
// window, and the picker's page sits inside the border.
QFrame *buildBorderedFrame(QWidget *window);

} // namespace tarvo::windows
