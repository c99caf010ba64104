#include "window_platform.h"

// GLEW must come before any other OpenGL header.
#include <GL/glew.h>
// (a block of its own, so that sorting the includes keeps it first)
#include <GL/freeglut.h>
#include <GL/glxew.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <fstream>
#include <iostream>
#include <unordered_map>
#include <utility>

#include "core/console/cp437.h"
#include "core/console/signals.h"

namespace zel {

namespace {

// The window sleeps until the logic changes the screen or a dialog, or an X event comes;
// an idle menu costs nothing. Woken by a change, it lets the logic finish the burst of
// prints that the change began before it takes the screen, so that a menu is not shown
// half drawn; the logic prints a whole screen in far less than this.
constexpr int SETTLE_MS = 2;
constexpr int BLINK_MS = 500;

// The texture the frame is uploaded to: powers of two, for old drivers.
constexpr int TEXTURE_WIDTH = 1024;
constexpr int TEXTURE_HEIGHT = 512;

// Colours of the dialog, fixed so that it reads the same whatever the palette holds.
constexpr Rgb DIALOG_FACE{192, 192, 192};
constexpr Rgb DIALOG_INK{0, 0, 0};
constexpr Rgb DIALOG_TITLE_FACE{0, 0, 128};
constexpr Rgb DIALOG_TITLE_INK{255, 255, 255};
constexpr Rgb DIALOG_BUTTON_FACE{255, 255, 255};

// Dialog frame: code page 437 box drawing.
constexpr std::uint8_t BOX_TOP_LEFT = 0xC9, BOX_TOP_RIGHT = 0xBB, BOX_BOTTOM_LEFT = 0xC8,
                       BOX_BOTTOM_RIGHT = 0xBC, BOX_HORIZONTAL = 0xCD, BOX_VERTICAL = 0xBA,
                       BOX_TEE_LEFT = 0xC7, BOX_TEE_RIGHT = 0xB6, BOX_THIN_HORIZONTAL = 0xC4;

// A dialog's frame and margins around its text, and the most text it can hold.
constexpr int DIALOG_MARGIN = 3;  // frame plus two blanks, each side
constexpr int DIALOG_MAX_TEXT_WIDTH = SCREEN_COLUMNS - 2 * DIALOG_MARGIN;
constexpr int DIALOG_CHROME_ROWS = 7;  // frame, caption, rule, two blank rows, buttons
constexpr int DIALOG_MAX_LINES = SCREEN_ROWS - DIALOG_CHROME_ROWS;
constexpr int DIALOG_MIN_WIDTH = 30;
constexpr int BUTTON_GAP = 3;

// freeglut's callbacks are plain functions; they reach the one running window here.
WindowPlatform* running = nullptr;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int buttonWidth(const std::string& label) { return static_cast<int>(label.size()) + 4; }

std::string buttonText(const std::string& label) { return "[ " + label + " ]"; }

bool sameImage(const ScreenImage& a, const ScreenImage& b) {
    auto sameRgb = [](const Rgb& x, const Rgb& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b;
    };
    auto sameCell = [](const Cell& x, const Cell& y) {
        return x.ch == y.ch && x.fg == y.fg && x.bg == y.bg;
    };
    return a.cursorVisible == b.cursorVisible && a.cursorRow == b.cursorRow &&
           a.cursorColumn == b.cursorColumn &&
           std::equal(a.palette.begin(), a.palette.end(), b.palette.begin(), sameRgb) &&
           std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), sameCell);
}

}  // namespace

bool loadUnifontGlyphs(const std::string& path, GlyphSet& glyphs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::unordered_map<char32_t, std::vector<int>> wanted;
    const auto& table = cp437Table();
    for (int b = 0; b < 256; ++b) wanted[table[b]].push_back(b);
    for (Glyph& g : glyphs) g.fill(0);

    int found = 0;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || colon > 6) continue;
        char32_t codePoint = 0;
        bool ok = true;
        for (size_t i = 0; i < colon; ++i) {
            const int v = hexValue(line[i]);
            if (v < 0) ok = false;
            codePoint = codePoint * 16 + static_cast<char32_t>(std::max(v, 0));
        }
        if (!ok) continue;
        auto it = wanted.find(codePoint);
        if (it == wanted.end()) continue;
        // Only the 8 x 16 entries (32 hex digits) fit a cell; wide ones are left out.
        if (line.size() - colon - 1 != 2 * CELL_HEIGHT) continue;
        Glyph g{};
        for (int r = 0; r < CELL_HEIGHT && ok; ++r) {
            const int hi = hexValue(line[colon + 1 + 2 * r]);
            const int lo = hexValue(line[colon + 2 + 2 * r]);
            if (hi < 0 || lo < 0) ok = false;
            g[r] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        if (!ok) continue;
        for (int b : it->second) glyphs[b] = g;
        ++found;
    }
    return found > 0;
}

