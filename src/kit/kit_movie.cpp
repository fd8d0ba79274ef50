// Kit movie playback.
#include "kit/kit_movie.h"

#include "kit/kit_internal.h"

void KitMovieStop() {}
