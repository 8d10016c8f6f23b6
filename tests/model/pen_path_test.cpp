// The pen path: solid and dashed pieces, thick passes, parallel copies, point diamonds, texts.
#include "model/pen_path.h"

#include <gmock/gmock.h>

#include <vector>

#include "model/store.h"
#include "model/traversal.h"
#include "support/test_support.h"

namespace {
struct Move {
  float x, y;
  int pen;
  bool operator==(const Move& o) const {
    return std::abs(x - o.x) < 1e-4f && std::abs(y - o.y) < 1e-4f && pen == o.pen;
  }
};
void PrintTo(const Move& m, std::ostream* os) { *os << "(" << m.x << ", " << m.y << ", " << m.pen << ")"; }

std::vector<Move> Moves;
void RecordMove(float x, float y, int pen) { Moves.push_back({x, y, pen}); }

class PenPathTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Moves.clear();
    PenPoint = RecordMove;
  }
  // An object of one polyline through the points, output with pen `pen`.
  void Polyline(std::initializer_list<std::pair<float, float>> points, int pen) {
    BeginObject();
    StartPolyline();
    for (auto [x, y] : points) AddPoint(x, y, 0);
    EndObject();
    PathPenColour = pen;
    PenPath();
  }
};

TEST_F(PenPathTest, SolidPolylineIsOnePenUpMoveThenLines) {
  Polyline({{0, 0}, {10, 0}, {10, 5}}, 12);
  EXPECT_THAT(Moves, testing::ElementsAre(Move{0, 0, 12}, Move{10, 0, 0}, Move{10, 5, 0}));
}

TEST_F(PenPathTest, ThickLineAddsTheLeftCopyThenTheRightCopy) {
  PenThickness[12] = 1;
  Polyline({{0, 0}, {10, 0}}, 12);
  EXPECT_THAT(Moves, testing::ElementsAre(Move{0, 0, 12}, Move{10, 0, 0},        // the line
                                          Move{0, 0.25f, 12}, Move{10, 0.25f, 0},  // left
                                          Move{0, -0.25f, 12}, Move{10, -0.25f, 0}));
}

TEST_F(PenPathTest, ThicknessTwoDrawsFivePassesAndPassScaleDividesTheOffset) {
  PenThickness[9] = 2;
  PassScale = 2;
  Polyline({{0, 0}, {0, 10}}, 9);
  ASSERT_EQ(Moves.size(), 10u);
  // Going up, the left side is -x: passes at 0.125 then 0.25 drawing units.
  EXPECT_EQ(Moves[2], (Move{-0.125f, 0, 9}));
  EXPECT_EQ(Moves[4], (Move{0.125f, 0, 9}));
  EXPECT_EQ(Moves[6], (Move{-0.25f, 0, 9}));
  EXPECT_EQ(Moves[8], (Move{0.25f, 0, 9}));
}

TEST_F(PenPathTest, DashedSegmentStartsInTheMiddleOfADash) {
  Polyline({{0, 0}, {10, 0}}, 3);
  // A dash starts exactly at the end, so the last piece is the end point three times.
  EXPECT_THAT(Moves, testing::ElementsAre(Move{0, 0, 3}, Move{2, 0, 0}, Move{4, 0, 3},
                                          Move{8, 0, 0}, Move{10, 0, 3}, Move{10, 0, 0},
                                          Move{10, 0, 0}));
}

TEST_F(PenPathTest, DashesRunOnAcrossCorners) {
  // 3 units along x, then 3 up: the first dash (2 long) ends on the first segment, the gap
  // covers the corner, the next dash starts 1 unit up the second segment and is still drawn
  // at the end, which closes it with the end point twice.
  Polyline({{0, 0}, {3, 0}, {3, 3}}, 5);
  EXPECT_THAT(Moves, testing::ElementsAre(Move{0, 0, 5}, Move{2, 0, 0}, Move{3, 1, 5},
                                          Move{3, 3, 0}, Move{3, 3, 0}));
}

TEST_F(PenPathTest, SegmentListDrawsEachPairAndDropsAnOddPoint) {
  BeginObject();
  StartSegments();
  AddPoint(0, 0, 0), AddPoint(1, 0, 0), AddPoint(0, 5, 0), AddPoint(1, 5, 0), AddPoint(9, 9, 0);
  EndObject();
  PathPenColour = 14;
  PenPath();
  EXPECT_THAT(Moves, testing::ElementsAre(Move{0, 0, 14}, Move{1, 0, 0}, Move{0, 5, 14},
                                          Move{1, 5, 0}));
}

