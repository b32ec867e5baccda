#pragma once
// The build targets every x86-64 CPU, and that baseline has no bit-count instruction: there a
// std::popcount is a library call. Functions that count bits in their inner loops carry
// PLINVOR_BIT_COUNT_CLONES: on x86-64 they are compiled twice, for the baseline and with the
// instruction, and the program loader picks the variant this CPU supports. Elsewhere the mark
// does nothing. Counting helpers they call must be inline so that each variant gets its own.
//
// Sanitizer builds go without: the loader runs the variant choice before the sanitizer's
// runtime is up, and the instrumented choice would crash there.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define PLINVOR_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define PLINVOR_SANITIZED 1
#endif

#if defined(__x86_64__) && defined(__ELF__) && defined(__has_attribute) && \
    !defined(PLINVOR_SANITIZED)
#if __has_attribute(target_clones)
#define PLINVOR_BIT_COUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#endif
#endif

#ifndef PLINVOR_BIT_COUNT_CLONES
#define PLINVOR_BIT_COUNT_CLONES
#endif
