#pragma once

// The coroutine library names in namespace std, whichever standard library is in use.
// libc++ 13 (the browser build's) ships them only in <experimental/coroutine>; the compiler
// then looks its traits up there itself, so only the names our code spells are brought into
// std. ENGINE_SYMMETRIC_TRANSFER says whether an awaiter may hand the next coroutine back from
// await_suspend: the WebAssembly target can only do that with tail calls, which its compiler
// (clang 14) gets wrong elsewhere, so nested sequences are resumed by plain calls there.

#if __has_include(<coroutine>)
#include <coroutine>
#define ENGINE_SYMMETRIC_TRANSFER 1
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if defined(__EMSCRIPTEN__)
#undef ENGINE_SYMMETRIC_TRANSFER
#endif
