// canvas-ops: reads the GDI oracle's operation language on standard input and
// writes what the software canvas draws, in the oracle's own output forms, so
// that `diff <(canvas-ops < ops) <(gdi-oracle < ops)` shows any difference
// from GDI.  Timed blocks print their own timings.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "instruments/canvas_script.h"

int main() {
    std::ios::sync_with_stdio(false);
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const sorika::CanvasScriptResult result = sorika::RunCanvasScript(text);
    std::fwrite(result.output.data(), 1, result.output.size(), stdout);
    std::fflush(stdout);
    if (!result.error.empty()) std::fprintf(stderr, "canvas-ops: %s\n", result.error.c_str());
    return result.status;
}
