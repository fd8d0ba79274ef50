// Kit file layer.
#include "kit/kit_file.h"
