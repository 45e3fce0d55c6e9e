// canvas-ops: reads the GDI oracle's operation language on standard input and
// writes what the software canvas draws, in the oracle's own output forms, so
// that `diff <(canvas-ops < ops) <(gdi-oracle < ops)` shows any difference
// from GDI.  Timed blocks print their own timings.  With --rows the canvas
// gathers its spans and paints them row by row (the faces' path); --tiers
// names the vector tiers this processor runs (SORIKA_CPU picks one).
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "instruments/canvas_script.h"
#include "render/cpu_tier.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc > 1 && std::strcmp(argv[1], "--tiers") == 0) {
        // The tiers this processor runs, for the checks that run each.
        for (const sorika::CpuTier tier : sorika::ProcessorTiers())
            std::printf("%s\n", sorika::CpuTierName(tier));
        return 0;
    }
    sorika::ActiveCpuTier();
    sorika::CanvasScriptLimits limits;
    limits.gatherRows = argc > 1 && std::strcmp(argv[1], "--rows") == 0;
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const sorika::CanvasScriptResult result = sorika::RunCanvasScript(text, limits);
    std::fwrite(result.output.data(), 1, result.output.size(), stdout);
    std::fflush(stdout);
    if (!result.error.empty()) std::fprintf(stderr, "canvas-ops: %s\n", result.error.c_str());
    return result.status;
}
