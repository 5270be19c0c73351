// Brand B: the program TessaroNew.
#include "main/Marchi.h"

namespace Marchi {

const DatiMarchio& Tessaro() {
  static const DatiMarchio marchio{
      "TessaroNew",
      NomiFileMarchio{
          "SetTzr.ini",
          "CordTzr.exe",
          "dtz.diz",
          "dtz.con",
          "ConfigTzr.ini",
          "GskTessaro_Hw3.frh",
          "GskTessaro_Hw5.frh",
          "GskTessaro_48P.frh",
          "OsciSetTS.ini",
          "TessTun.Txt",
          "xtz",
          "kw.tmp",
          "ctz",
          "103",
          "104",
          "105",
      },
      EmblemaMarchio::Tessaro,
  };
  return marchio;
}

}  // namespace Marchi
