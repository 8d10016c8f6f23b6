// The GTK 3 window: a menu bar over a drawing area that shows the framework's framebuffer,
// with keys, mouse, the close question, message boxes, file dialogs and the manual's launch.
#include "backends/gtk/gtk_backend.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <bit>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/files.h"
#include "platform/framebuffer.h"
#include "platform/keymap.h"
#include "platform/window.h"
#include "platform/window_menu.h"

namespace {
GtkWidget* MainWindow = nullptr;
GtkWidget* Area = nullptr;  // the client area: the framebuffer's pixels

// The picture shown by the draw handler: the client part of the framebuffer as a cairo
// surface. Only the framebuffer's damaged tiles are converted again, and only the parts where
// the picture changed are drawn on the screen.
cairo_surface_t* Picture = nullptr;
uint64_t QueuedVersion = 0;
std::vector<uint64_t> Damage;

int ClientW = 1, ClientH = 1;  // in device pixels
bool Settled = false;          // the window is shown; later size changes repaint
double ScrollDelta = 0;        // smooth scrolling, in notches
// RASKROY_WINDOW_TRACE names a file that receives every key byte the window pushes ("key e0 T",
// T in milliseconds), the client area's place in the window at every size change ("client W H
// X Y") and the times of finished and shown pictures: how a test driving the window from
// outside finds the client area, sees the keys arrive and times the answers.
FILE* WindowTrace = nullptr;
GdkCursor* BlankCursor = nullptr;

int Scale() { return Area ? gtk_widget_get_scale_factor(Area) : 1; }

// Milliseconds of the system's monotonic clock, for the times in the trace.
double TraceTime() { return double(g_get_monotonic_time()) / 1000.0; }

void Trace(const std::string& bytes) {
  if (WindowTrace == nullptr || bytes.empty()) return;
  for (char c : bytes)
    std::fprintf(WindowTrace, "key %02x %.3f\n", static_cast<unsigned char>(c), TraceTime());
  std::fflush(WindowTrace);
}

// "wait T" when the framework starts waiting for a key (its picture finished), "frame T" when
// a picture reaches the screen: how a script measures the window's speed.
void TraceEvent(const char* what) {
  if (WindowTrace == nullptr) return;
  std::fprintf(WindowTrace, "%s %.3f\n", what, TraceTime());
  std::fflush(WindowTrace);
}

void Push(const std::string& bytes) {
  for (char c : bytes) PushKeyByte(static_cast<uint8_t>(c));
  Trace(bytes);
}

// --- showing the framebuffer ---------------------------------------------------------------

bool PictureFitsClient() {
  return Picture && cairo_image_surface_get_width(Picture) == ClientW &&
         cairo_image_surface_get_height(Picture) == ClientH;
}

// Converts n framebuffer pixels to the picture's; true when any of them differed.
bool ConvertPixels(const uint32_t* in, uint32_t* out, int n) {
  int x = 0;
  uint32_t differ = 0;
#ifdef __SSE2__
  // Four pixels at a time: red moves from the low byte to the third, blue the other way.
  const __m128i green = _mm_set1_epi32(0xFF00), low = _mm_set1_epi32(0xFF);
  __m128i differs = _mm_setzero_si128();
  for (; x + 4 <= n; x += 4) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i v = _mm_or_si128(
        _mm_or_si128(_mm_slli_epi32(_mm_and_si128(c, low), 16), _mm_and_si128(c, green)),
        _mm_and_si128(_mm_srli_epi32(c, 16), low));
    __m128i* o = reinterpret_cast<__m128i*>(out + x);
    differs = _mm_or_si128(differs, _mm_xor_si128(_mm_loadu_si128(o), v));
    _mm_storeu_si128(o, v);
  }
  differ = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi32(differs, _mm_setzero_si128())) != 0xFFFF);
#endif
  for (; x < n; ++x) {
    const uint32_t c = in[x];  // red in the low byte; cairo wants it high
    const uint32_t v = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    differ |= out[x] ^ v;
    out[x] = v;
  }
  return differ != 0;
}

