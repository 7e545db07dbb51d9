#pragma once

// The look of native widgets: colours, type and the shared frame sizes. Pages take the same
// values from resources/styles/tarvo.css; a change to a colour is made in both places.
namespace tarvo::ui::palette {

// Brand: title bars and primary buttons.
inline constexpr const char *kBrand = "#27c799";
inline constexpr const char *kBrandHover = "#22b58a";
inline constexpr const char *kBrandPressed = "#1e9f79";
inline constexpr const char *kBrandDisabled = "#a8e6d3";

// Text: main, secondary, hint.
inline constexpr const char *kText = "#333333";
inline constexpr const char *kTextSecondary = "#666666";
inline constexpr const char *kTextHint = "#999999";

// Lines and borders; content on panels.
inline constexpr const char *kLine = "#e5e5e5";
inline constexpr const char *kContent = "#ffffff";
inline constexpr const char *kPanel = "#f5f6f7";

// List rows: hover and selection; the agent's own chat lines share the selection colour.
inline constexpr const char *kHover = "#f5f6f7";
inline constexpr const char *kSelected = "#e8f8f2";
inline constexpr const char *kOwnLine = "#e8f8f2";

// States.
inline constexpr const char *kError = "#e64340";
inline constexpr const char *kWarning = "#f5a623";
inline constexpr const char *kLink = "#1a8cff";
inline constexpr const char *kBadge = "#e64340";
inline constexpr const char *kBadgeText = "#ffffff";

// On the green title bar: hover and press tints of its buttons.
inline constexpr const char *kTitleButtonHover = "rgba(255, 255, 255, 40)";
inline constexpr const char *kTitleButtonPressed = "rgba(0, 0, 0, 30)";

// Type. The CJK font the set-up installs comes first for every text; window titles ask for the
// Windows CJK face first and fall back to it. Families are UTF-8.
inline constexpr const char *kFontFamily = "WenQuanYi Micro Hei";
inline constexpr const char *kTitleFontFamily = "微软雅黑";
inline constexpr const char *kFallbackFontFamily = "sans-serif";
inline constexpr int kFontHint = 12;  // times, hints
inline constexpr int kFontList = 13;  // lists, menus, buttons
inline constexpr int kFontText = 14;  // chat text, fields, messages
inline constexpr int kFontTitle = 16; // window titles

// Shape.
inline constexpr int kRadius = 4;     // buttons and fields
inline constexpr int kRadiusCard = 6; // cards, chat bubbles, the window card

} // namespace tarvo::ui::palette
