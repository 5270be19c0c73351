// ECU reply frames through the block decode. The first byte picks a block of the
// shipped settings file's table, the rest is the reply: the typed decode and the
// block-specific step take any bytes. Then a block of our own making (the input's
// next bytes give its one-byte and two-byte variables, back to back from the first
// data byte, multiplier 1) must survive the round trip: the reply decoded, encoded
// as a reply again, gives the same data bytes and a frame the check accepts.
#include "common/TramaEcu.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModBlck.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace {

ModelloEcu& Modello() {
  static ModelloEcu m;
  static const bool letto = [] {
    ImpostazioniProgramma i;
    ModBlck::LeggiFileImpostazioni(GSK_SOURCE_DIR "/data/bin/SetBrm.ini", m, i, false);
    return true;
  }();
  (void)letto;
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  if (n < 2) return 0;
  ModelloEcu& m = Modello();
  const std::string_view risposta = Fuzz::Testo(dati + 1, n - 1);
  (void)TramaEcu::IntegraTrama(risposta);

  RecBloccoEcu blocco = m.TabellaBlocchi[dati[0] % m.TabellaBlocchi.size()];
  EsitoDecodifica e = ModBlck::DecodificaBlocco(risposta, blocco, m);
  for (int32_t k : e.NonDecodificati) Fuzz::Verifica(k >= 0 && k < blocco.NumeroVariabili(), "listed element exists");
  (void)ModBlck::CodificaBlocco(blocco);

  // The block of our own: bits of the first byte choose the types of up to eight
  // variables, the reply is the rest.
  static constexpr std::string_view TIPI[] = {TipoVariabile::UB, TipoVariabile::SB, TipoVariabile::UW,
                                              TipoVariabile::SW};
  RecBloccoEcu proprio;
  int32_t offset = TramaEcu::POS_DATI_RISPOSTA;
  const uint16_t scelta = static_cast<uint16_t>(dati[0] | (n > 2 ? dati[1] << 8 : 0));
  for (int v = 0; v < 8; ++v) {
    std::string_view tipo = TIPI[(scelta >> (2 * v)) & 3];
    proprio.AggiungiVariabile(std::string(tipo), offset, 1);
    offset += TipoVariabile::Larghezza(tipo);
  }
  EsitoDecodifica ep = ModBlck::DecodificaVariabili(risposta, proprio);
  if (!ep.Completa()) return 0;
  const std::string data = std::string(
      risposta.substr(TramaEcu::POS_DATI_RISPOSTA - 1, static_cast<size_t>(offset - TramaEcu::POS_DATI_RISPOSTA)));
  EsitoCodifica ec;
  Fuzz::Verifica(ModBlck::CodificaBlocco(proprio, &ec) == data, "encode(decode(reply)) gives the reply's data bytes");
  const std::string di_nuovo = ModBlck::CodificaBloccoComeRisposta(proprio, TramaEcu::Byte(risposta, 4));
  Fuzz::Verifica(TramaEcu::IntegraTrama(di_nuovo), "an encoded reply passes the frame check");
  RecBloccoEcu copia = proprio;
  Fuzz::Verifica(ModBlck::DecodificaVariabili(di_nuovo, copia).Completa() && copia.Valori == proprio.Valori,
                 "decode(encode(values)) gives the values");
  return 0;
}