std::optional<std::uint8_t> latin1ToCp437(std::uint8_t latin1) {
    if (latin1 < 0x80) return latin1;
    static const std::array<int, 256> reverse = [] {
        std::array<int, 256> r{};
        r.fill(-1);
        const auto& table = cp437Table();
        for (int b = 0x80; b < 256; ++b)
            if (table[b] >= 0xA0 && table[b] <= 0xFF) r[table[b]] = b;
        return r;
    }();
    if (reverse[latin1] < 0) return std::nullopt;
    return static_cast<std::uint8_t>(reverse[latin1]);
}

std::optional<Key> keyForCharacter(std::uint8_t latin1) {
    // A lone 0 would read as the first half of a two-byte key.
    if (latin1 == 0) return std::nullopt;
    // freeglut hands the Delete key over as the byte 127; it has no character.
    if (latin1 == 127) return Key::scan(ScanCode::Delete);
    const auto cp = latin1ToCp437(latin1);
    if (!cp) return std::nullopt;
    return Key::character(*cp);
}

std::optional<Key> keyForSpecial(int glutKey) {
    static constexpr std::pair<int, ScanCode> keys[] = {
        {GLUT_KEY_UP, ScanCode::Up},          {GLUT_KEY_DOWN, ScanCode::Down},
        {GLUT_KEY_LEFT, ScanCode::Left},      {GLUT_KEY_RIGHT, ScanCode::Right},
        {GLUT_KEY_HOME, ScanCode::Home},      {GLUT_KEY_END, ScanCode::End},
        {GLUT_KEY_PAGE_UP, ScanCode::PageUp}, {GLUT_KEY_PAGE_DOWN, ScanCode::PageDown},
        {GLUT_KEY_INSERT, ScanCode::Insert},  {GLUT_KEY_DELETE, ScanCode::Delete},
        {GLUT_KEY_F1, ScanCode::F1},          {GLUT_KEY_F2, ScanCode::F2},
        {GLUT_KEY_F3, ScanCode::F3},          {GLUT_KEY_F4, ScanCode::F4},
        {GLUT_KEY_F5, ScanCode::F5},          {GLUT_KEY_F6, ScanCode::F6},
        {GLUT_KEY_F7, ScanCode::F7},          {GLUT_KEY_F8, ScanCode::F8},
        {GLUT_KEY_F9, ScanCode::F9},          {GLUT_KEY_F10, ScanCode::F10},
        {GLUT_KEY_F11, ScanCode::F11},        {GLUT_KEY_F12, ScanCode::F12},
    };
    for (const auto& [glut, code] : keys)
        if (glut == glutKey) return Key::scan(code);
    return std::nullopt;  // Shift, Ctrl, Alt, Num Lock and the like
}

Dialog makeDialog(const std::string& caption, const std::string& text,
                  std::vector<std::string> buttons) {
    Dialog d;
    d.caption = caption.substr(0, DIALOG_MAX_TEXT_WIDTH);
    d.buttons = std::move(buttons);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        // A line too long for the screen goes on over as many rows as it needs.
        while (static_cast<int>(line.size()) > DIALOG_MAX_TEXT_WIDTH) {
            size_t cut = line.rfind(' ', DIALOG_MAX_TEXT_WIDTH);
            if (cut == std::string::npos || cut == 0) cut = DIALOG_MAX_TEXT_WIDTH;
            d.lines.push_back(line.substr(0, cut));
            line = line.substr(cut == DIALOG_MAX_TEXT_WIDTH ? cut : cut + 1);
        }
        d.lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (static_cast<int>(d.lines.size()) > DIALOG_MAX_LINES) d.lines.resize(DIALOG_MAX_LINES);
    return d;
}

