// Which vector units the processor has beyond the x86-64 baseline, asked once. The loops that
// use them are compiled for those units alone and chosen at run time.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define HAS_X86_VECTOR_FORMS 1

namespace row_loops {

inline bool processor_has_avx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return has;
}

// AVX-512 BW and VL: 16-bit lanes permuted across a whole 256-bit vector, masked loads and stores.
inline bool processor_has_avx512_words() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx512bw") != 0 &&
                                                       __builtin_cpu_supports("avx512vl") != 0);
    return has;
}

} // namespace row_loops

#else
#define HAS_X86_VECTOR_FORMS 0
#endif
