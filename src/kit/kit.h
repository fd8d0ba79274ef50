// The platform kit: every operation the game needs of the machine, as plain
// functions over int handles. Only src/kit/ includes SDL or another platform
// library; game code includes this header and nothing below it.
#pragma once

#include "kit/kit_core.h"
#include "kit/kit_file.h"
#include "kit/kit_font.h"
#include "kit/kit_image.h"
#include "kit/kit_input.h"
#include "kit/kit_movie.h"
#include "kit/kit_sound.h"
#include "kit/kit_text.h"
#include "kit/kit_web.h"
