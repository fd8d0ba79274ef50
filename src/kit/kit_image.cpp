// Kit pictures: loading, sub-pictures, drawable pictures and drawing.
#include "kit/kit_image.h"

#include "kit/kit_internal.h"

void KitImagesStart() {}
void KitImagesStop() {}
SDL_Texture* KitDrawableTexture(int) { return nullptr; }

int LoadImageFile(const char*) { return -1; }
int DeleteImage(int) { return -1; }
int ReloadAllGraphics() { return 0; }
