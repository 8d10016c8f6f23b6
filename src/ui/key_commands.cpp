// The hot-key table, and the key commands table with its do-nothing defaults.
#include "ui/key_commands.h"

#include <iterator>

#include "platform/keys.h"

namespace {
using C = ViewCommand;
constexpr bool Menu = true, Loop = true, NotMenu = false, NotLoop = false;
}  // namespace

// Letters come in both cases and as the code page 866 Cyrillic letter on the same key.
const HotKey HotKeys[] = {
    {KeyCtrlB, C::MaximiseAll, Menu, Loop},
    {KeyCtrlD, C::DeleteLast, Menu, Loop},
    {KeyCtrlE, C::ScreenPlane, NotMenu, Loop},  // in a menu Ctrl-E clicks the key panel
    {KeyTab, C::NextWindow, Menu, Loop},
    {KeyCtrlK, C::NextTextLanguage, Menu, Loop},
    {KeyCtrlN, C::Overlays, Menu, Loop},
    {KeyCtrlQ, C::ToggleFilled, Menu, Loop},
    {KeyCtrlR, C::RedrawAll, Menu, Loop},
    {KeyCtrlV, C::StoreView, Menu, Loop},
    {KeyCtrlZ, C::CtrlZ, Menu, NotLoop},
    // The cursor loop turns the cursor with these four.
    {',', C::ArrowsRotate15, Menu, NotLoop},
    {'<', C::ArrowsRotate5, Menu, NotLoop},
    {'.', C::ArrowsPan4, Menu, NotLoop},
    {'>', C::ArrowsPan8, Menu, NotLoop},
    {'!', C::OneWindow, Menu, Loop},
    {'@', C::TwoWindows, Menu, Loop},
    {'$', C::FourWindows, Menu, Loop},
    {';', C::NextColourScheme, Menu, NotLoop},
    {'/', C::NoSidePanel, Menu, Loop},
    {'%', C::NoSidePanel, Menu, Loop},
    {'B', C::Maximise, Menu, Loop},
    {'b', C::Maximise, Menu, Loop},
    {KeyCyrillicI, C::Maximise, Menu, Loop},
    {KeyCyrillicSmallI, C::Maximise, Menu, Loop},
    {'R', C::Redraw, Menu, Loop},
    {'r', C::Redraw, Menu, Loop},
    {KeyCyrillicKa, C::Redraw, Menu, Loop},
    {KeyCyrillicSmallKa, C::Redraw, Menu, Loop},
    {'V', C::RecallView, Menu, Loop},
    {'v', C::RecallView, Menu, Loop},
    {KeyCyrillicEm, C::RecallView, Menu, Loop},
    {KeyCyrillicSmallEm, C::RecallView, Menu, Loop},
    {'Z', C::Zoom, Menu, Loop},
    {'z', C::Zoom, Menu, Loop},
    {KeyCyrillicYa, C::Zoom, Menu, Loop},
    {KeyCyrillicSmallYa, C::Zoom, Menu, Loop},
    {'E', C::ScreenPlane, Menu, NotLoop},
    {'e', C::ScreenPlane, Menu, NotLoop},
    {KeyCyrillicU, C::ScreenPlane, Menu, NotLoop},
    {KeyCyrillicSmallU, C::ScreenPlane, Menu, NotLoop},
    {'G', C::Depth, Menu, NotLoop},
    {'g', C::Depth, Menu, NotLoop},
    {KeyCyrillicPe, C::Depth, Menu, NotLoop},
    {KeyCyrillicSmallPe, C::Depth, Menu, NotLoop},
    // The menu takes these too, so that they are not read as answers; they have no command.
    {'"', C::None, Menu, NotLoop},
    {KeyCyrillicBe, C::None, Menu, NotLoop},  // the Cyrillic letters on ',', '.' and ';'
    {KeyCyrillicSmallBe, C::None, Menu, NotLoop},
    {KeyCyrillicYu, C::None, Menu, NotLoop},
    {KeyCyrillicSmallYu, C::None, Menu, NotLoop},
    {KeyCyrillicSmallZhe, C::None, Menu, NotLoop},
};
const size_t HotKeyCount = std::size(HotKeys);

const HotKey* FindHotKey(uint8_t key) {
  for (const HotKey& h : HotKeys)
    if (h.key == key) return &h;
  return nullptr;
}

bool IsMenuHotKey(uint8_t key) {
  const HotKey* h = FindHotKey(key);
  return h && h->inMenu;
}

bool IsCursorLoopHotKey(uint8_t key) {
  const HotKey* h = FindHotKey(key);
  return h && h->inCursorLoop;
}

bool IsStepKey(uint8_t key) {
  return key == 'X' || key == 'x' || key == KeyCyrillicChe || key == KeyCyrillicSmallChe;
}

KeyCommandTable KeyCommands;

void NoKeyCommand(unsigned char) {}
void NoCommand() {}

void InitKeyCommands() {
  KeyCommands = KeyCommandTable{
      .ViewKey = NoKeyCommand,
      .ViewExtendedKey = NoKeyCommand,
      .ZoomPanKey = NoKeyCommand,
      .GridStep = NoCommand,
  };
}
