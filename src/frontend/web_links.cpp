// The addresses the start menu's LINKS entries open: configuration values,
// the one place to set them (the README's "Web links" says so). Until the
// real addresses are known they are placeholders under the reserved
// ".example" domain, which reach no real site. Each must be an https:// or
// http:// address of printable characters without spaces: the kit refuses
// anything else.
#include "frontend/frontend.h"

const char* const webLinkUrls[WEB_LINK_COUNT] = {
    "https://velmora.example/tc/",                  // WEB_LINK_SITE_CHINESE
    "https://velmora.example/jp/",                  // WEB_LINK_SITE_JAPANESE
    "https://facebook.example/velmora",             // WEB_LINK_FACEBOOK
    "https://twitter.example/velmora",              // WEB_LINK_TWITTER
    "https://store.example/app/velmora/community",  // WEB_LINK_STEAM
};
