// The application's picture over a 1920 x 1080 headless screen, shared by the benchmarks, and
// the segments its drawing layer draws, recorded from the line entries of the graphics table.
#pragma once

#include <cstdint>
#include <vector>

constexpr int BenchWidth = 1920, BenchHeight = 1080;

// The framework over the headless screen with the layout picture (kind 1 rectangular, 2
// round parts, countX x countY of them), fitted to the view when fit is set.
void StartPicture(int kind, int countX, int countY, bool fit = true);

// Zooms the view onto the middle of the blank so that about `across` parts fill its width.
void ZoomOnParts(int across);

// A segment as the drawing layer received it, in client pixels, with its colour as the
// framebuffer shows it.
struct RecordedSegment {
  int x1, y1, x2, y2;
  uint32_t rgb;
};

// One full redraw of the current picture with the line entries of the graphics table
// recording every segment they are given (a move alone records nothing).
std::vector<RecordedSegment> RecordRedrawSegments();
