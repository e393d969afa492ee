/*
 * Views a lone "{" straight from the held characters when it can; otherwise skips to `to` and
 * scans with Next.
 */
#include "scene/cg_scanner.h"

void CGScanner::SkipHeldToNext(const char* to, int lineFeeds) {
  const char* const after = ViewLoneBrace(to, zavo::detail::GetArea::End(*source_), lineFeeds);
  if (after == nullptr) {
    SkipHeld(to, lineFeeds);
    Next();
    return;
  }
  zavo::detail::GetArea::Advance(*source_, after + 1 - zavo::detail::GetArea::Next(*source_));
}
