// Marks a hot pixel loop to be compiled twice on x86-64, for AVX2 and for the baseline, the loader
// picking the one the processor runs. What the loop calls must be inlined into it for both copies
// to get their own vector code. Elsewhere, and under ThreadSanitizer (whose runtime is not ready
// when the loader runs the choosing function), the loop is compiled once.
#pragma once

#if defined(__x86_64__) && defined(__ELF__) && !defined(__SANITIZE_THREAD__)
#define AVX2_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define AVX2_CLONES
#endif
