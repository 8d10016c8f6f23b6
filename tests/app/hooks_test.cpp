// After the framework's start-up every hook and every entry of the function tables has a
// value: a module that forgets to install its default shows here, not as a crash in a run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "draw/projection.h"
#include "draw/raster.h"
#include "draw/stroke_font.h"
#include "formats/file_menu.h"
#include "model/named_hooks.h"
#include "model/pen_path.h"
#include "model/traversal.h"
#include "platform/driver.h"
#include "platform/window.h"
#include "platform/window_menu.h"
#include "print/printer.h"
#include "support/test_support.h"
#include "ui/cursor.h"
#include "ui/key_commands.h"
#include "ui/listing.h"
#include "ui/redraw.h"

namespace {
// Runs the start-up and looks at the hooks and function tables it leaves behind. Single hooks go
// through a hand-kept list that pairs a name with a null check, while tables are scanned as raw
// pointer arrays, and both results meet in one helper that reports them with the stage reached.
// The second test goes further and requires that certain hooks no longer hold their do-nothing
// defaults. The hooks are globals, so each test calls InitFramework before it looks at them.
struct NamedHook {
  const char* name;
  // Taken when the list is built, so a hook assigned later does not change it.
  bool set;
};

// The # operator turns the argument into its own spelling, so a failure names the hook exactly as
// written in the list.
#define HOOK(h) NamedHook{#h, (h) != nullptr}

// Nothing registers a hook here by itself: a new one is checked only once it is added to this
// list.
std::vector<NamedHook> GlobalHooks() {
  return {HOOK(AboutProgramHook),  HOOK(AboutSystemHook),   HOOK(AfterLoadHook),
          HOOK(AfterSaveHook),     HOOK(BmpInputHook),      HOOK(CtrlZHook),
          HOOK(CursorShape),       HOOK(DepthSizeHook),     HOOK(DxfOutput),
          HOOK(FillDrawingEntries), HOOK(GeoOutput),        HOOK(GridHook),
          HOOK(HpglOutput),        HOOK(InitViewHook),      HOOK(InputListingHook),
          HOOK(Line3),             HOOK(ManualMissingHook), HOOK(ManualElsewhereHook),
          HOOK(MenuRedisplayHook),
          HOOK(Move3),             HOOK(NativeReadHook),    HOOK(NativeWriteHook),
          HOOK(NewDrawingHook),    HOOK(OpenDrawingHook),   HOOK(OutputObject),
          HOOK(OverlayHook),       HOOK(PenPathOutput),     HOOK(PenPoint),
          HOOK(PrintHook),         HOOK(QuickGuideHook),    HOOK(RepaintHook),
          HOOK(RestoreClipHook),   HOOK(SaveDrawingHook),   HOOK(ShownCursorHook),
          HOOK(SidePanelHook),     HOOK(StrokeTo),          HOOK(TreOutput),
          HOOK(UnsavedChangesHook),
          HOOK(UserManualHook),    HOOK(WID_DELLAST),       HOOK(WID_GRAN),
          HOOK(WID_RIS),           HOOK(WorkingWithProgramHook),
          HOOK(ExportUgf),         HOOK(ExportGeo),         HOOK(ExportTre),
          HOOK(ExportPlt),         HOOK(ExportSga),         HOOK(ImportSgb),
          HOOK(ImportUgf),         HOOK(ImportGeo),         HOOK(ImportDxf),
          HOOK(ImportSga)};
}
#undef HOOK

// The indices of the null entries of a table made only of pointers.
template <class Table>
std::vector<size_t> NullEntries(const Table& table) {
  // Only the total size is checked; a pointer-sized member that is not a pointer would pass and be
  // read as an entry.
  static_assert(sizeof(Table) % sizeof(void*) == 0);
  std::uintptr_t entries[sizeof(Table) / sizeof(void*)];
  // Copying the bytes avoids reading the table through an unrelated type, which the aliasing rules
  // forbid.
  std::memcpy(entries, &table, sizeof table);
  std::vector<size_t> nulls;
  // With 8-byte pointers a 24-byte table has three entries, and a null second one yields {1}, its
  // position in declaration order.
  for (size_t i = 0; i < std::size(entries); ++i)
    if (entries[i] == 0) nulls.push_back(i);
  return nulls;
}

void ExpectEveryHookSet(const std::string& when) {
  // EXPECT rather than ASSERT lets one run list all the null hooks.
  for (const NamedHook& h : GlobalHooks()) EXPECT_TRUE(h.set) << h.name << " is null " << when;
  // Comparing with an empty vector makes a failure print the null indices.
  EXPECT_EQ(NullEntries(GraphicsDriver), std::vector<size_t>{}) << "GraphicsDriver " << when;
  EXPECT_EQ(NullEntries(WindowBackend), std::vector<size_t>{}) << "WindowBackend " << when;
  EXPECT_EQ(NullEntries(PrinterBackend), std::vector<size_t>{}) << "PrinterBackend " << when;
  EXPECT_EQ(NullEntries(KeyCommands), std::vector<size_t>{}) << "KeyCommands " << when;
}
}  // namespace

TEST(Hooks, NoneIsNullAfterTheStartUpNorAfterTheDriverIsFilled) {
  InitFramework();
  // Checked before the headless start, which could otherwise hide an entry InitFramework left
  // null.
  ExpectEveryHookSet("after InitFramework");
  StartHeadlessFramework(640, 480, "");  // InitFramework again, the headless backend, the fill
  ExpectEveryHookSet("after the headless start");
}

TEST(Hooks, TheHigherLayersInstallTheirOwn) {
  InitFramework();
  // Each of these has a do-nothing default in its own module, replaced by the module above.
  EXPECT_NE(FillDrawingEntries, NoDrawingEntries);
  // A null check cannot see a missing installation here, because the default is itself a valid
  // function.
  EXPECT_NE(DepthSizeHook, NoDepthSize);
  EXPECT_NE(RestoreClipHook, NoClipRestore);
  EXPECT_NE(ManualMissingHook, NoManualPage);
  EXPECT_NE(ManualElsewhereHook, NoManualMessage);
  EXPECT_NE(PenPoint, NoPenPoint);
  EXPECT_NE(KeyCommands.ViewKey, NoKeyCommand);
  EXPECT_NE(KeyCommands.ViewExtendedKey, NoKeyCommand);
  EXPECT_NE(KeyCommands.ZoomPanKey, NoKeyCommand);
  EXPECT_NE(KeyCommands.GridStep, NoCommand);
  // The list copies the pointers as they stand after InitFramework; the five writers share one
  // default.
  for (void (*writer)() : {PenPathOutput, GeoOutput, DxfOutput, TreOutput, HpglOutput})
    EXPECT_NE(writer, NoObjectWriter);
}
