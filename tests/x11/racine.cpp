// racine_x11 PNG X Y L H [FX FY]: whether the X display's root window shows
// the 640 x 480 screen of PNG (a snapshot) stretched over the rectangle
// (X, Y, L, H), each root pixel the colour of the screen pixel it falls in,
// rounded down, and black around it. The arrow at screen pixel (FX, FY), not
// in a snapshot, is left out. Status 0 when every pixel is right, 1 with the
// first wrong one on standard error, 2 when the display or the PNG fails.
#include <X11/Xlib.h>
#include <X11/Xutil.h> // XGetPixel, XDestroyImage
#include <png.h>

#include <cstdio>
#include <cstdlib> // strtol
#include <vector>

namespace {

const int L = 640, H = 480;
const int FLECHE_L = 11, FLECHE_H = 19; // the arrow's box, from its tip

// The snapshot as r, g, b bytes; false when it cannot be read or is no screen.
bool lit(const char* chemin, std::vector<unsigned char>& rvb) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, chemin))
    return false;
  image.format = PNG_FORMAT_RGB;
  if (image.width != L || image.height != H) {
    png_image_free(&image);
    return false;
  }
  rvb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rvb.data(), 0, nullptr) != 0;
}

// A number of the command line; false when it is not one.
bool nombre(const char* a, int* n) {
  char* fin = nullptr;
  long v = std::strtol(a, &fin, 10);
  if (fin == a || *fin != 0 || v < -100000 || v > 100000)
    return false;
  *n = static_cast<int>(v);
  return true;
}

unsigned long rvb_de(const std::vector<unsigned char>& rvb, int x, int y) {
  const unsigned char* p = rvb.data() + 3 * (y * L + x);
  return static_cast<unsigned long>(p[0]) << 16 | static_cast<unsigned long>(p[1]) << 8 | p[2];
}

} // namespace

int main(int argc, char** argv) {
  int x0 = 0, y0 = 0, l = 0, h = 0, fx = -100, fy = -100;
  if ((argc != 6 && argc != 8) || !nombre(argv[2], &x0) || !nombre(argv[3], &y0) ||
      !nombre(argv[4], &l) || !nombre(argv[5], &h) || l < 1 || h < 1 ||
      (argc == 8 && (!nombre(argv[6], &fx) || !nombre(argv[7], &fy)))) {
    std::fprintf(stderr, "usage: racine_x11 PNG X Y L H [FX FY]\n");
    return 2;
  }
  std::vector<unsigned char> ecran;
  if (!lit(argv[1], ecran)) {
    std::fprintf(stderr, "racine_x11: %s is no 640 x 480 PNG\n", argv[1]);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "racine_x11: no display\n");
    return 2;
  }
  const Window racine = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, racine, &a);
  XImage* im = XGetImage(d, racine, 0, 0, static_cast<unsigned>(a.width),
                         static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (im == nullptr || im->red_mask != 0xFF0000 || im->green_mask != 0xFF00 ||
      im->blue_mask != 0xFF) {
    std::fprintf(stderr, "racine_x11: the root is not 24-bit colour\n");
    XCloseDisplay(d);
    return 2;
  }
  long fautes = 0;
  for (int py = 0; py < a.height; py++)
    for (int px = 0; px < a.width; px++) {
      const bool dedans = px >= x0 && px < x0 + l && py >= y0 && py < y0 + h;
      const int x = dedans ? static_cast<int>(static_cast<long>(px - x0) * L / l) : -1;
      const int y = dedans ? static_cast<int>(static_cast<long>(py - y0) * H / h) : -1;
      if (dedans && x >= fx && x < fx + FLECHE_L && y >= fy && y < fy + FLECHE_H)
        continue;
      const unsigned long attendu = dedans ? rvb_de(ecran, x, y) : 0;
      const unsigned long vu = XGetPixel(im, px, py) & 0xFFFFFF;
      if (vu != attendu && fautes++ == 0)
        std::fprintf(stderr, "racine_x11: (%d, %d) is %06lx, not %06lx (screen %d, %d)\n", px,
                     py, vu, attendu, x, y);
    }
  XDestroyImage(im);
  XCloseDisplay(d);
  if (fautes > 0)
    std::fprintf(stderr, "racine_x11: %ld of %d x %d pixels wrong\n", fautes, a.width, a.height);
  return fautes > 0 ? 1 : 0;
}
