/* dib-check FILE.bmp > out.ppm: reads a bitmap file with a 40-byte info
 * header the plain way (colour table right behind the header, pixels right
 * behind the table, short reads leave zeros), makes a display bitmap with
 * CreateDIBitmap on the screen's context and writes that bitmap's pixels,
 * read back as 32 bits top-down, as a binary PPM.  Exit 1 when refused. */
#include <windows.h>
#include <stdio.h>
#include <io.h>
#include <fcntl.h>

int main(int argc, char **argv) {
  int own = argc == 3 && strcmp(argv[1], "-own") == 0; /* skip a longer header's rest */
  HANDLE f; DWORD got; BYTE fh[14]; BITMAPINFOHEADER ih; DWORD P; LONG S, N;
  BITMAPINFO *bi; BYTE *bits; HDC screen; HBITMAP bmp; BITMAP bm; unsigned *out; BITMAPINFO q; int x, y;
  if (own) { argv[1] = argv[2]; argc = 2; }
  if (argc != 2) return 2;
  f = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (f == INVALID_HANDLE_VALUE) { fprintf(stderr, "open\n"); return 1; }
  if (!ReadFile(f, fh, 14, &got, NULL) || got != 14 || fh[0] != 'B' || fh[1] != 'M') { fprintf(stderr, "fh\n"); return 1; }
  if (!ReadFile(f, &ih, 40, &got, NULL) || got != 40 || ih.biCompression != 0) { fprintf(stderr, "ih\n"); return 1; }
  if (own && ih.biSize > 40) SetFilePointer(f, ih.biSize - 40, NULL, FILE_CURRENT);
  if (own) ih.biSize = 40;
  if (ih.biBitCount >= 16) P = 0;
  else if (ih.biClrUsed) P = ih.biClrUsed * 4;
  else P = ih.biBitCount == 1 ? 8 : ih.biBitCount == 4 ? 64 : ih.biBitCount == 8 ? 1024 : 0;
  bi = (BITMAPINFO *)LocalAlloc(LMEM_ZEROINIT, 40 + P);
  if (!bi) { fprintf(stderr, "alloc1\n"); return 1; }
  if (!ReadFile(f, (BYTE *)bi + 40, P, &got, NULL)) { fprintf(stderr, "read1\n"); return 1; }
  S = ((ih.biWidth * ih.biBitCount + 31) / 32 * 32) / 8;
  N = S * ih.biHeight;
  if (N <= 0) { fprintf(stderr, "N\n"); return 1; }
  bits = (BYTE *)LocalAlloc(LMEM_ZEROINIT, N);
  if (!bits) { fprintf(stderr, "alloc2\n"); return 1; }
  if (!ReadFile(f, bits, N, &got, NULL)) { fprintf(stderr, "read2\n"); return 1; }
  CloseHandle(f);
  memcpy(bi, &ih, 40);
  screen = GetDC(NULL);
  bmp = CreateDIBitmap(screen, &ih, CBM_INIT, bits, bi, DIB_RGB_COLORS);
  if (!bmp) { fprintf(stderr, "CreateDIBitmap\n"); return 1; }
  GetObjectA(bmp, sizeof bm, &bm);
  out = (unsigned *)calloc((size_t)bm.bmWidth * bm.bmHeight, 4);
  memset(&q, 0, sizeof q);
  q.bmiHeader.biSize = 40; q.bmiHeader.biWidth = bm.bmWidth; q.bmiHeader.biHeight = -bm.bmHeight;
  q.bmiHeader.biPlanes = 1; q.bmiHeader.biBitCount = 32; q.bmiHeader.biCompression = BI_RGB;
  if (GetDIBits(screen, bmp, 0, bm.bmHeight, out, &q, DIB_RGB_COLORS) != bm.bmHeight) { fprintf(stderr, "GetDIBits\n"); return 1; }
  ReleaseDC(NULL, screen);
  fprintf(stderr, "display bits %d\n", bm.bmBitsPixel);
  _setmode(_fileno(stdout), _O_BINARY);
  printf("P6\n%ld %ld\n255\n", bm.bmWidth, bm.bmHeight);
  for (y = 0; y < bm.bmHeight; ++y)
    for (x = 0; x < bm.bmWidth; ++x) {
      unsigned p = out[(size_t)y * bm.bmWidth + x];
      putchar((p >> 16) & 255); putchar((p >> 8) & 255); putchar(p & 255);
    }
  return 0;
}
