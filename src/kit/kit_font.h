// Kit fonts: font handles found by family name, text drawing and measuring.
#pragma once

#include <string>
#include <vector>

// Font types: bit 0 adds an edge around every glyph in the edge colour; the
// bits 0x02, 0x10 and 0x20 (the anti-aliasing kinds) draw grey-level glyphs,
// without them glyphs are one-bit. So 2 is anti-aliased and 35 (0x23)
// anti-aliased with an edge.
constexpr int KIT_FONT_EDGE = 0x01;
constexpr int KIT_FONT_ANTIALIASED = 0x32;

// Installs a font file for this process only (the fonts of "data/font/");
// 0 when it could be read, -1 when missing or not a font.
int InstallPrivateFont(const char* path);

// A font of a face found by its family name. size is the pixel height of the
// face's em square; thickness 0..9 is the weight in hundreds (4 regular,
// 7 bold). charSet is the character set of the text it draws (0 default,
// 1 Shift-JIS, 3 Big5). edgeSize -1 takes one pixel. italic is not drawn.
// handle -1 makes a new handle; a live handle is made again in place.
// Returns the handle (never 0), or -1 when no face can be had.
int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet = -1,
                       int edgeSize = -1, int italic = 0, int handle = -1);
// Deletes every font handle made by CreateFontToHandle.
int ResetAllFonts();
int DeleteFontHandle(int handle);
// 0, or -1 for a handle that is not a font.
int GetFontParameters(int handle, int* size, int* thickness, int* fontType);

// A colour value for the text calls: red, green and blue 0..255.
unsigned int MakeColourValue(int red, int green, int blue);
// Draws text (bytes in the font's character set) with its cell's top left at
// (x, y) in back-buffer pixels. An edge font draws its edge in edgeColour
// first. vertical is not drawn (the game's text is all horizontal).
// 0, or -1 for an invalid handle (nothing is drawn).
int DrawTextWithFont(int x, int y, const char* text, unsigned int colour, int handle, unsigned int edgeColour = 0,
                     int vertical = 0);
// The advance width in pixels of length bytes of text (-1: up to its end).
int MeasureTextWidth(const char* text, int length, int handle);
// printf-style text in the kit's default font (the developer overlays).
int DrawFormattedText(int x, int y, unsigned int colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Which free face stands in for a face this machine does not have, one line
// per face, each given once: the game writes them into its debug log.
std::vector<std::string> TakeFontFallbackNotes();
// The file a font handle draws from ("" for an invalid handle).
std::string GetFontFile(int handle);
