// Start-up sequence, main loop and shutdown.
#include "app/startup.h"

#include <algorithm>

#include "layout/layout.h"
#include "app/menus.h"
#include "app/scheme.h"
#include "app/sheet_menu.h"
#include "base/bilingual.h"
#include "draw/console_text.h"
#include "ui/edit.h"
#include "base/encoding.h"
#include "ui/listing.h"
#include "ui/key_commands.h"
#include "ui/menu.h"
#include "model/named_hooks.h"
#include "ui/splash.h"
#include "formats/file_menu.h"
#include "formats/dxf.h"
#include "formats/geo_tre.h"
#include "formats/hpgl.h"
#include "formats/production.h"
#include "formats/ugf.h"
#include "ui/help.h"
#include "model/pen_path.h"
#include "model/store.h"
#include "model/table_lines.h"
#include "model/traversal.h"
#include "platform/cleanup.h"
#include "platform/driver.h"
#include "platform/framebuffer.h"
#include "platform/window.h"
#include "platform/window_menu.h"
#include "print/print.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "ui/redraw.h"
#include "draw/stroke_font.h"
#include "ui/view_control.h"

// The layers' inits from the bottom up: each module writes its own values and the defaults of
// its hooks, then the modules above install theirs over them.
void InitFramework() {
  InitBilingual();                                                               // base
  InitLayout();                                                                  // layout
  InitWindowLayer(), InitWindowMenu(), InitFramebuffer(), InitGraphicsDriver();  // platform
  IgnoreFileSizeSignal();  // a write beyond the file-size limit fails instead of ending the run
  InitTextMetrics(), InitConsoleText(), InitProjection(), InitRaster(), InitStrokeFont();  // draw
  InitNamedHooks(), InitDrawingModel(), InitPenPath();                           // model
  InitSplash(), InitRedraw(), InitListing(), InitEdit(), InitKeyCommands(), InitMenu(),
      InitViewControl(), InitHelp();                                             // ui
  InitPrint();                                                                   // print
  InitFileMenu(), InitUgf(), InitGeoTre(), InitDxf(), InitHpgl(), InitProduction();  // formats
  InitSheetMenu();                                                               // app
}

namespace {
// The window title keeps its first five characters ("САПР ").
void CutWindowTitle() {
  std::string cut;
  size_t i = 0;
  for (int n = 0; n < 5 && i < WindowTitle.size(); ++n) AppendUtf8(cut, NextUtf8(WindowTitle, i));
  WindowTitle = cut;
}

void OpenManualHook() { OpenManual(ManualFileName); }

// New (and Open, before it reads): every input to its default, the results to match.
void ResetInputsHook() {
  ResetInputData();
  Recalculate();
}

// A loaded file changes the inputs: the results follow before the picture is redrawn.
void RecalculateAfterLoad(const std::string&) { Recalculate(); }

// The window's "Печать…" runs the file menu's print entry inside the key wait of whatever
// menu is open; that menu gets its items back for the repaint and its next key.
void PrintFromWindow() {
  MenuItem items[MenuItemSlots];
  std::copy(MenuItems, MenuItems + MenuItemSlots, items);
  const int count = MenuItemCount;
  MenuKey key = KeyComplete;
  PrintHook(key);
  std::copy(items, items + MenuItemSlots, MenuItems);
  MenuItemCount = count;
}

void RegisterApplicationHooks() {
  WID_RIS = DrawLayoutScheme;
  PictureObjectCount = SchemeObjectCount;
  InputListingHook = ListInputData;
  AboutProgramHook = ShowAboutProgram;
  AboutSystemHook = ShowAboutSystem;
  WorkingWithProgramHook = ShowInterfaceGuide;
  QuickGuideHook = ShowQuickGuide;
  UserManualHook = OpenManualHook;
  NewDrawingHook = ResetInputsHook;
  OpenDrawingHook = OpenDrawingFromWindow;
  SaveDrawingHook = SaveDrawingFromWindow;
  PrintDrawingHook = PrintFromWindow;
  AfterLoadHook = RecalculateAfterLoad;
  UnsavedChangesHook = InputsUnsaved;
}

void Shutdown() {
  ReleaseStrokeFont();
  ShutdownStore();
  GraphicsDriver.CloseGraphics();
}
}  // namespace

void FrameworkStart() {
  FillGraphicsDriver();
  ShadeBase = 26, ShadeLevels = 50, BandSize = 64;
  CutWindowTitle();
  CreateConsoleWindow();
  DepthEnabled = 1;
  InitView();
  RepaintHook();
  RepaintHook = RepaintAll;
}

void SetProgramNames() {
  ManualFileName = "TT.HTM";
  DialogExtension = "SRZ";
  TableTextHeight = 4.0f;
  ArrowsRotate = 0;
}

void StartProgram() {
  RepaintHook = ShowSplash;
  FrameworkStart();
  FitView(-10, -10, 430, 310);
  RegisterApplicationHooks();
  SetProgramNames();
  NativeExtension = ("." + DialogExtension).substr(0, 4);
  ResetInputData();
  Redraw();
}

void RunMainMenu() {
  MenuKey key;
  do {
    key = KeyComplete;
    MainMenu(key);
  } while (key != KeyEsc && key != KeyLeave);
}

void StopProgram() { Shutdown(); }

void RunProgram() {
  StartProgram();
  RunMainMenu();
  StopProgram();
}
