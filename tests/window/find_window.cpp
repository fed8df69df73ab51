// Prints the id of a viewable top-level X window with the given title, for the
// real-window tests. xdotool's name search misses windows whose WM_NAME is not
// of type STRING (SDL's message box stores it as UTF8_STRING); this compares
// the title's bytes whatever the type. Only children of the root are looked
// at: no window manager runs under the tests' virtual servers.
//
// Usage: find_window TITLE  (DISPLAY names the server; exit code 1 when none is viewable)
#include <cstdio>
#include <cstring>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

std::string textProperty(Display* display, ::Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8) {
        text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}

bool viewable(Display* display, ::Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: find_window TITLE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "find_window: cannot open the display\n");
        return 2;
    }
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    int found = 1;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found != 0; ++i) {
            const bool titled = textProperty(display, children[i], XA_WM_NAME) == argv[1] ||
                                textProperty(display, children[i], netName) == argv[1];
            if (titled && viewable(display, children[i])) {
                std::printf("%lu\n", children[i]);
                found = 0;
            }
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    XCloseDisplay(display);
    return found;
}
