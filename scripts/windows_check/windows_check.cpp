// Proves what the programs need of a Windows build: the C++ run time linked in (strings,
// exceptions across frames, a thread), and the static SDL2 making a 640 x 480 window
// with a software renderer whose pixels read back as drawn. With --wait-click N it also
// waits up to N seconds for a mouse button press in the window (a real click from outside,
// on a real display) and prints where it landed.
// main stays the program's own: SDL's start-up code (SDL2main) is not wanted.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

int Fail(const std::string& what) {
  std::printf("windows check: %s: %s\n", what.c_str(), SDL_GetError());
  return 1;
}

void Throw(int depth) {
  if (depth == 0) throw std::runtime_error("unwound");
  Throw(depth - 1);
}

bool RunTimeWorks() {
  std::string caught;
  try {
    Throw(8);
  } catch (const std::exception& error) {
    caught = error.what();
  }
  int fromThread = 0;
  std::thread worker([&fromThread] { fromThread = 42; });
  worker.join();
  return caught == "unwound" && fromThread == 42;
}

}  // namespace

int main(int argc, char** argv) {
  SDL_SetMainReady();
  int waitSeconds = 0;
  if (argc == 3 && std::string(argv[1]) == "--wait-click") waitSeconds = std::atoi(argv[2]);

  if (!RunTimeWorks()) {
    std::printf("windows check: the C++ run time does not work\n");
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL_Init");
  const std::string driver = SDL_GetCurrentVideoDriver();
  SDL_Window* window = SDL_CreateWindow("viq windows check", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
  if (!window) return Fail("SDL_CreateWindow");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail("SDL_CreateRenderer");

  SDL_SetRenderDrawColor(renderer, 0x00, 0x00, 0xAA, 0xFF);
  SDL_RenderClear(renderer);
  SDL_Rect bar{100, 100, 40, 20};
  SDL_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0x55, 0xFF);
  SDL_RenderFillRect(renderer, &bar);
  Uint32 pixels[2] = {};
  SDL_Rect inside{110, 110, 1, 1};
  SDL_Rect outside{10, 10, 1, 1};
  if (SDL_RenderReadPixels(renderer, &inside, SDL_PIXELFORMAT_ARGB8888, &pixels[0], 4) != 0 ||
      SDL_RenderReadPixels(renderer, &outside, SDL_PIXELFORMAT_ARGB8888, &pixels[1], 4) != 0)
    return Fail("SDL_RenderReadPixels");
  if (pixels[0] != 0xFFFFFF55u || pixels[1] != 0xFF0000AAu) {
    std::printf("windows check: pixels read back as %08X %08X\n", unsigned(pixels[0]),
                unsigned(pixels[1]));
    return 1;
  }
  SDL_RenderPresent(renderer);

  int status = 0;
  if (waitSeconds > 0) {
    status = 1;
    std::printf("windows check: waiting for a click\n");
    std::fflush(stdout);
    Uint32 end = SDL_GetTicks() + Uint32(waitSeconds) * 1000;
    SDL_Event event;
    while (status != 0 && SDL_GetTicks() < end) {
      if (!SDL_WaitEventTimeout(&event, 100)) continue;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        std::printf("windows check: click at %d,%d\n", event.button.x, event.button.y);
        status = 0;
      } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        SDL_RenderPresent(renderer);
      }
    }
    if (status != 0) std::printf("windows check: no click came\n");
  } else {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  if (status == 0) std::printf("windows check: ok (video driver %s)\n", driver.c_str());
  return status;
}
