// Fill patterns of the soil-layer strip. Codes 2 to 6 are the ruled hatches
// (forward diagonal, cross, diagonal cross, horizontal, vertical); codes 1
// and 7 to 12 are pictures of the materials: clay (1), sand (7), clay shale
// (8), rock (9), decomposed rock (10), gravelly sand (11) and gravel (12).
// Each picture has a screen version, drawn pixel by pixel for 96 pixels per
// inch and used on the window and in bitmaps, and a printer version, the
// same picture drawn smoothly at the printer's resolution so that it keeps
// its size on paper. Any other code fills nothing.
#pragma once

#include <QBrush>
#include <QImage>

namespace korven::plot {

inline constexpr int kFirstPicture = 7;
inline constexpr int kLastPicture = 12;

// True for the codes that have a picture of a material.
bool IsPictureCode(int code);
// The picture of a material: black on white, a tile that repeats
// seamlessly. `dpi` matters only for the printer version.
QImage PatternPicture(int code, bool printer, int dpi);
// The brush of a pattern code; Qt::NoBrush for codes without a pattern.
QBrush PatternBrush(int code, bool printer, int dpi);

}  // namespace korven::plot