// Adds the tiles of `columns` in rows y1..y2 - 1 to the region, in widget coordinates.
void AddTiles(cairo_region_t* region, uint64_t columns, int y1, int y2) {
  const int scale = Scale();
  for (uint64_t m = columns; m != 0;) {
    const int c = std::countr_zero(m), e = c + std::countr_one(m >> c);
    const int x1 = c * TileWidth, x2 = std::min(TileEnd(e - 1) + 1, ClientW);
    const cairo_rectangle_int_t r = {x1 / scale, y1 / scale, (x2 + scale - 1) / scale - x1 / scale,
                                     (y2 + scale - 1) / scale - y1 / scale};
    cairo_region_union_rectangle(region, &r);
    m &= ~TileSpan(c, e - 1);
  }
}

// Brings the picture up to date with the framebuffer: the damaged tiles are converted, and the
// parts of the client area whose pixels changed are queued to be drawn (all of it, queue
// permitting, for a new picture). False when no pixel of the picture changed.
bool UpdatePicture(bool queue) {
  const bool whole = !PictureFitsClient();
  if (whole) {
    if (Picture) cairo_surface_destroy(Picture);
    Picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, ClientW, ClientH);
  }
  TakeFramebufferDamage(Damage);
  cairo_surface_flush(Picture);
  unsigned char* data = cairo_image_surface_get_data(Picture);
  const int stride = cairo_image_surface_get_stride(Picture);
  const int rows = std::min(ClientH, ShadowHeight), cols = std::min(ClientW, ShadowWidth);
  const uint64_t inClient = TileSpan(0, TileOf(cols - 1));
  cairo_region_t* changed = cairo_region_create();
  // Rows whose changed tiles are the same are queued together.
  uint64_t runColumns = 0;
  int runStart = 0;
  for (int y = 0; y < rows; ++y) {
    const uint64_t damaged = (whole ? ~uint64_t(0) : Damage[size_t(y)]) & inClient;
    uint32_t* out = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    const uint32_t* in = &ShadowMap[size_t(y) * ShadowWidth];
    uint64_t rowChanged = 0;
    for (uint64_t m = damaged; m != 0; m &= m - 1) {
      const int c = std::countr_zero(m), x = c * TileWidth;
      if (ConvertPixels(in + x, out + x, std::min(TileEnd(c) + 1, cols) - x)) rowChanged |= uint64_t(1) << c;
    }
    if (rowChanged != runColumns) {
      AddTiles(changed, runColumns, runStart, y);
      runColumns = rowChanged, runStart = y;
    }
  }
  AddTiles(changed, runColumns, runStart, rows);
  cairo_surface_mark_dirty(Picture);
  cairo_surface_set_device_scale(Picture, Scale(), Scale());
  const bool any = whole || !cairo_region_is_empty(changed);
  if (queue && whole)
    gtk_widget_queue_draw(Area);
  else if (queue && any)
    gtk_widget_queue_draw_region(Area, changed);
  cairo_region_destroy(changed);
  return any;
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer) {
  if (!PictureFitsClient()) UpdatePicture(false);  // a new size: the draw covers the area
  cairo_set_source_surface(cr, Picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  TraceEvent("frame");
  return TRUE;
}

using Clock = std::chrono::steady_clock;

// The framebuffer changed since it was last shown: show what changed at the next frame. False
// when the screen shows the framebuffer already.
bool ShowChanges() {
  if (!Area || QueuedVersion == FramebufferVersion) return false;
  QueuedVersion = FramebufferVersion;
  return UpdatePicture(true);
}

// While the framework works between two key waits, its polls take the window's events at
// most every PumpInterval, and the picture being drawn is shown only once drawing has taken
// PartialFrameDelay and then at most that often: a quick redraw shows only its finished
// picture, never the cleared window it starts with.
constexpr auto PumpInterval = std::chrono::milliseconds(2);
constexpr auto PartialFrameDelay = std::chrono::milliseconds(100);
Clock::time_point WorkStarted, LastPump, LastPartialFrame;

void OnSizeAllocate(GtkWidget*, GdkRectangle* rect, gpointer) {
  const int w = std::max(1, rect->width * Scale()), h = std::max(1, rect->height * Scale());
  if (w == ClientW && h == ClientH) return;
  ClientW = w;
  ClientH = h;
  EnsureFramebufferSize(w, h);
  if (WindowTrace) {  // the box above the area has no window: rect is in the toplevel's
    std::fprintf(WindowTrace, "client %d %d %d %d\n", w, h, rect->x * Scale(), rect->y * Scale());
    std::fflush(WindowTrace);
  }
  if (Settled) RequestRepaint();  // the picture is laid out for the client size
}

// --- keyboard and mouse --------------------------------------------------------------------

// A Latin letter that the same physical key types in another layout group, 0 for none: what
// Ctrl with a letter means on a Russian layout that has a Latin group beside it.
unsigned LatinKeysym(GdkEventKey* event) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  GdkKeymapKey* keys = nullptr;
  guint* keyvals = nullptr;
  gint n = 0;
  unsigned latin = 0;
  if (gdk_keymap_get_entries_for_keycode(keymap, event->hardware_keycode, &keys, &keyvals, &n))
    for (gint i = 0; i < n && latin == 0; ++i)
      if (keys[i].level == 0 && keyvals[i] >= 'a' && keyvals[i] <= 'z') latin = keyvals[i];
  g_free(keys);
  g_free(keyvals);
  return latin;
}

