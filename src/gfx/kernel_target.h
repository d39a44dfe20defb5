// Pixel kernels are compiled twice on x86-64 with GCC, for the baseline and
// for AVX2, and the loader picks the variant the processor runs (an ifunc);
// the program stays portable while wide vectors are used where they exist.
// Elsewhere (other compilers, whose callers would have to see the variants
// too; NEON on 64-bit ARM) the baseline is all there is.
#pragma once

#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
#define VANTORO_PIXEL_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define VANTORO_PIXEL_KERNEL
#endif
