// Stroke-font text: the font store, the built-in font, TextMode and the StrokeText routine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/vector.h"

constexpr int StrokeStoreSize = 7001;  // stroke points the font store holds
constexpr int GlyphSlots = 512;        // codes 0..255 of set 0, then the same codes of set 1
constexpr int FontCell = 70;           // font units per character cell, wide and high

// The font store, allocated by InitStrokeFont and freed by ReleaseStrokeFont.
extern std::vector<int8_t> StrokeX, StrokeY;  // stroke points in font units
extern std::vector<uint8_t> StrokeMove;       // 1: move to the point; 0: line to it
extern std::vector<int> GlyphStart;           // first stroke point of a glyph
extern std::vector<uint8_t> GlyphCount;       // stroke points of a glyph; 0: nothing drawn
extern std::vector<uint8_t> GlyphWidth;       // advance in font units
extern int NextStroke;                        // first free stroke point

// 2: "\" and "|" are ordinary characters; anything else makes them size toggles.
extern int TextMode;

// Receives every stroke point of a text in the caller's coordinates (move 1 starts a stroke).
extern void (*StrokeTo)(float x, float y, float z, int move);
void StrokeToNothing(float x, float y, float z, int move);

// The built-in font as byte pairs (layout described in stroke_glyphs.cpp).
extern const uint8_t BuiltInFontTable[];
extern const int BuiltInFontTableSize;

// Allocates the store, loads the built-in font into set 0 and copies it to set 1; TextMode 0
// and StrokeTo the do-nothing default. Can run again.
void InitStrokeFont();
// Loads the built-in table into set 0 or 1 from nextStroke on; nextStroke ends after the last
// stored point. A character that already has points keeps them.
void LoadBuiltInFont(int set, int& nextStroke);
// Draws text along the baseline p0 -> p1 (the whole string), p2 the top of the first cell.
// "~" puts a diacritic on the next letter; "\" and "|" toggle subscript and superscript.
void StrokeText(const std::string& text, const Vec3& p0, const Vec3& p1, const Vec3& p2,
                int set);
// Frees the font store at shutdown; StrokeText then draws nothing.
void ReleaseStrokeFont();