// Whether the layout group of a key press types Cyrillic letters on some key: then its
// characters, punctuation included, are the layout's own (the key of '/' types '.' on the
// Russian layout), and the text editor's Russian layout must not map them again.
bool CyrillicGroup(GdkEventKey* event) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  bool cyrillic = false;
  for (guint code = 8; code < 256 && !cyrillic; ++code) {
    GdkKeymapKey* keys = nullptr;
    guint* keyvals = nullptr;
    gint n = 0;
    if (!gdk_keymap_get_entries_for_keycode(keymap, code, &keys, &keyvals, &n)) continue;
    for (gint i = 0; i < n && !cyrillic; ++i) {
      const gunichar u = gdk_keyval_to_unicode(keyvals[i]);
      cyrillic = keys[i].group == event->group && u >= 0x400 && u <= 0x4FF;
    }
    g_free(keys);
    g_free(keyvals);
  }
  return cyrillic;
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
  // Alt combinations and F10 belong to the menu bar, as on any window.
  if ((event->state & GDK_MOD1_MASK) || event->keyval == Keysym::F10) return FALSE;
  KeyStroke key;
  key.keysym = event->keyval;
  key.unicode = gdk_keyval_to_unicode(event->keyval);
  key.ctrl = (event->state & GDK_CONTROL_MASK) != 0;
  key.shift = (event->state & GDK_SHIFT_MASK) != 0;
  if (key.ctrl) key.latinKeysym = LatinKeysym(event);
  const std::string bytes = KeyBytes(key);
  // A Latin character (a digit or punctuation) typed in a Cyrillic group.
  const bool latinCharacter = !key.ctrl && key.unicode >= 32 && key.unicode < 127;
  if (latinCharacter && !bytes.empty() && CyrillicGroup(event)) {
    PushLayoutText(bytes);
    Trace(bytes);
  } else {
    Push(bytes);
  }
  return TRUE;
}

int Device(double v) { return int(v * Scale()); }

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer) {
  MouseMoved(Device(event->x), Device(event->y));
  return TRUE;
}

gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer) {
  if (event->type != GDK_BUTTON_PRESS) return TRUE;  // the double-click extra event
  const int x = Device(event->x), y = Device(event->y);
  if (event->button == 1) {
    MouseLeftDown(x, y);
    Trace(" ");
  } else if (event->button == 3) {
    MouseRightDown(x, y);
    Trace("\r");
  } else if (event->button == 2) {
    // Only a middle button pressed alone is the letter B.
    const unsigned others = GDK_BUTTON1_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK |
                            GDK_BUTTON5_MASK | GDK_SHIFT_MASK | GDK_CONTROL_MASK;
    const bool alone = (event->state & others) == 0;
    MouseMiddleDown(alone);
    if (alone) Trace("B");
  }
  return TRUE;
}

void Wheel(bool forward) {
  MouseWheel(forward);
  Trace(std::string(1, '\0') + char(forward ? 73 : 81));
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer) {
  if (event->direction == GDK_SCROLL_UP) Wheel(true);
  if (event->direction == GDK_SCROLL_DOWN) Wheel(false);
  if (event->direction == GDK_SCROLL_SMOOTH) {
    ScrollDelta += event->delta_y;
    for (; ScrollDelta <= -1; ScrollDelta += 1) Wheel(true);
    for (; ScrollDelta >= 1; ScrollDelta -= 1) Wheel(false);
  }
  return TRUE;
}

