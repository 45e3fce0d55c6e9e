// An interpreter of the GDI oracle's operation language that draws on the
// software canvas and writes what the oracle writes, byte for byte: one
// operation a line (size, rect, circle, ellipse, chord, poly, line, cliprect,
// clipellipse, noclip, region, image, testimage, stretch, copy, dump, hex,
// mask, and timed "bench N ... end" blocks).  Numbers are read as the oracle
// reads them (C strtol, base 0, saturating at 32 bits); input is taken as
// the oracle's text-mode standard input sees it (CR LF ends a line, Ctrl-Z
// ends the input).
#pragma once

#include <string>
#include <string_view>

namespace sorika {

struct CanvasScriptResult {
    std::string output;  // the bytes the oracle writes on standard output
    std::string error;   // a message for an operation the language lacks
    int status = 0;      // 0, or 2 after an unknown operation (which stops the run)
};

// Bounds on what a script may ask for.  Canvases and images beyond
// maxPixels are refused (left empty); a timed block of more passes than
// maxBenchPasses stops the run with status 2.
struct CanvasScriptLimits {
    long long maxPixels = 1LL << 26;
    int maxBenchPasses = 1 << 30;
    // Draw with the canvas gathering its spans and painting them row by row
    // (BeginRows .. EndRows) up to each output and at the end of each timed
    // pass: the same pixels by the other path.
    bool gatherRows = false;
};

CanvasScriptResult RunCanvasScript(std::string_view text, const CanvasScriptLimits& limits = {});

}  // namespace sorika
