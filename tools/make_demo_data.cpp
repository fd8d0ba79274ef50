// Writes a small synthetic data set that the game runs on: placeholder
// pictures for every graphic slot, tones for every sound slot, one music track
// with a loop point, text tables in the three languages, free fonts under the
// names the game loads, area map 8, the collision masks, the loop table and
// a short opening movie.
// Nothing in it comes from any other game. The output is the same on every
// run, so a changed file always means a changed generator.
//
//   make_demo_data <folder>    writes <folder>/pack and <folder>/data
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "movie_writer.h"
#include "picture_canvas.h"
#include "picture_files.h"
#include "png_writer.h"
#include "sound_writer.h"
#include "text_encoding.h"

namespace fs = std::filesystem;

namespace {

fs::path outputRoot;
std::vector<std::string> failures;

void Check(bool ok, const std::string& what) {
  if (!ok) failures.push_back(what);
}

std::string Prepare(const std::string& relative) {
  const fs::path path = outputRoot / relative;
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  return path.string();
}

void WriteBytes(const std::string& relative, const std::string& bytes) {
  std::ofstream out(Prepare(relative), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  Check(static_cast<bool>(out), relative);
}

bool EndsWith(const std::string& text, const char* ending) {
  const size_t length = std::strlen(ending);
  return text.size() >= length && text.compare(text.size() - length, length, ending) == 0;
}

// By the file's ending: PNG, TGA (32-bit, top row first) or BMP (32-bit).
void WritePicture(const std::string& relative, const PictureCanvas& canvas) {
  if (EndsWith(relative, ".png")) {
    Check(WritePngFile(Prepare(relative), canvas.width, canvas.height, canvas.pixels), relative);
  } else if (EndsWith(relative, ".tga")) {
    WriteBytes(relative, EncodeTgaBytes(canvas.width, canvas.height, canvas.pixels, 32, false, true));
  } else {
    WriteBytes(relative, EncodeBmpBytes(canvas.width, canvas.height, canvas.pixels, 32));
  }
}

// ---------------------------------------------------------------------------
// Fonts of Debian packages (fonts-dejavu-core, fonts-wqy-microhei).

const char kDejaVuBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char kDejaVuMonoBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
const char kDejaVuSerifBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const char kDejaVuCondensedBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
const char kMicroHei[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// ---------------------------------------------------------------------------
// Graphic slots. The game's slot table, folder by folder: "slot=name" pairs.

struct SlotFolder {
  const char* folder;
  const char* ending;
  const char* slots;
};

const SlotFolder kSlotFolders[] = {
    {"pack/gfx/bg/", "_a.png",
     "21=bg0 23=bg1 43=bg2 44=bg3 71=bg4 74=bg5 75=bg2b 86=title 87=title2 89=bg6 90=sky 92=hill 93=firem "
     "94=prpr 97=skytown 104=lab 109=park 112=void 114=town 128=rainbow 129=underwater 142=ccave "
     "143=rainbow2 144=ccave2 145=motherbg1 146=motherbg2 147=3dsky 148=moon 149=bonus 153=shopboss "
     "155=street 160=cave 173=stage 180=forest 190=tree 191=beachn 195=x6 196=x6bg 197=skytownb "
     "198=bigtree 199=towns 209=title3 217=avelibg 218=rush"},
    {"pack/gfx/eff/", "_a.png",
     "91=focus 118=wind2 132=star 133=starb 134=slash 135=slash2 137=ballb 138=cyber 175=wind 179=circle "
     "205=x5 206=bshield 207=spark 219=starc 220=flash 221=cyberexit"},
    {"pack/gfx/event/", "_a.png", "80=chatw 81=chatn 103=chatbgx"},
    {"pack/gfx/font/", "_a.png", "9=2 39=4 139=damage 140=damage2 183=6"},
    {"pack/gfx/font/", "_a.tga", "7=1 38=3 170=5"},
    {"pack/gfx/help/", "_a.png", "178=0"},
    {"pack/gfx/obj/boss/", "_a.png",
     "19=boss4 24=boss5 30=boss6 31=boss7 33=boss8 36=boss9 37=boss9b 40=boss1 41=boss10 52=boss12 "
     "53=boss13 54=boss13b 73=boss16 100=golem 141=boss3n 159=boss17 166=boss18 172=boss11n 181=boss17b "
     "182=boss17c 200=boss19 216=boss19b"},
    {"pack/gfx/obj/eff/", "_a.png",
     "5=effect 11=projectile 15=led 22=heffect 26=explos 32=effectb 34=wba 58=yeffect 59=beffect "
     "62=aeffect 99=maho 101=explos2 130=bubble 162=maho2 165=hiteffect 193=rabbit 201=finalform 208=ex"},
    {"pack/gfx/obj/enemy/", "_a.png",
     "20=oldboss3 51=oldboss11 60=enemy1 61=enemy2 63=enemy3 64=enemy4 65=bunny 66=enemy5 67=enemy6 "
     "68=enemy7 76=enemy10 96=sandbag 98=stg 105=enemy11 106=enemy12 108=enemy13 110=cube1 111=crystal "
     "151=enemy15 192=enemy14"},
    {"pack/gfx/obj/ent/", "_a.png", "4=item 16=save 25=object 78=warp 79=len 95=spring 154=stone"},
    {"pack/gfx/obj/main/", "_a.png",
     "0=player 14=sarvo 57=playerb 72=bbox 88=hammer 113=shopping 157=fairy 161=fairys"},
    {"pack/gfx/obj/npc/", "_a.png", "45=npcface 46=npceye 47=npchair 48=npchat 49=npcbody 50=npcbase"},
    {"pack/gfx/sys/", "_a.png",
     "2=map 8=hud 12=pause 13=pausebgc 17=metal 18=overlay 42=en 77=style 82=continue 107=frame2 "
     "115=pmenu 116=circle1 117=circle2 119=statustext 120=line1 121=line2 122=shopbox 123=shopmenu "
     "124=key 125=sdmenu 126=cur 127=figure 150=mapbox 152=sdcutec 164=warpl 167=sdcute2 168=pattern "
     "169=bossrush 171=sdcute 174=ui 176=border 184=hud2 185=mainmenu2 188=frame 189=velmora "
     "194=rabbita 202=layout 210=demo 211=ss 212=help 213=help2 214=island 215=islandb"},
    {"pack/gfx/tile/", "_a.png", "3=tile1 6=event 10=npc 35=timeblock 102=light 163=backdrop1"},
    {"pack/media/cg/", "_a.png", "203=gameover 204=gameoverb"},
    {"pack/media/other/", "_a.png", "186=aveli 187=pirrel"},
};

// Sheet sizes where the screens cut pictures beyond the default sheet;
// everything else is 640 x 640 in 64-pixel cells, backgrounds 1280 x 720.
struct SheetSize {
  int slot, width, height, cell;
};
const SheetSize kSheetSizes[] = {
    {2, 1024, 64, 32},    {4, 1024, 512, 32},  {91, 640, 2880, 64},  {116, 512, 720, 64},
    {117, 576, 720, 64},  {124, 1024, 512, 128}, {127, 1024, 1280, 64}, {164, 1472, 832, 64},
    {173, 1408, 768, 64}, {176, 640, 720, 64},  {188, 640, 360, 64},  {214, 320, 160, 32},
    {215, 640, 360, 64},
};

// A distinct flat colour per slot: the hue walks the circle by the golden
// angle, so neighbouring slots never look alike.
Rgba SlotColour(int slot) {
  const int hue = (slot * 137) % 360;
  const int sector = hue / 60, rise = (hue % 60) * 255 / 60;
  const uint8_t high = 210, low = 70;
  const uint8_t up = static_cast<uint8_t>(low + (high - low) * rise / 255);
  const uint8_t down = static_cast<uint8_t>(high - (high - low) * rise / 255);
  switch (sector) {
    case 0: return {high, up, low, 255};
    case 1: return {down, high, low, 255};
    case 2: return {low, high, up, 255};
    case 3: return {low, down, high, 255};
    case 4: return {up, low, high, 255};
    default: return {high, low, down, 255};
  }
}

// Flat colour, outlined cells numbered row by row, each labelled "S<slot>"
// over "C<cell>", so a screenshot shows which slot and cell was drawn.
PictureCanvas PlaceholderSheet(int slot, int width, int height, int cell) {
  PictureCanvas canvas = MakeCanvas(width, height, SlotColour(slot));
  const int columns = (width + cell - 1) / cell;
  const int scale = cell >= 64 ? 2 : 1;
  for (int y = 0; y < height; y += cell) {
    for (int x = 0; x < width; x += cell) {
      const int number = (y / cell) * columns + x / cell;
      OutlineRect(canvas, x, y, cell, cell, 1, kBlack);
      DrawTinyText(canvas, x + 2 * scale, y + 2 * scale, "S" + std::to_string(slot), scale, kBlack);
      DrawTinyText(canvas, x + 2 * scale, y + 8 * scale, "C" + std::to_string(number), scale, kBlack);
    }
  }
  return canvas;
}

PictureCanvas DefaultSheet(int slot, const std::string& folder) {
  for (const SheetSize& size : kSheetSizes) {
    if (size.slot == slot) return PlaceholderSheet(slot, size.width, size.height, size.cell);
  }
  if (folder == "pack/gfx/bg/") return PlaceholderSheet(slot, 1280, 720, 64);
  return PlaceholderSheet(slot, 640, 640, 64);
}

// Text centred on a column; used where a label must sit inside its box.
void DrawCentredText(PictureCanvas& canvas, const char* fontPath, int size, int centreX, int y,
                     const std::string& text, Rgba colour) {
  const int width = TypeTextWidth(fontPath, size, text);
  Check(width >= 0 && DrawTypeText(canvas, fontPath, size, centreX - width / 2, y, text, colour), text);
}

// One glyph centred in a square cell, white on a clear ground (tinted when drawn).
void DrawCellGlyph(PictureCanvas& canvas, const char* fontPath, int cellX, int cellY, int cell, char c) {
  const std::string glyph(1, c);
  const int size = cell * 4 / 5;
  const int width = TypeTextWidth(fontPath, size, glyph);
  Check(width >= 0 && DrawTypeText(canvas, fontPath, size, cellX + (cell - width) / 2, cellY + cell / 20, glyph,
                                   kWhite),
        fontPath);
}

// A bitmap font: 64 x 64 cells, eight to a row, from the space.
PictureCanvas FontSheet(const char* fontPath) {
  PictureCanvas canvas = MakeCanvas(8 * 64, 12 * 64, kClear);
  for (int c = 33; c < 127; ++c) {
    DrawCellGlyph(canvas, fontPath, ((c - 32) % 8) * 64, ((c - 32) / 8) * 64, 64, static_cast<char>(c));
  }
  return canvas;
}

// Digits from "0" in one row of square cells.
PictureCanvas DigitSheet(int cell, const char* fontPath) {
  PictureCanvas canvas = MakeCanvas(10 * cell, cell, kClear);
  for (int d = 0; d < 10; ++d) DrawCellGlyph(canvas, fontPath, d * cell, 0, cell, static_cast<char>('0' + d));
  return canvas;
}

// The palette picture: one colour per 16-pixel column; the game's fills use
// the dark cell at (64, 0) and the white cell at (80, 0).
PictureCanvas PalettePicture() {
  PictureCanvas canvas = MakeCanvas(256, 16, kBlack);
  for (int column = 0; column < 16; ++column) {
    Rgba colour = SlotColour(column * 11 + 3);
    if (column == 4) colour = kBlack;
    if (column == 5) colour = kWhite;
    FillRect(canvas, column * 16, 0, 16, 16, colour);
  }
  return canvas;
}

// The language screen: the backdrop right of x 352, the two entry labels
// (352 x 80) and the two previews (352 x 75) down the left side.
PictureCanvas LanguagePicture() {
  PictureCanvas canvas = PlaceholderSheet(77, 352 + 1280, 720, 64);
  FillRect(canvas, 0, 0, 352, 720, kClear);
  const char* labels[2] = {"中文  CHINESE", "日本語  JAPANESE"};
  const char* previews[2] = {"繁體中文 Big5", "日本語 Shift-JIS"};
  for (int i = 0; i < 2; ++i) {
    FillRect(canvas, 0, 80 * i, 352, 80, {40, 40, 60, 255});
    OutlineRect(canvas, 0, 80 * i, 352, 80, 3, kWhite);
    Check(DrawTypeText(canvas, kMicroHei, 34, 20, 80 * i + 18, labels[i], kWhite), "language labels");
    FillRect(canvas, 0, 380 + 75 * i, 352, 75, SlotColour(200 + i));
    OutlineRect(canvas, 0, 380 + 75 * i, 352, 75, 2, kBlack);
    Check(DrawTypeText(canvas, kMicroHei, 30, 20, 380 + 75 * i + 18, previews[i], kBlack), "language previews");
  }
  return canvas;
}

// Three 658 x 352 logo rows.
PictureCanvas LogoPicture() {
  PictureCanvas canvas = MakeCanvas(658, 3 * 352, kClear);
  for (int i = 0; i < 3; ++i) {
    FillRect(canvas, 40, 352 * i + 60, 578, 232, SlotColour(27 + 40 * i));
    OutlineRect(canvas, 40, 352 * i + 60, 578, 232, 4, kBlack);
    DrawCentredText(canvas, kDejaVuBold, 60, 329, 352 * i + 136, "DEMO LOGO " + std::to_string(i + 1), kBlack);
  }
  return canvas;
}

// The loading figure: fifteen 64 x 64 animation cells in a row, a dot going
// round so the animation shows.
PictureCanvas LoadingFigurePicture() {
  PictureCanvas canvas = MakeCanvas(15 * 64, 64, kClear);
  for (int f = 0; f < 15; ++f) {
    FillRect(canvas, f * 64 + 8, 8, 48, 48, SlotColour(83));
    OutlineRect(canvas, f * 64 + 8, 8, 48, 48, 2, kBlack);
    const double angle = f * 2.0 * 3.14159265358979 / 15.0;
    const int dotX = f * 64 + 32 + static_cast<int>(std::lround(16 * std::cos(angle)));
    const int dotY = 32 + static_cast<int>(std::lround(16 * std::sin(angle)));
    FillRect(canvas, dotX - 5, dotY - 5, 10, 10, kWhite);
    DrawTinyText(canvas, f * 64 + 10, 10, std::to_string(f), 1, kBlack);
  }
  return canvas;
}

// The loading letters (ten 30 x 30 cells in the first row), the movie's
// prompt at (276, 105, 452 x 48) and the title's prompt at (404, 212, 190 x 27).
PictureCanvas LoadingLettersPicture() {
  PictureCanvas canvas = MakeCanvas(768, 256, kClear);
  const char letters[] = "LOADING...";
  for (int i = 0; i < 10; ++i) DrawCellGlyph(canvas, kDejaVuBold, 30 * i, 0, 30, letters[i]);
  DrawCentredText(canvas, kDejaVuBold, 34, 276 + 452 / 2, 109, "PRESS JUMP TO SKIP", kWhite);
  DrawCentredText(canvas, kDejaVuBold, 20, 404 + 190 / 2, 214, "PRESS JUMP", kWhite);
  return canvas;
}

PictureCanvas LoadingBackdropPicture(int variant) {
  PictureCanvas canvas = PlaceholderSheet(85, 1280, 720, 64);
  FillRect(canvas, 320, 280, 640, 160, variant == 0 ? Rgba{250, 240, 200, 255} : Rgba{200, 230, 250, 255});
  OutlineRect(canvas, 320, 280, 640, 160, 4, kBlack);
  DrawCentredText(canvas, kDejaVuBold, 56, 640, 325, "DEMO DATA  " + std::to_string(variant), kBlack);
  return canvas;
}

using PictureMaker = PictureCanvas (*)();
struct SpecialPicture {
  int slot;
  PictureMaker make;
};
const SpecialPicture kSpecialPictures[] = {
    {7, [] { return FontSheet(kDejaVuBold); }},
    {38, [] { return FontSheet(kDejaVuMonoBold); }},
    {170, [] { return FontSheet(kDejaVuCondensedBold); }},
    {9, [] { return FontSheet(kDejaVuSerifBold); }},
    {39, [] { return FontSheet(kDejaVuCondensedBold); }},
    {183, [] { return DigitSheet(80, kDejaVuBold); }},
    {77, LanguagePicture},
};

void WriteGraphicSlots() {
  for (const SlotFolder& folder : kSlotFolders) {
    std::istringstream pairs(folder.slots);
    std::string pair;
    while (pairs >> pair) {
      const size_t equals = pair.find('=');
      const int slot = std::stoi(pair.substr(0, equals));
      const std::string path = std::string(folder.folder) + pair.substr(equals + 1) + folder.ending;
      PictureMaker special = nullptr;
      for (const SpecialPicture& s : kSpecialPictures) {
        if (s.slot == slot) special = s.make;
      }
      WritePicture(path, special ? special() : DefaultSheet(slot, folder.folder));
    }
  }
  // The boot pictures, loaded by name.
  WritePicture("pack/gfx/sys/box.png", PalettePicture());
  WritePicture("pack/gfx/sys/logo_a.png", LogoPicture());
  WritePicture("pack/gfx/event/chatr_a.png", LoadingFigurePicture());
  WritePicture("pack/gfx/sys/loading_a.png", LoadingLettersPicture());
  WritePicture("pack/gfx/sys/loadcg/loadcg0_a.png", LoadingBackdropPicture(0));
  WritePicture("pack/gfx/sys/loadcg/loadcg1_a.png", LoadingBackdropPicture(1));
  WritePicture("pack/gfx/sys/gameover_a.png", PlaceholderSheet(158, 640, 640, 64));
  // The portrait mask: white where portraits show.
  WritePicture("pack/gfx/shader/mask.bmp", MakeCanvas(1280, 720, kWhite));
}

// ---------------------------------------------------------------------------
// Sounds.

const char kSoundSlots[] =
    "0=explode 1=jump 2=land 3=damage 4=hit1 5=btimer 6=warning 7=slide 8=hammer 9=rotate 10=menu_m "
    "11=laser1 12=laser2 13=laser3 14=magic1 15=magic2 16=shoot1 17=lava 18=swing1 19=laser4 20=laser5 "
    "21=block1 22=shoot2 23=shoot3 24=hit2 25=hit3 26=charge 27=hit4 28=hit5 29=hit6 30=bon 31=bad "
    "32=shot1 33=land2 34=teleport 35=swing2 36=shot2 37=max1 38=max2 39=slot 40=magic3 41=laser6 "
    "42=magic4 43=magic5 44=hit7 45=nomp 46=magic6 47=ready 48=ready2 49=hit8 50=hit9 51=shot3 52=magic7 "
    "53=magic8 54=magic9 55=magic10 56=magic11 57=magic12 58=magic13 59=magic14 60=magic15 61=magic16 "
    "62=magic17 63=magic18 64=magic19 65=magic20 66=magic21 67=magic22 68=loop1 69=rankup 70=rankdown "
    "71=finish 72=select1 73=select2 74=select3 75=black1 76=black2 77=black3 78=black4 79=box 80=camera "
    "81=loop2 82=mail 83=select4 84=select5 85=itemget1 86=itemget2 87=itemget3 88=popup 89=dash "
    "90=upper 91=special 92=special2 93=blocka 94=stghit 95=stgko 96=shoot4 97=shoot5 98=shoot6 99=click "
    "100=talk 101=explode2 102=explode3 103=jump2 104=loop3 105=alert 106=points 107=hit10 108=hit11 "
    "109=hit12 110=quickbomb 111=shot4 112=shot5 115=hit13 116=hit14 117=magic23 119=magic25 120=magic26 "
    "121=magic27 122=magic28 123=magic29 124=magic30 125=magic31 126=magic32 127=magic33 128=magic34 "
    "129=magic35 131=jump3 132=jump4 133=jump5 134=jump6 135=jump7 136=hit15 137=hit16 138=hp "
    "139=gameover 140=explode4 141=explode5 142=explode6 143=laser7 144=laser8 145=laser9 146=shoot7 "
    "147=shoot8 150=explode7 151=explode8 152=explode9 153=explode10 156=loopbr 157=hit17 158=hit18 "
    "159=blockb 160=blockc 161=jump0 162=ylaser 163=warp 164=time_mission 165=jump8 166=jump9 167=jump10 "
    "168=jump11 169=jump12 170=jump13 171=jump14 172=jump15 173=jump16 174=jump17 175=laser10 "
    "176=laser11 177=laser12 178=laser13 179=laser14 180=laser15 186=special3 187=special4 188=special5 "
    "189=special6 190=special7 191=special8 192=special9 193=special10 194=special11 195=special12 "
    "196=special13 197=special14 198=special15 199=special16 200=special17 201=special18 202=special19 "
    "203=special20 204=special21 205=etc1 206=etc2 207=etc3 208=etc4 209=etc5 210=etc6 211=etc7 212=etc8 "
    "213=etc9 214=etc10 215=etc11 216=etc12 217=etc13 218=etc14 219=etc15 220=jump18 221=jump19 "
    "222=hit19 223=hit20 224=sselect1 225=sselect2 226=sselect3 227=sselect4 228=sselect5 229=mselect1 "
    "230=mselect2 231=mselect3 232=mselect4 233=etc16 234=etc17 235=etc18 236=etc19 237=etc20";

constexpr int kSoundRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A short tone per id: its own pitch (a quarter tone apart) and length, a
// fast attack and a falling tail, so no two ids sound alike.
std::vector<int16_t> ToneSamples(int id) {
  const double frequency = 220.0 * std::pow(2.0, id / 24.0);
  const int length = kSoundRate * (80 + 20 * (id % 5)) / 1000;
  std::vector<int16_t> samples(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    const double attack = std::min(1.0, i / 200.0);
    const double tail = 1.0 - static_cast<double>(i) / length;
    const double wave = std::sin(2.0 * kPi * frequency * i / kSoundRate);
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(9000.0 * attack * tail * wave));
  }
  return samples;
}

void WriteSounds() {
  std::istringstream pairs(kSoundSlots);
  std::string pair;
  while (pairs >> pair) {
    const size_t equals = pair.find('=');
    const int id = std::stoi(pair.substr(0, equals));
    const std::string relative = "pack/wav/" + pair.substr(equals + 1) + ".wav";
    WriteBytes(relative, MakeWavBytes(ToneSamples(id), 1, kSoundRate));
  }
}

// ---------------------------------------------------------------------------
// Music: the title's track, eight seconds of a four-note figure over a bass,
// looping from two seconds in; and the loop table that says so.

constexpr int kDemoTrack = 88;
constexpr int kDemoLoopStartMs = 2000;

void WriteMusic() {
  constexpr int kRate = 22050, kSeconds = 8;
  const double notes[4] = {261.63, 329.63, 392.00, 523.25};
  std::vector<int16_t> samples(static_cast<size_t>(kRate * kSeconds * 2));
  for (int i = 0; i < kRate * kSeconds; ++i) {
    const int beat = i / (kRate / 4);
    const double within = static_cast<double>(i % (kRate / 4)) / (kRate / 4);
    const double t = static_cast<double>(i) / kRate;
    const double melody = std::sin(2 * kPi * notes[beat % 4] * t) * (1.0 - within) * 0.5;
    const double bass = std::sin(2 * kPi * (beat / 8 % 2 ? 98.0 : 130.81) * t) * 0.3;
    samples[static_cast<size_t>(i) * 2] = static_cast<int16_t>(std::lround(12000 * (melody + bass)));
    samples[static_cast<size_t>(i) * 2 + 1] = static_cast<int16_t>(std::lround(12000 * (0.8 * melody + bass)));
  }
  const std::string relative = "pack/stream/bgm" + std::to_string(kDemoTrack) + ".ogg";
  Check(WriteOggVorbis(Prepare(relative), samples, 2, kRate), relative);

  std::string loopTable(400, '\0');
  for (int b = 0; b < 4; ++b) {
    loopTable[static_cast<size_t>(4 * kDemoTrack + b)] = static_cast<char>((kDemoLoopStartMs >> (8 * b)) & 0xff);
  }
  WriteBytes("data/misc/loop.dat", loopTable);
}

// ---------------------------------------------------------------------------
// Text tables: a few rows each, in the encoding of their folder.

struct Language {
  const char* folder;
  const char* encoding;  // nullptr: ASCII as written
  const char* rowText;   // UTF-8, "%d" becomes the row number
};
const Language kEnglish{"en", nullptr, "Demo text %d"};
const Language kChinese{"tc", "CP950", "示範文字 %d"};
const Language kJapanese{"jp", "CP932", "デモ文字 %d"};

constexpr int kTableRows = 8;

void WriteTextTable(const std::string& relative, const Language& language, const std::string& tableName) {
  std::string utf8;
  for (int row = 0; row < kTableRows; ++row) {
    char line[128];
    std::snprintf(line, sizeof line, language.rowText, row);
    utf8 += tableName + " " + line + "\r\n";
  }
  std::string bytes = utf8;
  if (language.encoding) Check(ConvertFromUtf8(utf8, language.encoding, bytes), relative);
  WriteBytes(relative, bytes);
}

void WriteTextTables() {
  static const char* kPerLanguage[] = {"todo", "locate", "popup", "question", "move",
                                       "sys",  "itemd",  "got",   "badged"};
  for (const Language* language : {&kEnglish, &kChinese, &kJapanese}) {
    for (const char* name : kPerLanguage) {
      WriteTextTable(std::string("pack/stat/name/") + language->folder + "/" + name + ".txt", *language, name);
    }
  }
  WriteTextTable("pack/stat/name/status.txt", kEnglish, "status");
  WriteTextTable("pack/stat/name/en/item.txt", kEnglish, "item");
  WriteTextTable("pack/stat/name/en/badge.txt", kEnglish, "badge");
  WriteTextTable("pack/stat/name/char.txt", kEnglish, "char");
  WriteTextTable("pack/stat/name/tc/area.txt", kChinese, "area");
}

// The four font files under the names the game installs.
void WriteFonts() {
  const struct {
    const char* target;
    const char* source;
  } kFonts[] = {
      {"data/font/NotoSansHant-Black.otf", kMicroHei},
      {"data/font/CP Font.ttf", kMicroHei},
      {"data/font/mini-wakuwaku.otf", kDejaVuBold},
      {"data/font/RationalInteger.ttf", kDejaVuMonoBold},
  };
  for (const auto& font : kFonts) {
    std::error_code error;
    fs::copy_file(font.source, Prepare(font.target), fs::copy_options::overwrite_existing, error);
    Check(!error, std::string(font.target) + " from " + font.source);
  }
}

// ---------------------------------------------------------------------------
// Area map 8: four rooms side by side with a floor, walls and ledges.

constexpr size_t kAreaMapSize = 3202704;
constexpr size_t kCollisionPlane = 0, kRoomTypes = 1000000, kRoomMusic = 1000900, kAreaNumber = 1202700,
                 kTilePlanes = 1202704, kPlaneBytes = 200000;

void PutInt16(std::string& image, size_t offset, int value) {
  image[offset] = static_cast<char>(value & 0xff);
  image[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

void SetTile(std::string& image, int column, int row, int shape, int picture) {
  const size_t index = static_cast<size_t>(column) * 200 + row;
  PutInt16(image, kCollisionPlane + 2 * index, shape);
  PutInt16(image, kTilePlanes + 2 * index, picture);
}

void WriteAreaMap() {
  std::string image(kAreaMapSize, '\0');
  constexpr int kRoomRow = 2, kRooms = 4;
  for (int x = 0; x < kRooms; ++x) {
    PutInt16(image, kRoomTypes + 2 * (x * 18 + kRoomRow), 1);
    PutInt16(image, kRoomMusic + 2 * (x * 18 + kRoomRow), kDemoTrack);
  }
  const int top = kRoomRow * 720 / 64, floor = (kRoomRow + 1) * 720 / 64 - 1, width = kRooms * 20;
  for (int column = 0; column < width; ++column) SetTile(image, column, floor, 1, 1);
  for (int row = top; row < floor; ++row) {
    SetTile(image, 0, row, 1, 2);
    SetTile(image, width - 1, row, 1, 2);
  }
  for (int ledge = 0; ledge < kRooms; ++ledge) {
    for (int column = 6; column < 12; ++column) SetTile(image, ledge * 20 + column, floor - 3 - ledge % 2, 2, 3);
  }
  const int area = 8;
  for (int b = 0; b < 4; ++b) image[kAreaNumber + b] = static_cast<char>((area >> (8 * b)) & 0xff);
  static_assert(kTilePlanes + 10 * kPlaneBytes == kAreaMapSize, "the area map image ends with ten tile planes");
  WriteBytes("data/area/area8.map", image);
}

// ---------------------------------------------------------------------------
// Collision masks: 16 x 16 cells, 0 empty, 1 solid, 2 solid only from above.
// Line r of a file holds row r, character c column c.

using MaskRule = int (*)(int column, int row);
const MaskRule kMaskRules[20] = {
    [](int, int) { return 0; },                              // 0 empty
    [](int, int) { return 1; },                              // 1 solid
    [](int, int row) { return row < 4 ? 2 : 0; },            // 2 ledge
    [](int, int row) { return row >= 8 ? 1 : 0; },           // 3 lower half
    [](int, int row) { return row < 8 ? 1 : 0; },            // 4 upper half
    [](int column, int) { return column < 8 ? 1 : 0; },      // 5 left half
    [](int column, int) { return column >= 8 ? 1 : 0; },     // 6 right half
    [](int c, int r) { return r >= 15 - c ? 1 : 0; },        // 7 slope rising to the right
    [](int c, int r) { return r >= c ? 1 : 0; },             // 8 slope rising to the left
    [](int c, int r) { return r >= 15 - c / 2 ? 1 : 0; },    // 9 gentle rise, lower part
    [](int c, int r) { return r >= 7 - c / 2 ? 1 : 0; },     // 10 gentle rise, upper part
    [](int c, int r) { return r >= 8 + c / 2 ? 1 : 0; },     // 11 gentle fall, upper part
    [](int c, int r) { return r >= c / 2 ? 1 : 0; },         // 12 gentle fall, lower part
    [](int c, int r) { return r <= 15 - c ? 1 : 0; },        // 13 ceiling slope
    [](int c, int r) { return r <= c ? 1 : 0; },             // 14 ceiling slope, mirrored
    [](int c, int r) { return c < 8 && r >= 8 ? 1 : 0; },    // 15 lower left quarter
    [](int c, int r) { return c >= 8 && r >= 8 ? 1 : 0; },   // 16 lower right quarter
    [](int c, int r) { return c < 8 && r < 8 ? 1 : 0; },     // 17 upper left quarter
    [](int c, int r) { return c >= 8 && r < 8 ? 1 : 0; },    // 18 upper right quarter
    [](int, int row) { return row == 0 ? 2 : 0; },           // 19 thin ledge
};

void WriteCollisionMasks() {
  for (int shape = 0; shape < 20; ++shape) {
    std::string text;
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < 16; ++column) text += static_cast<char>('0' + kMaskRules[shape](column, row));
      text += "\r\n";
    }
    WriteBytes("pack/stat/mask/mask" + std::to_string(shape) + ".txt", text);
  }
}

// The opening movie: four seconds of the shared test movie (grey levels and a
// moving bar over a tone) at 640 x 360.
void WriteOpeningMovie() {
  MovieRecipe recipe;
  recipe.width = 640;
  recipe.height = 360;
  recipe.frames = 100;
  recipe.toneHz = 330.0;
  Check(WriteTestMovie(Prepare("data/movie/op.mpg"), recipe), "data/movie/op.mpg");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_data <folder>\n");
    return 2;
  }
  outputRoot = argv[1];
  WriteGraphicSlots();
  WriteSounds();
  WriteMusic();
  WriteTextTables();
  WriteFonts();
  WriteAreaMap();
  WriteCollisionMasks();
  WriteOpeningMovie();
  for (const std::string& failure : failures) std::fprintf(stderr, "make_demo_data: could not write %s\n", failure.c_str());
  return failures.empty() ? 0 : 1;
}
