// Linear and radius dimensions: extension lines, dimension line, arrowheads and value text.
#pragma once

#include <string>

// Character size of the dimension text and length of the arrowheads (5.0).
extern float DimTextHeight;

void InitDimensions();

// Adds a dimension between (x1, y1) and (x2, y2) to the current object and ends the object.
// (sa, ca) are the sine and cosine of the direction of the dimension line; offset is the
// signed distance of the line from the first point along the left normal; shift moves the
// texts along the line; the value shown is the length divided by scale (0 taken as 1).
// kind: 0 plain, 1 prefix "@", 2 prefix "M", 3 and 4 radius (prefix "R"). text1Place: 1 value
// then text1, 2 text1 then value, otherwise text1 unused. text2, when not empty, is written
// below the line. reserved1 and reserved2 are not used.
void AddDimension(const std::string& text1, const std::string& text2, float x1, float y1, float x2,
                  float y2, float sa, float ca, float offset, float shift, float scale,
                  float reserved1, float reserved2, int kind, int text1Place);
