/*
 * Counts the live CacheAsideScope objects per thread; Active is true while the calling thread
 * holds one.
 */
#include "render/cache_aside.h"

namespace zavo {

namespace {

thread_local int asideScopes = 0;

}  // namespace

CacheAsideScope::CacheAsideScope() { ++asideScopes; }
CacheAsideScope::~CacheAsideScope() { --asideScopes; }
bool CacheAsideScope::Active() { return asideScopes > 0; }

}  // namespace zavo
