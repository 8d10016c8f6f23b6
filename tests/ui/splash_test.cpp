// The splash screen: its text lines, the banner cells and the short wait that leaves a key.
#include "ui/splash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "draw/console_text.h"
#include "base/encoding.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "platform/window.h"
#include "support/test_support.h"
#include "draw/projection.h"

namespace {

std::vector<int> Delays;
void RecordDelay(int ms) { Delays.push_back(ms); }

class SplashTest : public ::testing::Test {
 protected:
  void Start(const std::string& script, int w = 1024, int h = 768) {
    StartHeadlessFramework(w, h, script);
    InitGraphicsArea();
    Delays.clear();
    GraphicsDriver.Delay = RecordDelay;
  }
};

TEST_F(SplashTest, TitleVersionAndYearLines) {
  const std::string title = Cp866(" Объекты ");
  EXPECT_EQ(SplashTitleLine(title), std::string(13 + 23, ' ') + title);
  const std::string longTitle(60, 'T');
  EXPECT_EQ(SplashTitleLine(longTitle), std::string(13, ' ') + longTitle);
  EXPECT_EQ(SplashTitleLine(std::string(54, 'T')), std::string(13, ' ') + std::string(54, 'T'));
  EXPECT_EQ(SplashVersionLine(2.1f),
            std::string(34, ' ') + Cp866("Версия 2.1") + std::string(33, ' '));
  const std::string year = SplashYearLine(2004);
  EXPECT_EQ(year.substr(0, 33), std::string(33, ' '));
  EXPECT_NE(year.find(Cp866(" 2004г.") + std::string(31, ' ')), std::string::npos);
  EXPECT_EQ(year.size(), year.find(Cp866("г.")) + 2 + 31);
}

TEST_F(SplashTest, BannerRowsAreBlockLettersOfAbout80Columns) {
  for (int r = 0; r < 9; ++r) {
    const std::string row = SplashBanner[r];
    EXPECT_LE(row.size(), 80u) << r;
    EXPECT_EQ(row.find_first_not_of(" O"), std::string::npos) << r;
    EXPECT_NE(row.find('O'), std::string::npos) << r;
  }
  // The last two rows hold only descenders: far fewer cells than the letters.
  EXPECT_LT(std::count(SplashBanner[7], SplashBanner[7] + std::strlen(SplashBanner[7]), 'O'), 5);
}

// Every 'O' of the banner is a filled cell w wide and 2h high below its row's baseline;
// every blank stays empty. At 1024 x 768 the cells are 13 x 13 pixels.
TEST_F(SplashTest, BannerCellsAreFilled) {
  const struct {
    int width, height;
  } sizes[] = {{1024, 768}, {1920, 1080}, {640, 480}};
  const std::string dir = TestOutputDir();
  for (const auto& size : sizes) {
    Start("", size.width, size.height);
    Splash(Cp866(" Объекты "), 2.1f, 2004);
    SaveScreenshot(dir + "/splash" + std::to_string(size.width) + ".png", size.width,
                   size.height);
    const int w = int(std::nearbyint((DrawWindow.Width - 20) / 80.0));
    const int h = int(std::nearbyint(GraphicsArea.AreaHeight / 50.0));
    if (size.width == 1024) {
      EXPECT_EQ(w, 13);
      EXPECT_EQ(h, 13);
    }
    const int ox = Border, oy = Border;  // the drawing window's viewport inside its border
    for (int r = 0; r < 9; ++r) {
      const int baseline = 2 * h * (6 + r);
      for (int c = 0; SplashBanner[r][c]; ++c) {
        const int x = ox + c * w + w / 2, y = oy + baseline + h;
        const bool filled = SplashBanner[r][c] == 'O';
        ASSERT_EQ(ShadowAt(x, y) == Palette[15], filled)
            << size.width << ": row " << r << " column " << c;
      }
    }
  }
}

TEST_F(SplashTest, WaitsAtMostNineTimesTenMilliseconds) {
  Start("");
  Splash(" T ", 1.0f, 2020);
  EXPECT_EQ(Delays, std::vector<int>(9, 10));
}

// A repaint while the splash waits (the window was resized) draws the splash again inside
// the wait, which stays one wait of at most 90 ms.
TEST_F(SplashTest, ARepaintDuringTheWaitDrawsItAgainWithoutASecondWait) {
  Start("");
  static int repaints;
  repaints = 0;
  RepaintHook = [] {
    ++repaints;
    Splash(" T ", 1.0f, 2020);
  };
  RequestRepaint();
  Splash(" T ", 1.0f, 2020);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(Delays, std::vector<int>(9, 10));
}

TEST_F(SplashTest, AKeyAlreadyWaitingEndsTheWaitAndStays) {
  Start("");
  PushKeyByte('k');
  Splash(" T ", 1.0f, 2020);
  EXPECT_TRUE(Delays.empty());
  EXPECT_EQ(GraphicsDriver.ReadKeyByte(), 'k');
}

}  // namespace
