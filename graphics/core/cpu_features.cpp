// Asking the processor for its instruction sets, once each.
#include "graphics/core/cpu_features.h"

namespace graphics {
namespace {

// Answers processor feature queries from a table that cpuHas fills through ask on its first call;
// later calls only index it.
bool ask(CpuFeature feature) {
#if PALETTE8_X86
    switch (feature) {
        case CpuFeature::Ssse3: return __builtin_cpu_supports("ssse3");
        case CpuFeature::Sse41: return __builtin_cpu_supports("sse4.1");
        case CpuFeature::Avx2: return __builtin_cpu_supports("avx2");
        case CpuFeature::Avx512Bw:
            // One missing set makes the whole answer false: AVX-512 BW without BMI2 does not
            // count.
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
        case CpuFeature::Avx512Vbmi:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vbmi");
    }
#endif
    (void)feature;
    return false;
}

}  // namespace

bool cpuHas(CpuFeature feature) {
    // The order must match CpuFeature's enumerators, since the value is the index: Avx2 is 2 and
    // reads the third answer. A new enumerator needs its entry here too.
    static const bool answers[] = {ask(CpuFeature::Ssse3), ask(CpuFeature::Sse41), ask(CpuFeature::Avx2),
                                   ask(CpuFeature::Avx512Bw), ask(CpuFeature::Avx512Vbmi)};
    return answers[static_cast<int>(feature)];
}

}  // namespace graphics
