// The program's interface pictures by numeric id, drawn in code.
//
//   101 beat button icon          102 black piano key, 103 white piano key
//   115/116 green LED off/on      117/118 magenta LED off/on
//   119/120 red LED off/on        121/122 off/on switch
//   130/131/132 three-state switch at -1/0/1
//   200 start-up window background
//   300-330 program page and oscillator page (app/ui/page_pictures.cpp):
//     300 page background, 301-304 page buttons (layout, EQ, common, pitch EG),
//     305-310 section buttons, 311/312 arpeggio panel and caption,
//     313 effect panel, 314-318 IFX captions, 319/320 send captions,
//     321 master effect panel, 322/323 MFX captions, 324 return caption,
//     325 mode label plate, 326/327 press frames, 328-330 MOSS buttons
//   500 Triton Extreme picture    600 Triton picture
#pragma once

#include <QPixmap>
#include <array>

namespace pel {

// The picture of an id; a null pixmap for an unknown id.
QPixmap PictureById(int id);
// Pictures 300-330 (PictureById serves them too).
QPixmap PagePictureById(int id);

// The picture sets the editor pages share, loaded once at start-up.
struct InterfacePictures {
  std::array<QPixmap, 2> GreenLed, MagentaLed, RedLed, OnOff;  // [0] off, [1] on
  std::array<QPixmap, 3> TriState;                               // [0] -1, [1] 0, [2] 1
};
InterfacePictures LoadInterfacePictures();

}  // namespace pel
