#pragma once

// Colours and sizes of the login form, in one place until the shared palette header exists.
namespace tarvo::login::look {

inline constexpr const char *kBrand = "#27c799";
inline constexpr const char *kBrandHover = "#22b58a";
inline constexpr const char *kBrandPressed = "#1e9f79";
inline constexpr const char *kBrandDisabled = "#a8e6d3";
inline constexpr const char *kText = "#333333";
inline constexpr const char *kTextSecondary = "#666666";
inline constexpr const char *kTextHint = "#999999";
inline constexpr const char *kLine = "#e5e5e5";
inline constexpr const char *kPanel = "#f5f6f7";
inline constexpr const char *kError = "#e64340";
inline constexpr const char *kLink = "#1a8cff";
inline constexpr const char *kFontFamily = "WenQuanYi Micro Hei";

} // namespace tarvo::login::look