// --- close question and menu commands: posted, run by the next key wait -------------------

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
  PostCloseRequest();
  return TRUE;  // the close question decides
}

void OnMenuItem(GtkMenuItem*, gpointer command) { PostWindowCommand(GPOINTER_TO_INT(command)); }

// "&" marks the access letter; GTK marks it with "_".
std::string Mnemonic(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '&') out += '_';
    else if (*p == '_') out += "__";
    else out += *p;
  }
  return out;
}

GtkWidget* BuildWindowMenu() {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const WindowMenuPopup& popup : WindowMenuBar()) {
    GtkWidget* menu = gtk_menu_new();
    for (const WindowMenuItem& item : popup.items) {
      GtkWidget* entry;
      if (item.command == 0) {
        entry = gtk_separator_menu_item_new();
      } else {
        entry = gtk_menu_item_new_with_mnemonic(Mnemonic(item.text).c_str());
        g_signal_connect(entry, "activate", G_CALLBACK(OnMenuItem),
                         GINT_TO_POINTER(item.command));
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
    }
    GtkWidget* top = gtk_menu_item_new_with_mnemonic(Mnemonic(popup.text).c_str());
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  }
  return bar;
}

// --- the window ----------------------------------------------------------------------------

bool WindowManagerMaximises() {
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gdk_screen_get_default();
  if (GDK_IS_X11_SCREEN(screen))
    return gdk_x11_screen_supports_net_wm_hint(
        screen, gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT"));
#endif
  return true;
}

bool Maximised() {
  GdkWindow* w = gtk_widget_get_window(MainWindow);
  return w && (gdk_window_get_state(w) & GDK_WINDOW_STATE_MAXIMIZED);
}

// The display server has mapped the window: GTK's own mapped flag is set as soon as GTK asks
// for the map, before a window manager has given the window its size.
bool MappedByServer = false;
bool PaintingHeld = false;  // the window is not painted before the first picture is shown

gboolean OnMap(GtkWidget*, GdkEvent*, gpointer) {
  MappedByServer = true;
  return FALSE;
}

// The window is mapped and GTK has laid it out at the size it was mapped with (at once, not at
// its next frame).
bool OnScreenAtItsSize() {
  GdkWindow* w = gtk_widget_get_window(MainWindow);
  if (w == nullptr || !MappedByServer) return false;
  gtk_container_check_resize(GTK_CONTAINER(MainWindow));
  GtkAllocation a;
  gtk_widget_get_allocation(MainWindow, &a);
  return a.width == gdk_window_get_width(w) && a.height == gdk_window_get_height(w);
}

// Runs GTK until the window is on the screen at its final size, so that the framework lays
// out its first picture for the real client area: a window manager gives the window its size
// before it maps it.
void WaitUntilShown(bool maximise) {
  bool late = false;
  const guint timer = g_timeout_add(
      3000,
      [](gpointer late) -> gboolean {
        *static_cast<bool*>(late) = true;
        return G_SOURCE_REMOVE;
      },
      &late);
  while (!late && !(OnScreenAtItsSize() && (!maximise || Maximised())))
    gtk_main_iteration_do(TRUE);
  if (!late) g_source_remove(timer);
}

void CreateWindow() {
  MainWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(MainWindow), WindowTitle.c_str());
  gtk_window_set_default_size(GTK_WINDOW(MainWindow), 639, 479);  // its size when restored
  gtk_window_move(GTK_WINDOW(MainWindow), 0, 0);
  g_signal_connect(MainWindow, "delete-event", G_CALLBACK(OnDelete), nullptr);
  g_signal_connect(MainWindow, "map-event", G_CALLBACK(OnMap), nullptr);
  g_signal_connect(MainWindow, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(MainWindow), box);
  gtk_box_pack_start(GTK_BOX(box), BuildWindowMenu(), FALSE, FALSE, 0);
  Area = gtk_drawing_area_new();
  gtk_widget_set_hexpand(Area, TRUE);
  gtk_widget_set_vexpand(Area, TRUE);
  gtk_widget_add_events(Area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                  GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
  g_signal_connect(Area, "draw", G_CALLBACK(OnDraw), nullptr);
  g_signal_connect(Area, "size-allocate", G_CALLBACK(OnSizeAllocate), nullptr);
  g_signal_connect(Area, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);
  g_signal_connect(Area, "button-press-event", G_CALLBACK(OnButton), nullptr);
  g_signal_connect(Area, "scroll-event", G_CALLBACK(OnScroll), nullptr);
  gtk_box_pack_start(GTK_BOX(box), Area, TRUE, TRUE, 0);

  const bool maximise = WindowManagerMaximises();
  if (maximise) {
    gtk_window_maximize(GTK_WINDOW(MainWindow));
  } else {
    // No window manager to maximise it: take the monitor's work area instead.
    GdkRectangle work;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default());
    if (monitor == nullptr) monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
    if (monitor) {
      gdk_monitor_get_workarea(monitor, &work);
      gtk_window_move(GTK_WINDOW(MainWindow), work.x, work.y);
      gtk_window_set_default_size(GTK_WINDOW(MainWindow), work.width, work.height);
    }
  }
  // The window's first paint shows the framework's first picture, the splash screen, not the
  // empty framebuffer before it: painting is held until the framework first shows a picture.
  gtk_widget_realize(MainWindow);
  gdk_window_freeze_updates(gtk_widget_get_window(MainWindow));
  PaintingHeld = true;
  gtk_widget_show_all(MainWindow);
  WaitUntilShown(maximise);
  gtk_window_present(GTK_WINDOW(MainWindow));
  Settled = true;
  // The first picture's work starts now: it is shown by its pause or its key wait.
  WorkStarted = LastPartialFrame = Clock::now();
}

