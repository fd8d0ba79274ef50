// Text drawing: bitmap-font text cut from the font sheets of graphic slots,
// kit-font text with its inline codes, and the button icons.
#pragma once

constexpr int TEXT_BUFFER_BYTES = 512;

extern int spriteTextBlendMode;
extern int spriteTextBlendParam;
extern int spriteTextOutlineColour[3];
extern int buttonIconOffsetX;
extern int buttonIconOffsetY;
extern double buttonIconScaleOffset;
extern int buttonIconBlendMode;
extern int buttonIconBlendParam;
// The scratch string screens format into before drawing.
extern char textBuffer[TEXT_BUFFER_BYTES];

// Draws the printable characters among the first positions bytes of text
// (at most the 512 of its copy), each stretched to size x size logical pixels
// and advanced by spacing, in (r, g, b); outline above 0 first draws eight
// copies that far off in the sprite-text outline colour. Afterwards the
// sprite-text blend is 1, 255 and the outline colour black again.
void DrawSpriteText(const char* text, double x, double y, double size, double spacing, int slot, int positions,
                    int r, int g, int b, int outline, int nearest);
void DrawSpriteGlyph(int character, double x, double y, double size, int slot, int nearest);
void SetSpriteTextOutlineColour(int r, int g, int b, double brightness);
void SetSpriteTextBlend(int mode, int param);

// Draws a string of kit font `font` (0..17) at a logical position. spacing
// above 0 is the line height of "@", below 0 a fixed pitch of -spacing.
// limitOrOutline above 0 draws that many bytes, 0 the string, -1..-100 the
// string with a four-way black outline of that width, below -100 with an
// eight-way outline of width -value - 100. Returns 0.
int DrawFontText(const char* text, double x, double y, int font, int spacing, int r, int g, int b,
                 int limitOrOutline);
// The advance width of a string in kit font `font` (0 for a font that is not loaded).
int GetFontTextWidth(const char* text, int font);
// One kit-font draw with the blend last set; scalePosition converts a
// logical position to back-buffer pixels.
void DrawFontString(const char* text, double x, double y, int r, int g, int b, int font, int scalePosition);

// icon 0..3 the arrow turned by icon x 90 degrees; 4..19 the button or key of
// action icon - 3 in the row of the input in use; 20 and up cell icon - 19 of
// row 0. A negative icon draws nothing.
void DrawButtonIcon(double x, double y, int icon, double scale);
void SetButtonIconBlend(int mode, int param);
void SetButtonIconOffset(int dx, int dy, double scaleOffset);
void ResetButtonIconOffset();

// Upper-cases the first 128 bytes of textBuffer in place.
void UppercaseTextBuffer();
