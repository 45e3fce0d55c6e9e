/*
 * Maps tiers to names through one table and picks the tier to run. ActiveCpuTier feeds the
 * detected tier and the environment setting through CappedTier, then keeps the result in a static,
 * so later changes to the variable have no effect. CappedTier itself depends only on its
 * arguments.
 */
#include "render/cpu_tier.h"

#include <cstdio>
#include <cstdlib>

namespace sorika {

namespace {
// Rows stay narrowest first because ProcessorTiers returns them in this order. A tier without a
// row would be named "baseline".
constexpr struct {
    CpuTier tier;
    const char* name;
} kTiers[] = {{CpuTier::Baseline, "baseline"}, {CpuTier::Avx2, "avx2"}};
}  // namespace

const char* CpuTierName(CpuTier tier) {
    for (const auto& t : kTiers) {
        if (t.tier == tier) return t.name;
    }
    return "baseline";
}

std::optional<CpuTier> CpuTierNamed(std::string_view name) {
    for (const auto& t : kTiers) {
        if (name == t.name) return t.tier;
    }
    return std::nullopt;
}

CpuTier ProcessorTier() {
#if defined(__x86_64__) || defined(__i386__)
    // The run-time library's check asks the processor and whether the
    // operating system saves the wide registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return CpuTier::Avx2;
#endif
    return CpuTier::Baseline;
}

CpuTier CappedTier(CpuTier processor, const char* setting) {
    if (setting == nullptr || *setting == '\0') return processor;
    const std::optional<CpuTier> cap = CpuTierNamed(setting);
    if (!cap) return CpuTier::Baseline;
    // Enumerator order decides, so a setting can only lower the tier: "avx2" on a Baseline
    // processor stays Baseline.
    return *cap < processor ? *cap : processor;
}

CpuTier ActiveCpuTier() {
    static const CpuTier tier = [] {
        const char* setting = std::getenv("SORIKA_CPU");
        // Checked here because CappedTier's result for an unknown name looks the same as for
        // "baseline".
        if (setting != nullptr && *setting != '\0' && !CpuTierNamed(setting))
            std::fprintf(stderr, "sorika: SORIKA_CPU=%s names no tier (baseline, avx2): using baseline\n",
                         setting);
        return CappedTier(ProcessorTier(), setting);
    }();
    return tier;
}

std::vector<CpuTier> ProcessorTiers() {
    std::vector<CpuTier> tiers;
    for (const auto& t : kTiers) {
        if (t.tier <= ProcessorTier()) tiers.push_back(t.tier);
    }
    return tiers;
}

}  // namespace sorika
