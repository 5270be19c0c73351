// The second-line tool's communication settings file (ClsComm's reader and writer):
// any bytes are read with the defaults for what the file lacks; once written back the
// settings are a fixed point: the file written again is the same text and reads into
// the same settings, with a port number of at least 1.
#include <string>
#include <tuple>

#include "common/platform/File.h"
#include "secondline/link/ClsComm.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace {

auto Impostazioni(const ClsComm& m) {
  return std::make_tuple(m.ParametriPorta, m.ComPortMemorizzato(), m.MemoPath, m.Titolo, m.AttesaByteTx_usec,
                         m.AttesaGlobaleDefault_usec, m.MolAttesaGlobale, m.Idle_usec, m.NumReSend, m.UsbCom,
                         m.FlagRicercaCom, m.DCB_fBitFields);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  static ContestoSecondaLinea c(Fuzz::Cartella());
  Piattaforma::CreaCartella(Fuzz::Cartella() + "/BIN");
  Fuzz::Scrivi("BIN/SetCom.ini", Fuzz::Testo(dati, n));
  ClsComm& m = c.Comm;
  constexpr const char* FILE_INI = "\\BIN\\SetCom.ini";

  Fuzz::Verifica(m.ReadSetCom(FILE_INI) == 0, "the read succeeds");
  Fuzz::Verifica(!m.MemoDatiCom, "an existing file is not written at the first reply");
  Fuzz::Verifica(m.AttesaGlobale_usec == m.AttesaGlobaleDefault_usec, "the current wait is the file's");

  m.WriteSetCom(FILE_INI);
  std::string primo;
  Fuzz::Verifica(Piattaforma::LeggiFile(Fuzz::Cartella() + "/BIN/SetCom.ini", primo), "the file is written");
  m.ReadSetCom(FILE_INI);
  const auto letti = Impostazioni(m);
  Fuzz::Verifica(m.ComPortMemorizzato() >= 1, "a written port is COM1 or later");

  m.WriteSetCom(FILE_INI);
  std::string secondo;
  Piattaforma::LeggiFile(Fuzz::Cartella() + "/BIN/SetCom.ini", secondo);
  Fuzz::Verifica(secondo == primo, "settings written again give the same file");
  m.ReadSetCom(FILE_INI);
  Fuzz::Verifica(Impostazioni(m) == letti, "the written settings read back unchanged");
  return 0;
}
