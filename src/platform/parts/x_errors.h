#pragma once
// Which X errors only tell that the window is gone. Told apart here, without Xlib, so that
// the rule is tested in every build; the window's X watch asks it for every error.

namespace zel {

// The core protocol's error codes for a resource that is no window, and no drawable.
constexpr int X_BAD_WINDOW = 3;
constexpr int X_BAD_DRAWABLE = 9;

// Whether an X error about `resource` says that the window `window` no longer exists:
// a request on it fails as no window, or as no drawable (as the software renderer's look
// at its size does when it draws into a window just destroyed, before the watch hears
// of the destruction).
inline bool xErrorSaysWindowGone(unsigned long resource, int errorCode, unsigned long window) {
    return resource == window && (errorCode == X_BAD_WINDOW || errorCode == X_BAD_DRAWABLE);
}

}  // namespace zel