DialogLayout layoutDialog(const Dialog& d) {
    DialogLayout l;
    int buttonsWidth = 0;
    for (const std::string& b : d.buttons) buttonsWidth += buttonWidth(b);
    if (!d.buttons.empty()) buttonsWidth += BUTTON_GAP * static_cast<int>(d.buttons.size() - 1);
    int textWidth = std::max(static_cast<int>(d.caption.size()), buttonsWidth);
    for (const std::string& line : d.lines)
        textWidth = std::max(textWidth, static_cast<int>(line.size()));
    l.width = std::min(SCREEN_COLUMNS, std::max(DIALOG_MIN_WIDTH, textWidth + 2 * DIALOG_MARGIN));
    l.height = static_cast<int>(d.lines.size()) + DIALOG_CHROME_ROWS;
    l.top = (SCREEN_ROWS - l.height) / 2 + 1;
    l.left = (SCREEN_COLUMNS - l.width) / 2 + 1;
    l.captionRow = l.top + 1;
    l.firstLineRow = l.top + 4;
    l.buttonRow = l.top + l.height - 2;
    int column = l.left + (l.width - buttonsWidth) / 2;
    for (const std::string& b : d.buttons) {
        l.buttonColumns.push_back(column);
        l.buttonWidths.push_back(buttonWidth(b));
        column += buttonWidth(b) + BUTTON_GAP;
    }
    return l;
}

int dialogButtonAt(const DialogLayout& layout, int row, int column) {
    if (row != layout.buttonRow) return -1;
    for (size_t i = 0; i < layout.buttonColumns.size(); ++i)
        if (column >= layout.buttonColumns[i] &&
            column < layout.buttonColumns[i] + layout.buttonWidths[i])
            return static_cast<int>(i);
    return -1;
}

void composeFrame(const ScreenImage& image, bool cursorOn, const Dialog* dialog,
                  const GlyphSet& glyphs, std::vector<std::uint8_t>& rgb) {
    rgb.resize(static_cast<size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT * 3);
    auto paint = [&](int row, int column, std::uint8_t ch, Rgb ink, Rgb paper) {
        if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS) return;
        const Glyph& g = glyphs[ch];
        for (int y = 0; y < CELL_HEIGHT; ++y) {
            std::uint8_t* px =
                &rgb[(static_cast<size_t>((row - 1) * CELL_HEIGHT + y) * WINDOW_WIDTH +
                      static_cast<size_t>((column - 1) * CELL_WIDTH)) *
                     3];
            for (int x = 0; x < CELL_WIDTH; ++x, px += 3) {
                const Rgb& c = (g[y] & (0x80 >> x)) ? ink : paper;
                px[0] = c.r;
                px[1] = c.g;
                px[2] = c.b;
            }
        }
    };
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const Cell& cell = image.at(r, c);
            Rgb ink = image.palette[cell.fg & 15], paper = image.palette[cell.bg & 15];
            if (cursorOn && image.cursorVisible && r == image.cursorRow && c == image.cursorColumn)
                std::swap(ink, paper);
            paint(r, c, cell.ch, ink, paper);
        }
    }
    if (!dialog) return;

    const DialogLayout l = layoutDialog(*dialog);
    const int bottom = l.top + l.height - 1, right = l.left + l.width - 1;
    auto text = [&](int row, int column, const std::string& s, Rgb ink, Rgb paper) {
        for (size_t i = 0; i < s.size(); ++i)
            paint(row, column + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), ink, paper);
    };
    for (int r = l.top; r <= bottom; ++r) {
        for (int c = l.left; c <= right; ++c) {
            std::uint8_t ch = ' ';
            const bool edgeRow = r == l.top || r == bottom, edgeColumn = c == l.left || c == right;
            if (edgeRow && edgeColumn) {
                ch = r == l.top ? (c == l.left ? BOX_TOP_LEFT : BOX_TOP_RIGHT)
                                : (c == l.left ? BOX_BOTTOM_LEFT : BOX_BOTTOM_RIGHT);
            } else if (edgeRow) {
                ch = BOX_HORIZONTAL;
            } else if (r == l.top + 2) {
                ch = c == l.left ? BOX_TEE_LEFT : c == right ? BOX_TEE_RIGHT : BOX_THIN_HORIZONTAL;
            } else if (edgeColumn) {
                ch = BOX_VERTICAL;
            }
            const bool titleBar = r == l.captionRow && !edgeColumn;
            paint(r, c, ch, titleBar ? DIALOG_TITLE_INK : DIALOG_INK,
                  titleBar ? DIALOG_TITLE_FACE : DIALOG_FACE);
        }
    }
    const int inner = l.width - 2;
    text(l.captionRow, l.left + 1 + (inner - static_cast<int>(dialog->caption.size())) / 2,
         dialog->caption, DIALOG_TITLE_INK, DIALOG_TITLE_FACE);
    for (size_t i = 0; i < dialog->lines.size(); ++i)
        text(l.firstLineRow + static_cast<int>(i), l.left + DIALOG_MARGIN, dialog->lines[i],
             DIALOG_INK, DIALOG_FACE);
    for (size_t i = 0; i < dialog->buttons.size(); ++i)
        text(l.buttonRow, l.buttonColumns[i], buttonText(dialog->buttons[i]), DIALOG_INK,
             DIALOG_BUTTON_FACE);
}

