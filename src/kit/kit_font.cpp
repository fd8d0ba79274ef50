// Kit fonts and text drawing.
#include "kit/kit_font.h"

#include "kit/kit_internal.h"

void KitFontsStop() {}
