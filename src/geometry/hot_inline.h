#pragma once

// For the few small functions of the innermost ray loops (box tests, queue
// steps): inlined whole into their callers, whatever the compiler's own
// weighing, so their values stay in registers.
// ZAVO_INLINE_LAMBDA, after a lambda's parameters, does the same for it.
#if defined(__GNUC__)
#define ZAVO_INLINE [[gnu::always_inline]] inline
#define ZAVO_INLINE_LAMBDA __attribute__((always_inline))
#else
#define ZAVO_INLINE inline
#define ZAVO_INLINE_LAMBDA
#endif
