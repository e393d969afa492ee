/*
 * Converts a 16.16 fixed-point glyph coordinate to a double.
 */
#include "editor/import/glyph_fixed.h"

double FixedToDouble(GlyphFixed fixed) { return fixed.value + fixed.fract / 65535.0; }
