#pragma once
// State of the X11 back end (internal to platform/x11/; the only header that
// names Xlib types, and none outside this folder includes it).
//
// Every window of our layer that the display must show gets an X window:
// top-level windows, and children of windows that our layer did not make
// (a preview host's window named by its id). Children of our own windows
// (the controls of a dialog) have none: their parent draws their face, and
// input finds them through the core's hit test.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "platform/Win32.h"

namespace platform::x11 {

class LentImage;  // X11Paint.cpp

// Pixels in the X server's format, shared with the server through MIT-SHM
// when it can be, in the client's memory otherwise.
struct Frame {
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool shared = false;
  bool busy = false;            // a shared image the server may still be reading
  unsigned long putSerial = 0;  // the request that made it busy
  bool stale = false;           // paints were missed: refill the whole image
  // Without shared memory a put may go as several requests: the boxes go
  // into this server Pixmap first and reach the window by one copy, so
  // that the window never shows part of a frame.
  Pixmap back = 0;
  int width = 0;
  int height = 0;
};

// Counts of what the paints of a connection sent.
struct PaintStats {
  RECT lastPut{0, 0, 0, 0};     // the box of the last image put
  unsigned long puts = 0;       // images put, into windows or Pixmaps behind them
  unsigned long putPixels = 0;  // the pixels of every put, summed
  unsigned long copies = 0;     // copies from a Pixmap behind a window onto it
  unsigned long serverCopies = 0;  // frames of a server-drawn bitmap copied onto a window
};

struct XWindowRecord {
  HWND handle = nullptr;
  Window xid = 0;
  bool fullScreen = false;  // override-redirect, above the others
  bool mapped = false;
  bool heldFocus = false;  // has had the focus (X11Events.cpp's rule 3)
  bool dialog = false;  // draws its controls' texts over its face
  Frame frame;
  // The shared image lent to the client surface as its pixels that was put
  // last, when the surface has one: then `frame` is not used.
  std::shared_ptr<LentImage> lent;
  HWND focusShown = nullptr;  // the focus whose mark was last drawn

  XWindowRecord() = default;
  XWindowRecord(const XWindowRecord&) = delete;
  XWindowRecord& operator=(const XWindowRecord&) = delete;
  // Frees the image, also for windows still open when the process ends.
  ~XWindowRecord();
};

struct State {
  Display* display = nullptr;
  int screen = 0;
  Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  int fd = -1;
  bool shmAvailable = false;
  int shmCompletion = -1;     // the event type of XShmPutImage's completion
  bool directPixels = false;  // the visual's layout is 0x00RRGGBB in 32 bits
  int redShift = 16, greenShift = 8, blueShift = 0;
  int redBits = 8, greenBits = 8, blueBits = 8;
  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
  Atom netWmName = 0;
  Atom netWmState = 0;
  Atom netWmStateAbove = 0;
  Atom netWmStateFullscreen = 0;
  Atom utf8String = 0;
  Cursor blankCursor = 0;
  Cursor arrowCursor = 0;
  bool cursorHidden = false;
  XFontStruct* font = nullptr;
  GC gc = nullptr;
  std::map<HWND, std::unique_ptr<XWindowRecord>> windows;
  std::map<Window, HWND> byXid;
  // Foreign windows we watch for their destruction, by X id.
  std::map<Window, HWND> foreign;
  bool lost = false;  // the connection broke
  // The modifier bits of AltGr, read from the server when first needed
  // and again after the keyboard's mapping changed.
  unsigned altGrMask = 0;
  bool altGrMaskKnown = false;
  // A shared-memory put asked for a completion event not read yet: a wait
  // that ends within a frame anyway sleeps through it rather than wake for
  // it on its own (WaitEvents).
  bool completionComing = false;
  // The server's drawing (X11Draw.cpp): whether its lines come out as the
  // rasteriser's (0: not checked yet, 1: yes, -1: no), and per octant
  // whether a line must be sent reversed for that.
  int lineCheck = 0;
  bool lineReversed[8] = {};
  // The serial of the next request at the last Flush: while it still is,
  // every request made has gone out and every event that came with it is
  // in Xlib's queue.
  unsigned long flushedAt = 0;
  // What paints sent, so that tests can see how much a paint costs;
  // nothing else reads it.
  PaintStats stats;
};

State& Get();

// True while the connection works; after it broke no request is made.
inline bool Live() {
  return Get().display && !Get().lost;
}

// Sends the requests made since the last call, if any. Xlib's flush also
// reads what the server sent, so that afterwards a wait on the socket
// alone can tell whether anything more came; when nothing was made, it
// costs no system call.
void Flush();

// The code of the last X error since ClearError (0: none). Our handler
// keeps it instead of ending the process as Xlib's default handler does,
// since a foreign window may vanish at any moment; a caller that must know
// clears it, makes its requests, syncs and looks.
int LastError();
void ClearError();

// The record of a window that has an X window, or null.
XWindowRecord* Find(HWND handle);
XWindowRecord* FindByXid(Window xid);

// ---- implemented in X11Windows.cpp ----
bool WindowCreated(HWND window);
void WindowDestroyed(HWND window);
void WindowChanged(HWND window);
void CursorChanged(HCURSOR cursor);
bool ForeignWindow(HWND handle, RECT* screenRect);
// The root window's id as a foreign window handle.
HWND RootWindowHandle();
// The X server moved or resized an X window of ours: keep the core's
// rectangles in screen coordinates where the server has them.
void SyncGeometry(XWindowRecord& w);

// ---- implemented in X11Paint.cpp ----
// An RGB colour as a pixel value of the server's visual.
unsigned long ServerPixel(const State& st, uint32_t rgb);
// The order a clip of `rects` is given to the server in: YXBanded (the
// fastest for it) when they are banded as the core makes them, else
// Unsorted.
int ClipOrder(const std::vector<XRectangle>& rects);
void WindowPainted(HWND window, const RECT& rect);
void WindowPaintedBands(HWND window, const RECT* boxes, int count);
// Shows the whole client area again (Expose, focus marks of dialogs).
void Repaint(XWindowRecord& w);
void FreeFrame(Frame& frame);
// Shared memory for the client surface of `window`, which the X window
// then shows without a copy; null when the server cannot share it or its
// pixels have another layout than the surface's.
std::shared_ptr<platform::detail::LentPixels> LendPixels(HWND window, int width, int height);
// The connection is closed or broke: lent images still alive make no more
// requests.
void ConnectionEnded();
// The count of connections made, which names the one open now.
uint64_t CurrentConnection();
// The server finished reading the shared image of an X window for the
// put request with sequence number `serial`.
void ShmCompleted(Window xid, unsigned long serial);
// Redraws a dialog whose focused control changed since it was drawn.
void RefreshFocusMarks();

// ---- implemented in X11Draw.cpp ----
// Gives a bitmap for the frames of `window` the server driver: its pixels
// in a Pixmap, drawn by the server's requests. False where the server's
// lines are not ours or TESRA_DRAW=raster.
bool AdoptBitmap(HWND window, platform::detail::Surface* bitmap);
// Whether the server draws lines as the rasteriser does (checked once per
// connection).
bool ServerDrawsOurPixels();
// Frees the drawing's GCs before the connection closes.
void FreeDrawingGcs();

// ---- implemented in X11Events.cpp ----
bool WaitEvents(DWORD timeoutMs);

// ---- implemented in X11MessageBox.cpp ----
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace platform::x11
