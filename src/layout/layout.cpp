// Blank-layout calculations. Every formula is evaluated in extended precision and stored once
// as single; a later formula reads the stored single value unless it takes the unrounded one.
#include "layout/layout.h"

#include <cmath>

LayoutParametersRecord LayoutParameters;

const LayoutInputs DefaultLayoutInputs = [] {
  LayoutInputs d{};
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
void StoreAreaVolumeMass(const LayoutInputs& p, Wide area, float& storedArea, float& volume,
                         float& mass) {
  storedArea = float(area);
  volume = float(area * p.Thickness / 1000);
  mass = float(Wide(p.Density) * volume);
}

// Blank area, volume and mass from the stored blank sizes (shared by both kinds).
void CalculateBlankTotals(const LayoutInputs& in, LayoutResults& p) {
  StoreAreaVolumeMass(in, Wide(p.BlankWidth) * p.BlankLength, p.BlankArea, p.BlankVolume,
                      p.BlankMass);
}
}  // namespace

void SetDefaultLayoutInputs() { static_cast<LayoutInputs&>(LayoutParameters) = DefaultLayoutInputs; }

void InitLayout() { LayoutParameters = LayoutParametersRecord{DefaultLayoutInputs, {}}; }

void Recalculate() {
  LayoutParametersRecord& p = LayoutParameters;
  if (p.PartKind == 1) {
    // The round pitches are the round calculation's alone: a rectangular one keeps them.
    const float stepX = p.StepX, stepY = p.StepY;
    static_cast<LayoutResults&>(p) = CalculateRectangular(p);
    p.StepX = stepX;
    p.StepY = stepY;
  } else if (p.PartKind == 2)
    static_cast<LayoutResults&>(p) = CalculateRound(p);
}

LayoutResults CalculateRectangular(const LayoutInputs& p) {
  LayoutResults r{};  // StepX and StepY stay 0: rectangles have no pitches of their own
  // The product is taken in 64 bits so that absurd counts wrap like the 32-bit field, not UB.
  r.PartCount = int32_t(int64_t(p.CountY) * p.CountX);
  StoreAreaVolumeMass(p, Wide(p.PartWidth) * p.PartLength, r.PartArea, r.PartVolume, r.PartMass);
  r.BlankWidth =
      float((Wide(p.PartWidth) + p.Gap) * (Wide(p.CountY) - 1) + p.PartWidth + Wide(p.Margin) * 2);
  r.BlankLength = float((Wide(p.PartLength) + p.Gap) * (Wide(p.CountX) - 1) + p.PartLength +
                        Wide(p.Margin) * 2);
  CalculateBlankTotals(p, r);
  return r;
}

LayoutResults CalculateRound(const LayoutInputs& p) {
  LayoutResults r{};
  const Wide D = p.PartDiameter, d = p.HoleDiameter, s = p.RowShift;
  const Wide P = D + p.Gap;
  r.PartCount = int32_t(int64_t(p.CountY) * p.CountX);
  StoreAreaVolumeMass(p, Pi * (D * D - d * d) / 4, r.PartArea, r.PartVolume, r.PartMass);

  // Row pitch: diagonal neighbours in shifted rows exactly P apart, rows at least P/2 apart.
  r.StepY = float(P * P - s * s);
  r.StepY = r.StepY > 0 ? float(std::sqrt(Wide(r.StepY))) : float(P);
  if (r.StepY < P / 2) r.StepY = float(P / 2);

  // Pitch in a row: at least P and at least twice the shift.
  r.StepX = float(P * P - Wide(r.StepY) * r.StepY);
  r.StepX = r.StepX > 0 ? float(2 * std::sqrt(Wide(r.StepX))) : float(P);
  if (r.StepX < P) r.StepX = float(P);
  if (r.StepX < 2 * s) r.StepX = float(2 * s);

  r.BlankWidth = float((Wide(p.CountY) - 1) * r.StepY + D + Wide(p.Margin) * 2);
  r.BlankLength = float((Wide(p.CountX) - 1) * r.StepX + D + Wide(p.Margin) * 2 + s);
  CalculateBlankTotals(p, r);
  return r;
}

bool FiniteResults(const LayoutResults& r) {
  const float values[] = {r.PartArea,    r.PartVolume, r.PartMass,   r.StepX,
                          r.StepY,       r.BlankLength, r.BlankWidth, r.BlankArea,
                          r.BlankVolume, r.BlankMass,  float(double(r.PartCount) * r.PartMass)};
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}
