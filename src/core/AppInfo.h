/*
 * Holds the application's display name and version text as compile-time constants.
 */
#pragma once

namespace vantrell
{

inline constexpr const char* appName = "Zamun Vantrell App";
inline constexpr const char* appVersion = "3.0.2.0";

} // namespace vantrell
