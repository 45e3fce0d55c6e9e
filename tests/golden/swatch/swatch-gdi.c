/* swatch-gdi SCHEME W H MODE STATE > out.ppm: draws on a W x H bitmap, first filled
 * with 0x123456, what a colour swatch of the design dialog draws for one
 * draw-item message, and writes the bitmap as a binary PPM.
 *
 * MODE frame:  DrawFrameControl(DFC_BUTTON, DFCS_BUTTONPUSH [| DFCS_PUSHED])
 *              over the whole bitmap, nothing else.
 * MODE swatch: the whole swatch: with the focus bit a FrameRect with the
 *              stock black brush and the rectangle shrunk by one; then the
 *              pressed frame and the rectangle shrunk by one, or the raised
 *              frame and the rectangle (l + 1, t + 1, r - 2, b - 2); then a
 *              FillRect in 0x2080E0 (RRGGBB).
 * STATE: the draw-item state, 0, 1 (selected), 16 (focus) or 17.
 *
 * SCHEME: the five system colours a push-button frame is drawn in are first
 * set, so the pixels do not depend on the prefix's colour scheme: "classic"
 * (the Windows 2000 scheme, whose 3-D light is the button face) or "marked"
 * (the same with a 3-D light of its own, so every colour tells its role).
 * Exit 2 for bad arguments, 1 when GDI fails. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <io.h>
#include <fcntl.h>

int main(int argc, char **argv) {
  static const INT indices[5] = {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
                                 COLOR_3DDKSHADOW, COLOR_3DLIGHT};
  static const COLORREF schemes[2][5] = {
      {RGB(212, 208, 200), RGB(128, 128, 128), RGB(255, 255, 255), RGB(64, 64, 64), RGB(212, 208, 200)},
      {RGB(212, 208, 200), RGB(128, 128, 128), RGB(255, 255, 255), RGB(64, 64, 64), RGB(227, 223, 224)}};
  const COLORREF *scheme;
  int w, h, swatch, x, y, i;
  unsigned state;
  BITMAPINFO bi;
  void *bits;
  unsigned *px;
  HDC dc;
  HBITMAP bmp;
  RECT r;
  if (argc != 6) return 2;
  if (strcmp(argv[1], "classic") == 0) scheme = schemes[0];
  else if (strcmp(argv[1], "marked") == 0) scheme = schemes[1];
  else return 2;
  w = atoi(argv[2]);
  h = atoi(argv[3]);
  swatch = strcmp(argv[4], "swatch") == 0;
  state = (unsigned)atoi(argv[5]);
  if (w <= 0 || h <= 0 || (!swatch && strcmp(argv[4], "frame") != 0)) return 2;
  if (!SetSysColors(5, indices, scheme)) return 1;
  for (i = 0; i < 5; ++i)
    if (GetSysColor(indices[i]) != scheme[i]) return 1;

  memset(&bi, 0, sizeof bi);
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  dc = CreateCompatibleDC(NULL);
  bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  if (!dc || !bmp) return 1;
  SelectObject(dc, bmp);
  px = (unsigned *)bits;
  for (i = 0; i < w * h; ++i) px[i] = 0x123456;

  SetRect(&r, 0, 0, w, h);
  if (!swatch) {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | ((state & ODS_SELECTED) ? DFCS_PUSHED : 0));
  } else {
    HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x80, 0xE0));
    if (state & ODS_FOCUS) {
      FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
      InflateRect(&r, -1, -1);
    }
    if (state & ODS_SELECTED) {
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
      InflateRect(&r, -1, -1);
    } else {
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
      SetRect(&r, r.left + 1, r.top + 1, r.right - 2, r.bottom - 2);
    }
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  GdiFlush();

  _setmode(_fileno(stdout), _O_BINARY);
  printf("P6\n%d %d\n255\n", w, h);
  for (y = 0; y < h; ++y)
    for (x = 0; x < w; ++x) {
      unsigned p = px[y * w + x];
      putchar((p >> 16) & 255); putchar((p >> 8) & 255); putchar(p & 255);
    }
  DeleteDC(dc);
  DeleteObject(bmp);
  return 0;
}