// ---------------------------------------------------------------------------------------

namespace {

void displayCallback() { running->onDisplay(); }
void reshapeCallback(int w, int h) { running->onReshape(w, h); }
void keyboardCallback(unsigned char key, int, int) { running->onKeyboard(key); }
void specialCallback(int key, int, int) { running->onSpecial(key); }
void mouseCallback(int button, int state, int x, int y) { running->onMouse(button, state, x, y); }
void closeCallback() {
    if (running) running->onClose();
}

}  // namespace

WindowPlatform::WindowPlatform(const GlyphSet& glyphs) : glyphs_(glyphs) {}

WindowPlatform::~WindowPlatform() {
    if (running == this) running = nullptr;
}

int WindowPlatform::run(Console& console, const std::function<int()>& logic) {
    console_ = &console;
    running = this;
    // The program reads no command line: freeglut gets the program name only.
    int argc = 1;
    char name[] = "zel-rpg";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
    glutInitWindowSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    window_ = glutCreateWindow("Untitled");
    const GLenum glew = glewInit();
    if (glew != GLEW_OK) {
        showFatal("Critical Error #2", std::string("OpenGL could not be set up: ") +
                                        reinterpret_cast<const char*>(glewGetErrorString(glew)));
        return 1;
    }
    initRenderer();
    glutDisplayFunc(displayCallback);
    glutReshapeFunc(reshapeCallback);
    glutKeyboardFunc(keyboardCallback);
    glutSpecialFunc(specialCallback);
    glutMouseFunc(mouseCallback);
    glutCloseFunc(closeCallback);
    watchWindow();
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    handoff_.emplace(console.keys(), [this] { wakeWindow(); });

    std::thread logicThread([this, &logic] {
        logicThread_ = std::this_thread::get_id();
        int status = 1;
        try {
            status = logic();
        } catch (const EndRun& end) {
            // A window closed during a dialog ends the run from inside the dialog.
            status = end.status;
        } catch (const std::exception& e) {
            std::cerr << "Critical Error #3\n" << e.what() << "\n";
        } catch (...) {
            // Whatever it was, the window must still learn that the logic is gone.
            std::cerr << "Critical Error #3\n";
        }
        handoff_->finish(status);
    });

    eventLoop();
    // Whatever ended the loop, the logic ends at its next step.
    handoff_->close();
    const int status = handoff_->awaitFinish();
    logicThread.join();
    if (wakeFd_ >= 0) ::close(wakeFd_);
    wakeFd_ = -1;
    // freeglut takes its window down here (or at exit, when it is too late to hear of
    // the X errors that a window destroyed by another program gives).
    glutExit();
    unwatchWindow();
    handoff_.reset();
    running = nullptr;
    return status;
}

// The window's side of the run: freeglut's events, one look at the shared screen per
// round, and sleep on the X connections in between. Ends when the logic has ended or the
// window is closed or gone.
void WindowPlatform::eventLoop() {
    Display* display = glXGetCurrentDisplay();
    while (true) {
        takeWatchEvents();
        if (windowGone_) return;
        bool changed = false;
        const int nextLookMs = refresh(changed);
        if (changed) glutPostRedisplay();
        glutMainLoopEvent();
        // After a close request freeglut has taken the window down already.
        if (handoff_->finished() || handoff_->closed()) return;
        // Xlib may hold events read along with a reply; poll would not see those.
        if (XPending(display) > 0) continue;
        pollfd fds[3] = {{ConnectionNumber(display), POLLIN, 0},
                         {watchDisplay_ ? ConnectionNumber(watchDisplay_) : -1, POLLIN, 0},
                         {wakeFd_, POLLIN, 0}};
        if (poll(fds, 3, nextLookMs) > 0 && (fds[2].revents & POLLIN)) {
            std::uint64_t count = 0;
            if (::read(wakeFd_, &count, sizeof count) < 0) count = 0;  // drained either way
            std::this_thread::sleep_for(std::chrono::milliseconds(SETTLE_MS));
        }
    }
}

