// The blank-layout data (inputs and results) and the calculations for rectangular and round parts.
#pragma once

#include <cstdint>

// Lengths in millimetres, density in g/cm3, areas in mm2, volumes in cm3, masses in g.
// What the user enters (and the input-data file holds): copied as one value by the defaults,
// New and the reader, so that a new input cannot be missed.
struct LayoutInputs {
  int32_t PartKind;     // 1 rectangular, 2 round; any other value computes and draws nothing
  int32_t CountY;       // parts along Y (rectangular: per column; round: rows)
  int32_t CountX;       // parts along X (rectangular: columns; round: per row)
  float PartLength;     // rectangular part along X
  float PartWidth;      // rectangular part along Y
  float PartDiameter;   // round part outer diameter
  float HoleDiameter;   // round part hole diameter
  float RowShift;       // X shift of every second row of round parts
  float Thickness;
  float Gap;            // between neighbouring parts
  float Margin;         // between the outer parts and the blank edge
  float Density;
  float Scale;          // scale of the layout scheme's blank, parts and dimensions
};

// What the calculation gives for the inputs.
struct LayoutResults {
  int32_t PartCount;
  float PartArea;
  float PartVolume;
  float PartMass;
  float StepX;          // round parts: centre distance along X within a row
  float StepY;          // round parts: distance between rows
  float BlankLength;
  float BlankWidth;
  float BlankArea;
  float BlankVolume;
  float BlankMass;
};

// The layout the program shows: its inputs and, written only by Recalculate, their results.
struct LayoutParametersRecord : LayoutInputs, LayoutResults {};

extern LayoutParametersRecord LayoutParameters;

// The default of every input: the one place of the defaults, which start-up, the input-data
// listing and the window menu's New all use.
extern const LayoutInputs DefaultLayoutInputs;

// Every input to its default value; the results are left as they are.
void SetDefaultLayoutInputs();

// Inputs to their defaults and results to zero (start-up; can run again).
void InitLayout();

// The results of the inputs for each part kind: pure functions of their argument.
LayoutResults CalculateRectangular(const LayoutInputs& in);
LayoutResults CalculateRound(const LayoutInputs& in);

// Whether every result, and the mass of all parts the table shows, is a finite number.
bool FiniteResults(const LayoutResults& r);

// The results of LayoutParameters' inputs for its part kind; any other kind changes nothing.
void Recalculate();
