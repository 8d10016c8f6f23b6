// Every key code the framework reads. A key press reaches the key queue as one byte: a control
// code, a character (code page 866 after translation), or 0 followed by an extended code. The
// mouse buttons and wheel come as key bytes too.
#pragma once

#include <cstdint>

// Control codes: Ctrl with a letter gives the letter's number (Ctrl-A 1 .. Ctrl-Z 26).
constexpr uint8_t KeyCtrlB = 2, KeyCtrlD = 4, KeyCtrlE = 5, KeyBackspace = 8, KeyTab = 9;
constexpr uint8_t KeyCtrlK = 11, KeyEnter = 13, KeyCtrlN = 14, KeyCtrlP = 16, KeyCtrlQ = 17;
constexpr uint8_t KeyCtrlR = 18, KeyCtrlV = 22, KeyCtrlZ = 26, KeyEsc = 27, KeySpace = 32;
constexpr uint8_t KeyCtrlA = 1;

// The first byte of an extended key; its code follows.
constexpr uint8_t KeyExtended = 0;
// Extended codes (the PC keyboard's; Shift with an arrow gives the codes of Alt with it).
constexpr uint8_t ExtHome = 71, ExtUp = 72, ExtPgUp = 73, ExtLeft = 75, ExtRight = 77;
constexpr uint8_t ExtEnd = 79, ExtDown = 80, ExtPgDn = 81, ExtDelete = 83;
constexpr uint8_t ExtCtrlLeft = 115, ExtCtrlRight = 116, ExtCtrlEnd = 117, ExtCtrlHome = 119;
constexpr uint8_t ExtCtrlUp = 141, ExtCtrlDown = 145;
constexpr uint8_t ExtShiftUp = 152, ExtShiftLeft = 155, ExtShiftRight = 157, ExtShiftDown = 160;

// Code page 866 Cyrillic letters that share a key with a Latin hot key (upper and lower case).
constexpr uint8_t KeyCyrillicBe = 129, KeyCyrillicSmallBe = 161;    // on ','
constexpr uint8_t KeyCyrillicI = 136, KeyCyrillicSmallI = 168;      // on B
constexpr uint8_t KeyCyrillicKa = 138, KeyCyrillicSmallKa = 170;    // on R
constexpr uint8_t KeyCyrillicEm = 140, KeyCyrillicSmallEm = 172;    // on V
constexpr uint8_t KeyCyrillicPe = 143, KeyCyrillicSmallPe = 175;    // on G
constexpr uint8_t KeyCyrillicU = 147, KeyCyrillicSmallU = 227;      // on E
constexpr uint8_t KeyCyrillicChe = 151, KeyCyrillicSmallChe = 231;  // on X
constexpr uint8_t KeyCyrillicYu = 158, KeyCyrillicSmallYu = 238;    // on '.'
constexpr uint8_t KeyCyrillicYa = 159, KeyCyrillicSmallYa = 239;    // on Z
constexpr uint8_t KeyCyrillicSmallZhe = 166;                        // on ';'

// Mouse codes: the left button is a Space, the right one an Enter, the middle one a 'B' (fit
// the picture), the wheel PgUp (forward) and PgDn after KeyExtended.
constexpr uint8_t MouseLeftKey = KeySpace, MouseRightKey = KeyEnter, MouseMiddleKey = 'B';
constexpr uint8_t MouseWheelForward = ExtPgUp, MouseWheelBack = ExtPgDn;
