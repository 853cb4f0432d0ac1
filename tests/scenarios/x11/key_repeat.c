// Sets the X server's key repeat, and turns it on: a held key repeats DELAY ms after its
// press, then every INTERVAL ms.
// The window tests build it where a C compiler and the X11 headers are at hand.
//
//   key_repeat DELAY INTERVAL     (on the display DISPLAY names)
#include <X11/XKBlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL || argc != 3) return 2;
  XAutoRepeatOn(display);
  if (!XkbSetAutoRepeatRate(display, XkbUseCoreKbd, atoi(argv[1]), atoi(argv[2]))) return 1;
  XCloseDisplay(display);
  return 0;
}
