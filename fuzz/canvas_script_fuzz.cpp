// Fuzzes the interpreter of the oracle's operation language, and through it
// every canvas primitive with arbitrary coordinates, colours, clips and
// images.  Besides the sanitizers' checks: a run ends with status 0 or 2, and
// a status of 2 always comes with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "instruments/canvas_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small canvases and few timed passes keep each run short; the drawing
    // code is the same whatever the limits are.
    sorika::CanvasScriptLimits limits;
    limits.maxPixels = 1 << 16;
    limits.maxBenchPasses = 4;
    // Inputs of odd length draw through the gathered rows (the large faces' path).
    limits.gatherRows = size % 2 == 1;
    const sorika::CanvasScriptResult result =
        sorika::RunCanvasScript(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    if (result.status != 0 && result.status != 2) std::abort();
    if ((result.status == 2) == result.error.empty()) std::abort();
    return 0;
}
