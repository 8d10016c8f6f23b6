// Blank-layout calculations. Every formula is evaluated in extended precision and stored once
// as single; a later formula reads the stored single value unless it takes the unrounded one.
#include "layout/layout.h"

#include <cmath>

LayoutParametersRecord LayoutParameters;

const LayoutParametersRecord DefaultLayoutInputs = [] {
  LayoutParametersRecord d{};
  d.PartKind = 1;
  d.CountY = 3;
  d.CountX = 4;
  d.PartLength = 400.0f;
  d.PartWidth = 200.0f;
  d.PartDiameter = 400.0f;
  d.HoleDiameter = 200.0f;
  d.RowShift = 120.0f;
  d.Thickness = 2.0f;
  d.Gap = 10.0f;
  d.Margin = 5.0f;
  d.Density = 2.7f;
  d.Scale = 0.05f;
  return d;
}();

namespace {
using Wide = long double;
constexpr Wide Pi = 3.141592653589793238462643383279502884L;

// Area, volume and mass of a part or of the blank: the volume from the unrounded area, the
// mass from the stored volume.
void StoreAreaVolumeMass(Wide area, float& storedArea, float& volume, float& mass) {
  const LayoutParametersRecord& p = LayoutParameters;
  storedArea = float(area);
  volume = float(area * p.Thickness / 1000);
  mass = float(Wide(p.Density) * volume);
}

// Blank area, volume and mass from the stored blank sizes (shared by both kinds).
void CalculateBlankTotals() {
  LayoutParametersRecord& p = LayoutParameters;
  StoreAreaVolumeMass(Wide(p.BlankWidth) * p.BlankLength, p.BlankArea, p.BlankVolume,
                      p.BlankMass);
}
}  // namespace

void SetDefaultLayoutInputs() {
  LayoutParametersRecord& p = LayoutParameters;
  const LayoutParametersRecord& d = DefaultLayoutInputs;
  p.PartKind = d.PartKind;
  p.CountY = d.CountY;
  p.CountX = d.CountX;
  p.PartLength = d.PartLength;
  p.PartWidth = d.PartWidth;
  p.PartDiameter = d.PartDiameter;
  p.HoleDiameter = d.HoleDiameter;
  p.RowShift = d.RowShift;
  p.Thickness = d.Thickness;
  p.Gap = d.Gap;
  p.Margin = d.Margin;
  p.Density = d.Density;
  p.Scale = d.Scale;
}

void InitLayout() { LayoutParameters = DefaultLayoutInputs; }

void Recalculate() {
  if (LayoutParameters.PartKind == 1)
    CalculateRectangular();
  else if (LayoutParameters.PartKind == 2)
    CalculateRound();
}

void CalculateRectangular() {
  LayoutParametersRecord& p = LayoutParameters;
  // The product is taken in 64 bits so that absurd counts wrap like the 32-bit field, not UB.
  p.PartCount = int32_t(int64_t(p.CountY) * p.CountX);
  StoreAreaVolumeMass(Wide(p.PartWidth) * p.PartLength, p.PartArea, p.PartVolume, p.PartMass);
  p.BlankWidth =
      float((Wide(p.PartWidth) + p.Gap) * (Wide(p.CountY) - 1) + p.PartWidth + Wide(p.Margin) * 2);
  p.BlankLength = float((Wide(p.PartLength) + p.Gap) * (Wide(p.CountX) - 1) + p.PartLength +
                        Wide(p.Margin) * 2);
  CalculateBlankTotals();
}

void CalculateRound() {
  LayoutParametersRecord& p = LayoutParameters;
  const Wide D = p.PartDiameter, d = p.HoleDiameter, s = p.RowShift;
  const Wide P = D + p.Gap;
  p.PartCount = int32_t(int64_t(p.CountY) * p.CountX);
  StoreAreaVolumeMass(Pi * (D * D - d * d) / 4, p.PartArea, p.PartVolume, p.PartMass);

  // Row pitch: diagonal neighbours in shifted rows exactly P apart, rows at least P/2 apart.
  p.StepY = float(P * P - s * s);
  p.StepY = p.StepY > 0 ? float(std::sqrt(Wide(p.StepY))) : float(P);
  if (p.StepY < P / 2) p.StepY = float(P / 2);

  // Pitch in a row: at least P and at least twice the shift.
  p.StepX = float(P * P - Wide(p.StepY) * p.StepY);
  p.StepX = p.StepX > 0 ? float(2 * std::sqrt(Wide(p.StepX))) : float(P);
  if (p.StepX < P) p.StepX = float(P);
  if (p.StepX < 2 * s) p.StepX = float(2 * s);

  p.BlankWidth = float((Wide(p.CountY) - 1) * p.StepY + D + Wide(p.Margin) * 2);
  p.BlankLength = float((Wide(p.CountX) - 1) * p.StepX + D + Wide(p.Margin) * 2 + s);
  CalculateBlankTotals();
}