void WindowPlatform::screenChanged() { wakeWindow(); }

// Any thread: the window's loop looks at the shared screen and the dialog at once.
void WindowPlatform::wakeWindow() {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    // The counter only fails to grow when it is already far from zero: woken either way.
    if (::write(wakeFd_, &one, sizeof one) < 0) return;
}

namespace {
// Xlib reports errors through one handler for the process; the running window takes them.
int xErrorCallback(Display* display, XErrorEvent* error);
}  // namespace

void WindowPlatform::watchWindow() {
    // freeglut hears nothing of its window being destroyed by another program, so a
    // second connection of our own watches the window's structure events and tells us.
    xWindow_ = glXGetCurrentDrawable();
    previousXErrorHandler_ = reinterpret_cast<void (*)()>(XSetErrorHandler(xErrorCallback));
    watchDisplay_ = XOpenDisplay(DisplayString(glXGetCurrentDisplay()));
    if (!watchDisplay_) return;
    XSelectInput(watchDisplay_, xWindow_, StructureNotifyMask);
    XFlush(watchDisplay_);
}

void WindowPlatform::unwatchWindow() {
    if (watchDisplay_) XCloseDisplay(watchDisplay_);
    watchDisplay_ = nullptr;
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(previousXErrorHandler_));
}

void WindowPlatform::takeWatchEvents() {
    while (watchDisplay_ && XPending(watchDisplay_) > 0) {
        XEvent event;
        XNextEvent(watchDisplay_, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == xWindow_)
            windowDestroyed();
    }
}

bool WindowPlatform::onXError(unsigned long resource, int errorCode) {
    // Between the window's destruction and our hearing of it, freeglut may still draw
    // into it; those errors only confirm that the window is gone.
    if (resource == xWindow_ && errorCode == BadWindow) {
        windowDestroyed();
        return true;
    }
    return windowGone_;
}

namespace {
int xErrorCallback(Display* display, XErrorEvent* error) {
    if (running && running->onXError(error->resourceid, error->error_code)) return 0;
    const auto previous = running ? reinterpret_cast<XErrorHandler>(running->previousXErrors())
                                  : nullptr;
    return previous ? previous(display, error) : 0;
}
}  // namespace

void WindowPlatform::windowDestroyed() {
    windowGone_ = true;
    onClose();
}

