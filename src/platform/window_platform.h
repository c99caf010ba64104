#pragma once
// The platform of the real program: one freeglut window of 640 x 400 pixels showing the
// 80 x 25 text screen, drawn with OpenGL from the console's shared screen. The program
// logic runs on its own thread; the window's event loop runs on the thread that calls
// run(). They meet only in the shared screen and the hand-off (key ring, closed flag,
// dialog slot); the logic wakes the window's loop when it changes either.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/console/console.h"
#include "core/console/platform.h"
#include "core/console/window_handoff.h"

// Xlib's display, declared here so that the header does not pull in Xlib's macros.
struct _XDisplay;

namespace zel {

constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;
constexpr int WINDOW_WIDTH = SCREEN_COLUMNS * CELL_WIDTH;  // 640
constexpr int WINDOW_HEIGHT = SCREEN_ROWS * CELL_HEIGHT;   // 400

// One 8 x 16 glyph per code page 437 byte: 16 rows, the leftmost pixel in the high bit.
using Glyph = std::array<std::uint8_t, CELL_HEIGHT>;
using GlyphSet = std::array<Glyph, 256>;

// Reads GNU Unifont's hex file and takes, for every code page 437 byte, the 8 x 16 glyph
// of its Unicode code point. A byte whose code point has no 8 x 16 entry stays blank.
// False when the file cannot be read or holds none of the glyphs.
bool loadUnifontGlyphs(const std::string& path, GlyphSet& glyphs);

// A Latin-1 byte from the keyboard as the code page 437 byte with the same glyph, or
// nothing when code page 437 has no such glyph. Bytes below 128 stay as they are.
std::optional<std::uint8_t> latin1ToCp437(std::uint8_t latin1);

// The key that a byte from freeglut's keyboard callback puts into the ring, if any.
std::optional<Key> keyForCharacter(std::uint8_t latin1);
// The key for one of freeglut's special keys (arrows, function keys, ...), if any.
std::optional<Key> keyForSpecial(int glutKey);

// A modal question over the screen: a caption, lines of text and a row of buttons.
struct Dialog {
    std::string caption;
    std::vector<std::string> lines;
    std::vector<std::string> buttons;
};

Dialog makeDialog(const std::string& caption, const std::string& text,
                  std::vector<std::string> buttons);

// Where a dialog lands on the 80 x 25 cell grid (rows and columns from 1).
struct DialogLayout {
    int top = 1, left = 1, height = 0, width = 0;
    int captionRow = 0;
    int firstLineRow = 0;
    int buttonRow = 0;
    std::vector<int> buttonColumns;  // first column of each button's label, brackets included
    std::vector<int> buttonWidths;
};

DialogLayout layoutDialog(const Dialog& dialog);
// The button under the cell (row, column), or -1.
int dialogButtonAt(const DialogLayout& layout, int row, int column);

// Paints the screen (and the dialog over it, when one shows) into an RGB image of
// WINDOW_WIDTH x WINDOW_HEIGHT pixels, top row first. The line-entry cursor cell is drawn
// with its colours swapped when cursorOn.
void composeFrame(const ScreenImage& image, bool cursorOn, const Dialog* dialog,
                  const GlyphSet& glyphs, std::vector<std::uint8_t>& rgb);

class WindowPlatform : public Platform {
  public:
    explicit WindowPlatform(const GlyphSet& glyphs);
    ~WindowPlatform() override;
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;

    // Opens the window, runs logic on its own thread and the window's events on this one
    // until the logic has ended; the window then closes. Returns the logic's status, or 1
    // when no window could be opened. Runs once.
    int run(Console& console, const std::function<int()>& logic);

    void waitForKey(KeyRing& ring, int timeoutMs) override;
    bool closed() override;
    bool askYesNo(const std::string& caption, const std::string& text) override;
    void showFatal(const std::string& caption, const std::string& text) override;
    double secondsSinceMidnight() override;
    void pause(int milliseconds) override;
    void screenChanged() override;

    // freeglut's callbacks, reached through the one running instance.
    void onDisplay();
    void onReshape(int width, int height);
    void onKeyboard(unsigned char key);
    void onSpecial(int key);
    void onMouse(int button, int state, int x, int y);
    void onClose();
    // An X error about a resource; true when it only tells that the window is gone.
    bool onXError(unsigned long resource, int errorCode);
    void (*previousXErrors() const)() { return previousXErrorHandler_; }

  private:
    // Shows the dialog and blocks the logic until the window thread has an answer (the
    // index of the button) or the window closes (-1).
    int ask(const std::string& caption, const std::string& text, std::vector<std::string> buttons);
    void initRenderer();
    void eventLoop();
    // Takes the latest screen and dialog; changed when the window must be drawn again.
    // Returns how long the window may sleep before it must look again (-1: until woken).
    int refresh(bool& changed);
    void wakeWindow();
    void watchWindow();
    void unwatchWindow();
    void takeWatchEvents();
    void windowDestroyed();

    const GlyphSet& glyphs_;
    Console* console_ = nullptr;

    // Shared with the logic's thread: the hand-off, there while run() runs.
    std::optional<WindowHandoff> handoff_;
    std::thread::id logicThread_;  // written and read by the logic's thread only
    int wakeFd_ = -1;              // written by any thread to wake the window's loop

    // Window thread only (Xlib's error handler, too, runs there: no other thread talks
    // to X).
    int window_ = 0;
    unsigned long xWindow_ = 0;  // the X window behind it
    _XDisplay* watchDisplay_ = nullptr;
    void (*previousXErrorHandler_)() = nullptr;  // Xlib's handler type, erased
    bool windowGone_ = false;  // destroyed by another program
    unsigned textureId_ = 0;
    int viewWidth_ = WINDOW_WIDTH, viewHeight_ = WINDOW_HEIGHT;
    ScreenImage shown_;
    std::optional<Dialog> shownDialog_;
    unsigned shownSerial_ = 0;  // of the question shown
    bool blinkOn_ = true;
    std::vector<std::uint8_t> frame_;
};

}  // namespace zel