void Pump() {
  const Clock::time_point now = Clock::now();
  if (now - LastPump < PumpInterval) return;
  LastPump = now;
  // Events are taken only while an extended key still fits: a burst of keys waits in the
  // window system instead of pushing the oldest keys out of the queue.
  for (int i = 0; i < 1000 && KeyQueueHasRoom(2) && gtk_events_pending(); ++i)
    gtk_main_iteration_do(FALSE);
  if (now - WorkStarted >= PartialFrameDelay && now - LastPartialFrame >= PartialFrameDelay) {
    LastPartialFrame = now;
    ShowChanges();
  }
}

// The picture goes to the screen now, not at the frame clock's next tick. False when the
// screen shows the framebuffer already.
bool ShowChangesNow() {
  const bool changed = ShowChanges();
  if (GdkWindow* window = MainWindow ? gtk_widget_get_window(MainWindow) : nullptr) {
    if (std::exchange(PaintingHeld, false)) gdk_window_thaw_updates(window);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(window, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  return changed;
}

// The framework waits for a key: its picture is finished and shown at once; then the main
// loop sleeps until an event (or a timer of GTK's) wakes it.
void Idle() {
  if (QueuedVersion != FramebufferVersion) {
    TraceEvent("wait");
    if (!ShowChangesNow()) TraceEvent("frame");  // the finished picture is the one on the screen
  }
  g_main_context_iteration(nullptr, TRUE);
  WorkStarted = LastPartialFrame = LastPump = Clock::now();
}

// The framework pauses for the user to see its picture (the splash screen, a message): the
// picture is shown first, within the pause, and the work after the pause counts its time for
// partial pictures from there. Pauses that follow one another at once keep one time line: a
// pause that showing the picture made longer shortens the next ones, so that the splash's
// nine 10 ms pauses last 90 ms from its first.
Clock::time_point PauseEnd, PauseReturned;
void Pause(int ms) {
  const Clock::time_point now = Clock::now();
  const bool follows = now - PauseReturned < std::chrono::milliseconds(1);
  const Clock::time_point end =
      (follows ? PauseEnd : now) + std::chrono::microseconds(long(ms * 1000 * DelayFactor));
  PauseEnd = end;
  ShowChangesNow();
  std::this_thread::sleep_until(end);
  WorkStarted = LastPartialFrame = PauseReturned = Clock::now();
}

int Width() { return ClientW; }
int Height() { return ClientH; }

void Destroy() {
  if (MainWindow) {
    gtk_widget_destroy(MainWindow);
    MainWindow = Area = nullptr;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }
  if (WindowTrace) std::fclose(WindowTrace);
  std::exit(0);
}

GdkDevice* Pointer() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

void GetScreenMouse(int& x, int& y) {
  x = y = 0;
  if (GdkDevice* p = Pointer()) gdk_device_get_position(p, nullptr, &x, &y);
  x *= Scale();
  y *= Scale();
}

void SetScreenMouse(int x, int y) {
  if (GdkDevice* p = Pointer())
    gdk_device_warp(p, gdk_screen_get_default(), x / Scale(), y / Scale());
}

void ClientOrigin(int& ox, int& oy) {
  ox = oy = 0;
  if (Area && gtk_widget_get_window(Area)) gdk_window_get_origin(gtk_widget_get_window(Area), &ox, &oy);
  ox *= Scale();
  oy *= Scale();
}

void PointerVisible(bool visible) {
  if (!Area || !gtk_widget_get_window(Area)) return;
  if (!visible && BlankCursor == nullptr)
    BlankCursor = gdk_cursor_new_for_display(gdk_display_get_default(), GDK_BLANK_CURSOR);
  gdk_window_set_cursor(gtk_widget_get_window(Area), visible ? nullptr : BlankCursor);
}

// After a dialog the main window gets the keyboard back only when presented again.
void BackToMainWindow() {
  if (MainWindow) gtk_window_present(GTK_WINDOW(MainWindow));
}

// A modal message box over parent; its answer.
int MessageBox(GtkWindow* parent, const std::string& caption, const std::string& text,
               GtkMessageType type, GtkButtonsType buttons) {
  GtkWidget* d = gtk_message_dialog_new(
      parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type, buttons,
      "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(d), caption.c_str());
  if (buttons == GTK_BUTTONS_YES_NO)
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_YES);
  const int answer = gtk_dialog_run(GTK_DIALOG(d));
  gtk_widget_destroy(d);
  return answer;
}

bool Ask(GtkWindow* parent, const std::string& caption, const std::string& text) {
  return MessageBox(parent, caption, text, GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO) ==
         GTK_RESPONSE_YES;
}

void Tell(GtkWindow* parent, const std::string& caption, const std::string& text) {
  MessageBox(parent, caption, text, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK);
}

bool AskYesNo(const std::string& caption, const std::string& text) {
  const bool yes = Ask(MainWindow ? GTK_WINDOW(MainWindow) : nullptr, caption, text);
  BackToMainWindow();
  return yes;
}

int AskYesNoCancel(const std::string& caption, const std::string& text) {
  const int response = MessageBox(MainWindow ? GTK_WINDOW(MainWindow) : nullptr, caption, text,
                                  GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO);
  BackToMainWindow();
  if (response == GTK_RESPONSE_YES) return AnswerYes;
  if (response == GTK_RESPONSE_NO) return AnswerNo;
  return AnswerCancel;  // Esc or the box's close button
}

void SetTitle(const std::string& title) {
  if (MainWindow) gtk_window_set_title(GTK_WINDOW(MainWindow), title.c_str());
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AddFilters(GtkFileChooser* chooser, const std::string& ext) {
  if (!ext.empty()) {
    GtkFileFilter* drawings = gtk_file_filter_new();
    gtk_file_filter_set_name(drawings, DrawingFilterName(ext).c_str());
    gtk_file_filter_add_pattern(drawings, DrawingFilterPattern(ext).c_str());
    gtk_file_chooser_add_filter(chooser, drawings);
  }
  GtkFileFilter* all = gtk_file_filter_new();
  gtk_file_filter_set_name(all, AllFilesFilterName);
  gtk_file_filter_add_pattern(all, "*");
  gtk_file_chooser_add_filter(chooser, all);
}

// The chosen name checked as the platform's dialogs do: the default extension appended to a
// name without one, an existing file for Open, the question before replacing one for Save.
bool Acceptable(GtkWindow* dialog, std::string& name, const std::string& ext, bool forOpen) {
  name = DialogFileName(name, ext, forOpen);
  if (forOpen) {
    if (IsRegularFile(name)) return true;
    Tell(dialog, "Open", BaseName(name) + "\nFile not found.\nCheck the file name and try again.");
    return false;
  }
  return !IsRegularFile(name) ||
         Ask(dialog, "Confirm Save As", BaseName(name) + " already exists.\nDo you want to replace it?");
}

bool ChooseFile(std::string& path, const std::string& ext, bool forOpen) {
  GtkWidget* d = gtk_file_chooser_dialog_new(
      forOpen ? "Open" : "Save As", MainWindow ? GTK_WINDOW(MainWindow) : nullptr,
      forOpen ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
      GTK_RESPONSE_CANCEL, forOpen ? "_Open" : "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(d);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);  // asked with the extension
  gchar* cwd = g_get_current_dir();
  gtk_file_chooser_set_current_folder(chooser, cwd);
  g_free(cwd);
  AddFilters(chooser, ext);
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
  bool chosen = false;
  while (!chosen && gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
    gchar* file = gtk_file_chooser_get_filename(chooser);
    if (file == nullptr) continue;
    std::string name = file;
    g_free(file);
    if (Acceptable(GTK_WINDOW(d), name, ext, forOpen)) {
      path = name;
      chosen = true;
    }
  }
  gtk_widget_destroy(d);
  BackToMainWindow();
  return chosen;
}

// With a parent window GTK reports success even where no program takes the file, so the
// desktop's default application for the file's type is looked up first.
bool HasDefaultApplication(const std::string& uri) {
  gchar* type = g_content_type_guess(uri.c_str(), nullptr, 0, nullptr);
  GAppInfo* app = type ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
  g_free(type);
  if (app == nullptr) return false;
  g_object_unref(app);
  return true;
}

bool OpenUri(const std::string& uri) {
  if (!HasDefaultApplication(uri)) {
    std::fprintf(stderr, "raskroy: no program is set to open %s\n", uri.c_str());
    return false;
  }
  GError* error = nullptr;
  if (gtk_show_uri_on_window(MainWindow ? GTK_WINDOW(MainWindow) : nullptr, uri.c_str(),
                             GDK_CURRENT_TIME, &error))
    return true;
  std::fprintf(stderr, "raskroy: cannot open %s: %s\n", uri.c_str(),
               error ? error->message : "unknown error");
  if (error) g_error_free(error);
  return false;
}

void PostClose() { PostCloseRequest(); }

// --- the print dialog ----------------------------------------------------------------------

// The dialog's settings and paper, kept from one print to the next and across runs in
// $XDG_CONFIG_HOME/raskroy/print-settings.ini (a key file with GTK's groups "Print Settings"
// and "Page Setup").
GtkPrintSettings* PrintSettings = nullptr;
GtkPageSetup* PageSetup = nullptr;

std::string PrintSettingsFile() {
  return std::string(g_get_user_config_dir()) + "/raskroy/print-settings.ini";
}

void LoadPrintSettings() {
  if (PrintSettings) return;
  GKeyFile* file = g_key_file_new();
  if (g_key_file_load_from_file(file, PrintSettingsFile().c_str(), G_KEY_FILE_NONE, nullptr)) {
    PrintSettings = gtk_print_settings_new_from_key_file(file, nullptr, nullptr);
    PageSetup = gtk_page_setup_new_from_key_file(file, nullptr, nullptr);
  }
  g_key_file_free(file);
  if (!PrintSettings) PrintSettings = gtk_print_settings_new();
}

void SavePrintSettings() {
  const std::string name = PrintSettingsFile();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(name).parent_path(), ec);
  GKeyFile* file = g_key_file_new();
  gtk_print_settings_to_key_file(PrintSettings, file, nullptr);
  gtk_page_setup_to_key_file(PageSetup, file, nullptr);
  g_key_file_save_to_file(file, name.c_str(), nullptr);
  g_key_file_free(file);
}

// The file of GTK's "Print to File" printer (a file: URI in the settings), empty for none.
std::string OutputFile(GtkPrinter* printer, GtkPrintSettings* settings) {
  const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
  if (!gtk_printer_is_virtual(printer) || !uri) return {};
  gchar* file = g_filename_from_uri(uri, nullptr, nullptr);
  std::string path = file ? file : "";
  g_free(file);
  return path;
}

// A new file for a preview in the temporary folder.
std::string PreviewFile() {
  gchar* name = nullptr;
  const int fd = g_file_open_tmp("raskroy-preview-XXXXXX.pdf", &name, nullptr);
  if (fd < 0) return {};
  close(fd);
  std::string path = name;
  g_free(name);
  return path;
}

// GTK's print dialog: printer, paper, copies, preview and print to a PDF file. The drawing is
// made by the program's own print afterwards, so the dialog offers only what that print can
// do with the chosen printer: copies and PDF files.
bool PrintSetup(PrintChoice& choice) {
  LoadPrintSettings();
  GtkWidget* d = gtk_print_unix_dialog_new("Печать", MainWindow ? GTK_WINDOW(MainWindow) : nullptr);
  GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(d);
  gtk_print_unix_dialog_set_settings(dialog, PrintSettings);
  if (PageSetup) gtk_print_unix_dialog_set_page_setup(dialog, PageSetup);
  gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
  gtk_print_unix_dialog_set_manual_capabilities(
      dialog, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_PREVIEW |
                                   GTK_PRINT_CAPABILITY_GENERATE_PDF));
  const int response = gtk_dialog_run(GTK_DIALOG(d));
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
  const bool chosen = (response == GTK_RESPONSE_OK || response == GTK_RESPONSE_APPLY) && printer;
  if (chosen) {
    g_object_unref(PrintSettings);
    PrintSettings = gtk_print_unix_dialog_get_settings(dialog);
    if (PageSetup) g_object_unref(PageSetup);
    PageSetup = gtk_page_setup_copy(gtk_print_unix_dialog_get_page_setup(dialog));
    SavePrintSettings();
    GtkPaperSize* paper = gtk_page_setup_get_paper_size(PageSetup);
    choice = PrintChoice{};
    choice.widthMm = gtk_paper_size_get_width(paper, GTK_UNIT_MM);
    choice.lengthMm = gtk_paper_size_get_height(paper, GTK_UNIT_MM);
    choice.copies = std::max(1, gtk_print_settings_get_n_copies(PrintSettings));
    choice.preview = response == GTK_RESPONSE_APPLY;
    if (choice.preview) choice.file = PreviewFile();
    else choice.file = OutputFile(printer, PrintSettings);
    if (choice.file.empty() && !choice.preview) choice.printer = gtk_printer_get_name(printer);
  }
  gtk_widget_destroy(d);
  BackToMainWindow();
  return chosen && (!choice.preview || !choice.file.empty());
}

// Without a D-Bus session GSettings would warn at every file dialog; keep settings in memory.
void UseMemorySettingsWithoutSession() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") || std::getenv("GSETTINGS_BACKEND")) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime && std::filesystem::exists(std::string(runtime) + "/bus", ec)) return;
  setenv("GSETTINGS_BACKEND", "memory", 0);
}
}  // namespace

