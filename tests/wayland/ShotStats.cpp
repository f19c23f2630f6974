// wl_shot_stats: figures of a screenshot for the Wayland tests.
//   wl_shot_stats FILE      prints: width height lit-share left top right
//                           bottom blocky (the box of the lit pixels, -1
//                           when none; blocky: the share of 2x2 cells with
//                           a lit pixel whose four pixels are equal, 1 for
//                           a picture enlarged from half the size)
//   wl_shot_stats --equal A B   status 0 when both have the same pixels
//   wl_shot_stats --count RRGGBB FILE   prints how many pixels have that colour
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Image.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--equal") == 0) {
    platform::Image a, b;
    if (!platform::ReadPng(argv[2], &a) || !platform::ReadPng(argv[3], &b)) return 2;
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels ? 0 : 1;
  }
  if (argc == 4 && std::strcmp(argv[1], "--count") == 0) {
    platform::Image im;
    if (!platform::ReadPng(argv[3], &im)) return 2;
    const unsigned long colour = std::strtoul(argv[2], nullptr, 16);
    long n = 0;
    for (uint32_t p : im.pixels) n += (p & 0xFFFFFF) == colour;
    std::printf("%ld\n", n);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: wl_shot_stats FILE | --equal A B\n");
    return 2;
  }
  platform::Image im;
  if (!platform::ReadPng(argv[1], &im)) {
    std::fprintf(stderr, "wl_shot_stats: cannot read %s\n", argv[1]);
    return 2;
  }
  auto at = [&](int x, int y) {
    return im.pixels[static_cast<size_t>(y) * im.width + x] & 0xFFFFFF;
  };
  long lit = 0;
  int left = im.width, top = im.height, right = -1, bottom = -1;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      if (!at(x, y)) continue;
      ++lit;
      if (x < left) left = x;
      if (y < top) top = y;
      if (x > right) right = x;
      if (y > bottom) bottom = y;
    }
  long cells = 0, flat = 0;
  for (int y = 0; y + 1 < im.height; y += 2)
    for (int x = 0; x + 1 < im.width; x += 2) {
      const unsigned p = at(x, y), q = at(x + 1, y), r = at(x, y + 1), s = at(x + 1, y + 1);
      if (!(p | q | r | s)) continue;
      ++cells;
      if (p == q && p == r && p == s) ++flat;
    }
  if (right < 0) left = top = -1;
  std::printf("%d %d %.6f %d %d %d %d %.4f\n", im.width, im.height,
              im.width && im.height ? double(lit) / (double(im.width) * im.height) : 0.0, left,
              top, right, bottom, cells ? double(flat) / cells : 0.0);
  return 0;
}
