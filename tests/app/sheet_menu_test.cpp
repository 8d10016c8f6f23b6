// The sheet-layout menu run over key scripts: the sheet and the part it edits, Apply, and the
// production geometry it hands to the cutting files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/sheet_menu.h"
#include "app/startup.h"
#include "layout/layout.h"
#include "platform/window.h"
#include "support/test_support.h"

namespace {
LayoutParametersRecord& P = LayoutParameters;

void ProgramEnds() { throw std::runtime_error("the program ended"); }

// Runs the program over the script until it ends or the script is used up.
void RunKeys(const std::string& script) {
  StartHeadlessFramework(1024, 768, script);
  WindowBackend.Destroy = ProgramEnds;
  try {
    RunProgram();
  } catch (const std::runtime_error&) {
  }
}
}  // namespace

TEST(SheetMenu, SheetSizesTypedChosenOrRefused) {
  RunKeys("4");
  EXPECT_EQ(SheetParameters.Length, 2500);
  EXPECT_EQ(SheetParameters.Width, 1250);
  EXPECT_EQ(SheetParameters.Wanted, 100);
  RunKeys("43" "4");
  EXPECT_EQ(SheetParameters.Length, 6000);
  EXPECT_EQ(SheetParameters.Width, 1500);
  RunKeys("4" "11220.5{Enter}2-3{Enter}10{Enter}4340{Enter}");
  EXPECT_FLOAT_EQ(float(SheetParameters.Length), 1220.5f);
  EXPECT_EQ(SheetParameters.Width, 1250);  // -3 and 0 refused
  EXPECT_EQ(SheetParameters.Wanted, 340);
}

TEST(SheetMenu, ThePartSubMenuEditsTheLayoutsOwnInputs) {
  RunKeys("45" "2300{Enter}375{Enter}42{Enter}51.5{Enter}12{Enter}2150{Enter}");
  EXPECT_EQ(P.PartLength, 300);
  EXPECT_EQ(P.PartWidth, 75);
  EXPECT_EQ(P.Gap, 2);
  EXPECT_EQ(P.Margin, 1.5f);
  EXPECT_EQ(P.PartKind, 2);
  EXPECT_EQ(P.PartDiameter, 150);  // after the kind changed, item 2 is the diameter
}

TEST(SheetMenu, ApplySetsTheBestUniformArrangement) {
  // 400 x 200 on 2500 x 1250: two blocks (35) are best; the best grid is 3 x 11 across, and
  // Apply waits for a key after saying so.
  RunKeys("46x{Esc}");
  EXPECT_EQ(P.PartKind, 1);
  EXPECT_EQ(P.CountX, 3);
  EXPECT_EQ(P.CountY, 11);
  EXPECT_EQ(P.PartLength, 400);

  // 300 x 100 fits a 200 x 3000 sheet only with its length along the sheet's width: the
  // main layout's blank then lies across the sheet and still fits it.
  RunKeys("452300{Enter}3100{Enter}40{Enter}50{Enter}{Esc}1200{Enter}23000{Enter}6{Esc}");
  const LayoutResults r = CalculateRectangular(P);
  EXPECT_EQ(r.PartCount, 20);  // 2 along 200 and 10 along 3000
  EXPECT_TRUE((r.BlankLength <= 200.001f && r.BlankWidth <= 3000.001f) ||
              (r.BlankLength <= 3000.001f && r.BlankWidth <= 200.001f));

  // Discs of 400 on 6000 x 1500: staggered rows are best and the main layout shows them.
  RunKeys("3{Esc}434" "6{Esc}");
  const SheetAnswer a = CurrentSheetAnswer();
  ASSERT_GE(a.Best, 0);
  const SheetCandidate& best = a.Candidates[size_t(a.Best)];
  EXPECT_EQ(best.Arrangement, SheetArrangement::StaggeredRows);
  EXPECT_EQ(P.CountX, best.CountX);
  EXPECT_EQ(P.CountY, best.CountY);
  EXPECT_EQ(P.RowShift, best.RowShift);
  EXPECT_EQ(int64_t(P.PartCount), best.Parts);
}

TEST(SheetMenu, CurrentSheetCutLayoutIsTheBestAnswersOnTheWholeSheet) {
  RunKeys("4");
  const CutLayout c = CurrentSheetCutLayout();
  EXPECT_EQ(c.OutlineLength, 2500);
  EXPECT_EQ(c.OutlineWidth, 1250);
  EXPECT_EQ(PartCount(c), 35);
  RunKeys("4523000{Enter}33000{Enter}{Esc}");  // a part larger than the sheet both ways
  const CutLayout none = CurrentSheetCutLayout();
  EXPECT_EQ(PartCount(none), 0);
  EXPECT_EQ(none.OutlineLength, 2500);
}
