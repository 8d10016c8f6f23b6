// The splash screen: the system's name in block letters, the fixed lines, title, version, year.
#pragma once

#include <string>

// Shows the splash over the whole graphics area, then waits up to about 90 ms (less when a
// key is waiting; the key stays for the next reader). Title in code page 866.
void Splash(const std::string& title, float version, int year);

// One text line of the splash at the next row (Splash sets the cell metrics and row counter).
void SplashLine(const std::string& text);
// One row of the block-letter banner: every non-space character fills one cell.
void SplashBlockLine(const std::string& pattern);

// The title, version and year lines as Splash writes them.
std::string SplashTitleLine(const std::string& title);
std::string SplashVersionLine(float version);
std::string SplashYearLine(int year);

// The nine banner rows ('O' marks a filled cell); exposed for tests.
extern const char* const SplashBanner[9];

void InitSplash();  // cell metrics and row counter to zero
