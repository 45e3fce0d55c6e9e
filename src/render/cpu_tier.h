// The instruction sets the canvas's vector code is built for, and the one
// this process uses: the widest the processor runs, capped by the
// environment variable SORIKA_CPU ("baseline" or "avx2"), so each variant
// can be checked on a machine that has a wider one.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace sorika {

// Narrowest first: a tier runs everything the ones before it run.
enum class CpuTier { Baseline, Avx2 };

const char* CpuTierName(CpuTier tier);
std::optional<CpuTier> CpuTierNamed(std::string_view name);

// The widest tier this processor (and its operating system) can run.
CpuTier ProcessorTier();

// processor capped by the setting's tier; a setting that names no tier
// caps at the baseline.  Null or empty: no cap.
CpuTier CappedTier(CpuTier processor, const char* setting);

// The tier this process uses, worked out once, on the first call, from the
// processor and SORIKA_CPU.  A value of SORIKA_CPU that names no tier is
// said once on stderr.  Programs call it at start so that says so early.
CpuTier ActiveCpuTier();

// Every tier this processor runs, narrowest first: the tools that check
// each variant run themselves once for each.
std::vector<CpuTier> ProcessorTiers();

}  // namespace sorika
