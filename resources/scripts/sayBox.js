/*
 * The chat page: one message pane per open session, in the middle of the main window. Native
 * code calls the page functions below.
 */

function resize(width, height) {
  sizePage('#sayBox', width, height, 'sayBox');
}
