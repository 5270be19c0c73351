// Brand A: the program Brimora.
#include "main/Marchi.h"

namespace Marchi {

const DatiMarchio& Brimora() {
  static const DatiMarchio marchio{
      "Brimora",
      NomiFileMarchio{
          "SetBrm.ini",
          "CordBrm.exe",
          "dbm.diz",
          "dbm.con",
          "ConfigScBrm.ini",
          "GskBrimora_Hw3.frh",
          "GskBrimora_Hw5.frh",
          "GskBrimora_48P.frh",
          "OsciSetBM.ini",
          "BrimTun.Txt",
          "xbm",
          "bm.tmp",
          "cbm",
          "101",
          "102",
          "106",
      },
      EmblemaMarchio::Normale,
  };
  return marchio;
}

}  // namespace Marchi