void WindowPlatform::initRenderer() {
    glGenTextures(1, &textureId_);
    glBindTexture(GL_TEXTURE_2D, textureId_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, TEXTURE_WIDTH, TEXTURE_HEIGHT, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
}

void WindowPlatform::onDisplay() {
    composeFrame(shown_, blinkOn_, shownDialog_ ? &*shownDialog_ : nullptr, glyphs_, frame_);
    glViewport(0, 0, viewWidth_, viewHeight_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 1);  // y down, like the rows
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, textureId_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE,
                    frame_.data());
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float u = static_cast<float>(WINDOW_WIDTH) / TEXTURE_WIDTH;
    const float v = static_cast<float>(WINDOW_HEIGHT) / TEXTURE_HEIGHT;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(u, 0);
    glVertex2f(1, 0);
    glTexCoord2f(u, v);
    glVertex2f(1, 1);
    glTexCoord2f(0, v);
    glVertex2f(0, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glutSwapBuffers();
}

void WindowPlatform::onReshape(int width, int height) {
    viewWidth_ = std::max(width, 1);
    viewHeight_ = std::max(height, 1);
    glutPostRedisplay();
}

int WindowPlatform::refresh(bool& changed) {
    unsigned serial = 0;
    const std::optional<Question> question = handoff_->question(serial);
    if (serial != shownSerial_) {
        shownDialog_.reset();
        if (question) shownDialog_ = makeDialog(question->caption, question->text, question->buttons);
        shownSerial_ = serial;
        changed = true;
    }
    SharedScreen& screen = console_->shared();
    if (screen.dirty.exchange(false, std::memory_order_acq_rel)) {
        // The line editor marks the screen at every look for a key, changed or not: only
        // a real change is worth a redraw.
        std::lock_guard lock(screen.mutex);
        if (!sameImage(shown_, screen.image)) {
            shown_ = screen.image;
            changed = true;
        }
    }
    if (!shown_.cursorVisible) return -1;  // nothing to do until woken
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    const bool on = (ms / BLINK_MS) % 2 == 0;
    if (on != blinkOn_) {
        blinkOn_ = on;
        changed = true;
    }
    return static_cast<int>(BLINK_MS - ms % BLINK_MS);
}

void WindowPlatform::onKeyboard(unsigned char key) {
    unsigned serial = 0;
    if (const std::optional<Question> question = handoff_->question(serial)) {
        // The dialog takes every key while it waits for its answer: Enter picks the first
        // button, Escape the last, a letter the button it starts.
        const auto& buttons = question->buttons;
        if (buttons.empty()) return;
        if (key == 13) {
            handoff_->answer(serial, 0);
        } else if (key == 27) {
            handoff_->answer(serial, static_cast<int>(buttons.size()) - 1);
        } else {
            for (size_t i = 0; i < buttons.size(); ++i) {
                if (!buttons[i].empty() &&
                    std::toupper(key) == std::toupper(static_cast<unsigned char>(buttons[i][0]))) {
                    handoff_->answer(serial, static_cast<int>(i));
                    break;
                }
            }
        }
        return;
    }
    if (const auto k = keyForCharacter(key)) handoff_->press(*k);
}

void WindowPlatform::onSpecial(int key) {
    unsigned serial = 0;
    if (handoff_->question(serial)) return;
    if (const auto k = keyForSpecial(key)) handoff_->press(*k);
}

void WindowPlatform::onMouse(int button, int state, int x, int y) {
    if (button != GLUT_LEFT_BUTTON || state != GLUT_UP) return;
    const int px = x * WINDOW_WIDTH / viewWidth_, py = y * WINDOW_HEIGHT / viewHeight_;
    if (px < 0 || py < 0) return;
    const int row = py / CELL_HEIGHT + 1, column = px / CELL_WIDTH + 1;
    // The click answers the dialog where it is drawn, if that still waits for an answer.
    if (!shownDialog_) return;
    const int hit = dialogButtonAt(layoutDialog(*shownDialog_), row, column);
    if (hit >= 0) handoff_->answer(shownSerial_, hit);
}

void WindowPlatform::onClose() {
    if (handoff_) handoff_->close();
}

void WindowPlatform::waitForKey(KeyRing&, int timeoutMs) {
    if (handoff_) handoff_->waitForKey(timeoutMs);
}

bool WindowPlatform::closed() { return handoff_ && handoff_->closed(); }

// Answers: the button's index, -1 when the window closed before an answer came, -2 when
// there is no window to ask in (before or after the run, or off the logic's thread).
int WindowPlatform::ask(const std::string& caption, const std::string& text,
                        std::vector<std::string> buttons) {
    const bool canAsk = handoff_ && std::this_thread::get_id() == logicThread_;
    const bool posted = canAsk && handoff_->post({caption, text, std::move(buttons)});
    // Also on stderr, once the dialog takes the keys: whoever reads this may answer at once.
    std::cerr << caption << "\n" << text << std::endl;
    if (!canAsk) return -2;
    if (!posted) return -1;
    return handoff_->awaitAnswer().value_or(-1);
}

bool WindowPlatform::askYesNo(const std::string& caption, const std::string& text) {
    const int answer = ask(caption, text, {"Yes", "No"});
    // A closed window ends the run here and now, as at any other step.
    if (answer == -1) throw EndRun{0};
    // With nobody to ask, going on is what the program would do after a Yes.
    if (answer == -2) return true;
    return answer == 0;
}

void WindowPlatform::showFatal(const std::string& caption, const std::string& text) {
    ask(caption, text, {"OK"});
}

double WindowPlatform::secondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto whole = floor<seconds>(now);
    const std::time_t t = static_cast<std::time_t>(whole.count());
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           duration<double>(now - whole).count();
}

void WindowPlatform::pause(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zel
