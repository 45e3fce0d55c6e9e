// Which vector variants a process uses: the processor's widest tier, capped
// by SORIKA_CPU.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/cpu_tier.h"

namespace sorika {
namespace {

TEST(CpuTier, TheSettingCapsTheProcessorsTier) {
    struct Case {
        CpuTier processor;
        const char* setting;
        CpuTier used;
    } cases[] = {
        {CpuTier::Avx2, nullptr, CpuTier::Avx2},
        {CpuTier::Avx2, "", CpuTier::Avx2},
        {CpuTier::Avx2, "avx2", CpuTier::Avx2},
        {CpuTier::Avx2, "baseline", CpuTier::Baseline},
        {CpuTier::Baseline, "avx2", CpuTier::Baseline},  // a cap never raises
        {CpuTier::Baseline, nullptr, CpuTier::Baseline},
        // Names no tier: the baseline, which every processor runs.
        {CpuTier::Avx2, "avx512f", CpuTier::Baseline},
        {CpuTier::Avx2, "AVX2", CpuTier::Baseline},
        {CpuTier::Avx2, "avx2 ", CpuTier::Baseline},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CappedTier(c.processor, c.setting), c.used) << (c.setting ? c.setting : "(unset)");
}

TEST(CpuTier, NamesReadBackAndTheProcessorsTiersEndAtItsOwn) {
    for (const CpuTier tier : {CpuTier::Baseline, CpuTier::Avx2})
        EXPECT_EQ(CpuTierNamed(CpuTierName(tier)), tier);
    const auto tiers = ProcessorTiers();
    ASSERT_FALSE(tiers.empty());
    EXPECT_EQ(tiers.front(), CpuTier::Baseline);
    EXPECT_EQ(tiers.back(), ProcessorTier());
}

TEST(CpuTier, ThisProcessUsesTheCappedTier) {
    EXPECT_EQ(ActiveCpuTier(), CappedTier(ProcessorTier(), std::getenv("SORIKA_CPU")));
}

}  // namespace
}  // namespace sorika