TEST_F(PenPathTest, SinglePointIsADiamond) {
  MarkerSize = 1;
  BeginObject();
  StartPolyline();
  AddPoint(5, 5, 0);
  EndObject();
  PathPenColour = 10;
  PenPath();
  EXPECT_THAT(Moves, testing::ElementsAre(Move{4, 5, 10}, Move{5, 4, 0}, Move{6, 5, 0},
                                          Move{5, 6, 0}, Move{4, 5, 0}));
}

TEST_F(PenPathTest, TextWithAnEmptyStringGivesNoMoves) {
  BeginObject();
  AddText("", 0, 0, 0, 10, 0, 0, 0, 4, 0, 0);
  EndObject();
  PenPath();
  EXPECT_TRUE(Moves.empty());
}

TEST_F(PenPathTest, TextIsStrokedAsPenMovesInsideItsBox) {
  BeginObject();
  AddText("A", 0, 0, 0, 10, 0, 0, 0, 10, 0, 0);
  EndObject();
  PathPenColour = 11;
  PenPath();
  // "A": M(10,0) L(40,70) L(50,0) M(20,20) L(50,20) in a 70-unit cell of 10 x 10.
  EXPECT_THAT(Moves, testing::ElementsAre(Move{10 / 7.f, 0, 11}, Move{40 / 7.f, 10, 0},
                                          Move{50 / 7.f, 0, 0}, Move{20 / 7.f, 20 / 7.f, 11},
                                          Move{50 / 7.f, 20 / 7.f, 0}));
}

TEST_F(PenPathTest, ThickTextStrokesAreDrawnAgainWithSideCopies) {
  PenThickness[11] = 1;
  TextPen = 11;
  PenStroke(0, 0, 0, 1);
  PenStroke(10, 0, 0, 0);
  EXPECT_THAT(Moves, testing::ElementsAre(Move{0, 0, 11}, Move{10, 0, 0},  // the stroke
                                          Move{0, 0, 11}, Move{10, 0, 0},  // again
                                          Move{0, 0.25f, 11}, Move{10, 0.25f, 0},
                                          Move{0, -0.25f, 11}, Move{10, -0.25f, 0}));
}

// Parallel copies of polylines.
struct OffsetCase {
  const char* name;
  std::vector<float> x, y;  // from slot 1
  float d;
  std::vector<float> qx, qy;
};

class OffsetPolylineTest : public testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetPolylineTest, GivesTheExpectedCopy) {
  const OffsetCase& c = GetParam();
  std::vector<float> px{0}, py{0}, qx, qy;
  px.insert(px.end(), c.x.begin(), c.x.end());
  py.insert(py.end(), c.y.begin(), c.y.end());
  int m = -1;
  OffsetPolyline(int(c.x.size()), px.data(), py.data(), c.d, m, qx, qy);
  ASSERT_EQ(m, int(c.qx.size()));
  for (int i = 1; i <= m; ++i) {
    EXPECT_NEAR(qx[size_t(i)], c.qx[size_t(i - 1)], 1e-4) << "point " << i;
    EXPECT_NEAR(qy[size_t(i)], c.qy[size_t(i - 1)], 1e-4) << "point " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffsetPolylineTest,
    testing::Values(
        // Anticlockwise square: left of travel is inside.
        OffsetCase{"ClosedSquareInside", {0, 10, 10, 0, 0}, {0, 0, 10, 10, 0}, 1,
                   {1, 9, 9, 1, 1}, {1, 1, 9, 9, 1}},
        // The same square clockwise: left is outside; the last point equals the first.
        OffsetCase{"ClosedSquareOutside", {0, 0, 10, 10, 0}, {0, 10, 10, 0, 0}, 1,
                   {-1, -1, 11, 11, -1}, {-1, 11, 11, -1, -1}},
        // Open corner: ends shifted along their own normals, the corner mitred.
        OffsetCase{"OpenCorner", {0, 10, 10}, {0, 0, 10}, -1, {0, 11, 11}, {-1, -1, 10}},
        // Straight run through a middle point: parallel segments keep the normal.
        OffsetCase{"Collinear", {0, 5, 10}, {0, 0, 0}, 2, {0, 5, 10}, {2, 2, 2}},
        // A repeated point carries no direction and is left out.
        OffsetCase{"RepeatedEndPoint", {0, 10, 10}, {0, 0, 0}, 1, {0, 10}, {1, 1}},
        // A closed piece whose points all coincide has no copy.
        OffsetCase{"AllPointsCoincide", {3, 3, 3}, {4, 4, 4}, 1, {}, {}}),
    [](const testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });
}  // namespace