extern "C" bool RaskroyUseGtkBackend(int argc, char** argv) {
  UseMemorySettingsWithoutSession();
  if (!gtk_init_check(&argc, &argv)) return false;
  // GTK takes the user's locale; numbers on screen and in files keep their '.' whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  MainWindow = Area = nullptr;
  Settled = MappedByServer = PaintingHeld = false;
  if (const char* trace = std::getenv("RASKROY_WINDOW_TRACE"); trace && *trace)
    WindowTrace = std::fopen(trace, "w");
  WindowBackend = {
      .Name = "gtk",
      .CreateWindow = CreateWindow,
      .Pump = Pump,
      .Idle = Idle,
      .Pause = Pause,
      .Width = Width,
      .Height = Height,
      .Destroy = Destroy,
      .GetScreenMouse = GetScreenMouse,
      .SetScreenMouse = SetScreenMouse,
      .ClientOrigin = ClientOrigin,
      .PointerVisible = PointerVisible,
      .AskYesNo = AskYesNo,
      .AskYesNoCancel = AskYesNoCancel,
      .FileDialog = ChooseFile,
      .OpenUri = OpenUri,
      .PostClose = PostClose,
      .SetTitle = SetTitle,
  };
  PrintSetupHook = PrintSetup;
  return true;
}
