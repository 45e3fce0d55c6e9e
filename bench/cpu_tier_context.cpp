// Each benchmark program's report names the vector tier the canvas ran at
// (the context's "cpu tier"), so runs at different tiers are not compared
// unawares.
#include <benchmark/benchmark.h>

#include "render/cpu_tier.h"

namespace {
const bool kTierNamed =
    (benchmark::AddCustomContext("cpu tier", sorika::CpuTierName(sorika::ActiveCpuTier())), true);
}  // namespace
