#pragma once

namespace vantrell
{

/** The pages the application's links open in the browser. */
namespace webPages
{
inline constexpr const char* masteringStudio = "https://www.zamun-discs.example/services/mastering.asp";
inline constexpr const char* maker = "http://www.tevrano-audio.example/zamun";
inline constexpr const char* makerInformation = "http://www.tevrano-audio.example/zamun/information";
} // namespace webPages

} // namespace vantrell
