/*
 * Defines the colour set as inline constants, so every source file that includes it shares one
 * definition of each.
 */
#pragma once
// Colours of the Retro look and its console.

#include "paint/canvas.hpp"

namespace assetgen::retro {

inline const paint::Color kCase = paint::hex(0x5B4C51);
inline const paint::Color kCaseDark = paint::hex(0x453941);
inline const paint::Color kCaseLight = paint::hex(0x77666B);
inline const paint::Color kCaseDeep = paint::hex(0x302728);
inline const paint::Color kFrame = paint::hex(0xD7BDA3);
inline const paint::Color kLcd = paint::hex(0xA79E86);
inline const paint::Color kLcdDeep = paint::hex(0x8C846E);
inline const paint::Color kShade = paint::hex(0x51483C);
inline const paint::Color kHot = paint::hex(0xFFF2B8);
inline const paint::Color kInk = paint::hex(0xF5E9D2);
inline const paint::Color kAccent = paint::hex(0xE3BA6D);
// The array takes its length from this list, so valid indices are 0 to 4 and adding or removing a
// colour changes that range.
inline const paint::Color kPalette[] = {paint::hex(0x479BBE), paint::hex(0xF2C255), paint::hex(0x9F68AC),
                                        paint::hex(0x8BB54D), paint::hex(0xCB625B)};

}  // namespace assetgen::retro
