#include "window.h"

// GLEW must come before any other OpenGL header.
#include <GL/glew.h>
// (a block of its own, so that sorting the includes keeps it first)
#include <GL/freeglut.h>

#include <iostream>
#include <string>
#include <thread>

#include "platform/parts/key_map.h"

namespace zel {

// The key mapping names freeglut's special keys without freeglut; they must agree.
static_assert(static_cast<int>(SpecialKey::F1) == GLUT_KEY_F1);
static_assert(static_cast<int>(SpecialKey::F12) == GLUT_KEY_F12);
static_assert(static_cast<int>(SpecialKey::Left) == GLUT_KEY_LEFT);
static_assert(static_cast<int>(SpecialKey::Up) == GLUT_KEY_UP);
static_assert(static_cast<int>(SpecialKey::Right) == GLUT_KEY_RIGHT);
static_assert(static_cast<int>(SpecialKey::Down) == GLUT_KEY_DOWN);
static_assert(static_cast<int>(SpecialKey::PageUp) == GLUT_KEY_PAGE_UP);
static_assert(static_cast<int>(SpecialKey::PageDown) == GLUT_KEY_PAGE_DOWN);
static_assert(static_cast<int>(SpecialKey::Home) == GLUT_KEY_HOME);
static_assert(static_cast<int>(SpecialKey::End) == GLUT_KEY_END);
static_assert(static_cast<int>(SpecialKey::Insert) == GLUT_KEY_INSERT);
static_assert(static_cast<int>(SpecialKey::Delete) == GLUT_KEY_DELETE);

namespace {

// freeglut's callbacks are plain functions; they reach the one running window here.
Window* running = nullptr;

// No exception may unwind through freeglut's C code: whatever a callback throws (memory
// running out while it copies a frame or a dialog) ends the window's side here.
template <class Callback>
void guarded(Callback callback) {
    if (Window* window = running) window->guard([&] { callback(*window); });
}

void displayCallback() {
    guarded([](Window& w) { w.onDisplay(); });
}
void reshapeCallback(int width, int height) {
    guarded([=](Window& w) { w.onReshape(width, height); });
}
void keyboardCallback(unsigned char key, int, int) {
    guarded([=](Window& w) { w.onKeyboard(key); });
}
void specialCallback(int key, int, int) {
    guarded([=](Window& w) { w.onSpecial(key); });
}
void mouseCallback(int button, int state, int x, int y) {
    guarded([=](Window& w) { w.onMouse(button, state, x, y); });
}
void closeCallback() {
    guarded([](Window& w) { w.onClose(); });
}

}  // namespace

Window* runningWindow() { return running; }

Window::Window(const GlyphSet& glyphs, WindowHandoff& handoff)
    : glyphs_(glyphs), handoff_(handoff) {}

Window::~Window() {
    if (running == this) running = nullptr;
}

int Window::run(const std::function<int()>& logic) {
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
        // No window to ask in: the message goes where a dialog's text also goes.
        std::cerr << "Critical Error #2\nOpenGL could not be set up: "
                  << reinterpret_cast<const char*>(glewGetErrorString(glew)) << std::endl;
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
    handoff_.setServed(true);

    std::thread logicThread([this, &logic] { handoff_.finish(runLogic(logic)); });

    guard([this] { eventLoop(); });
    // Whatever ended the loop, the logic ends at its next step.
    handoff_.close();
    const int status = handoff_.awaitFinish();
    logicThread.join();
    handoff_.setServed(false);
    // freeglut takes its window down here (or at exit, when it is too late to hear of
    // the X errors that a window destroyed by another program gives).
    glutExit();
    unwatchWindow();
    running = nullptr;
    return status;
}

void Window::onKeyboard(unsigned char key) {
    unsigned serial = 0;
    if (const std::optional<Question> question = handoff_.question(serial)) {
        // The dialog takes every key while it waits for its answer.
        const int button = dialogButtonForKey(question->buttons, key);
        if (button >= 0) handoff_.answer(serial, button);
        return;
    }
    if (const auto k = keyForCharacter(key)) handoff_.press(*k);
}

void Window::onSpecial(int key) {
    unsigned serial = 0;
    if (handoff_.question(serial)) return;
    if (const auto k = keyForSpecial(key)) handoff_.press(*k);
}

void Window::onMouse(int button, int state, int x, int y) {
    if (button != GLUT_LEFT_BUTTON || state != GLUT_UP) return;
    const int px = x * WINDOW_WIDTH / viewWidth_, py = y * WINDOW_HEIGHT / viewHeight_;
    if (px < 0 || py < 0) return;
    const int row = py / CELL_HEIGHT + 1, column = px / CELL_WIDTH + 1;
    // The click answers the dialog where it is drawn, if that still waits for an answer.
    // The dialog may have come since this round of the loop looked: it is taken (and
    // drawn) first, so that a click on it is not lost.
    if (refresh()) glutPostRedisplay();
    if (!shownDialog_) return;
    const int hit = dialogButtonAt(layoutDialog(*shownDialog_), row, column);
    if (hit >= 0) handoff_.answer(shownQuestion_, hit);
}

void Window::onClose() { handoff_.close(); }

}  // namespace zel
