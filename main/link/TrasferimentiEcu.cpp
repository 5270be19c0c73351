/*
 * Runs the ECU and bridge exchanges of the main tool and, on top of them, the transfers of the gas
 * map, the configuration bytes and the axis vectors. ContestoTrasferimenti is shared by the
 * transfers: its Scambia checks each ECU exchange, and Fallimento leaves the reason in
 * UltimoErrore and UltimoCodice. A map or vector transfer first takes direct mode, then works on
 * local buffers, and fills the caller's data only after its last exchange has succeeded. The
 * conversions between axis vectors and breakpoints use neither the context nor the bridge and
 * report through return codes.
 */
#include "main/link/TrasferimentiEcu.h"

#include <algorithm>
#include <cmath>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentoEcu.h"

using ModTrasferimento::EsitoScambio;

// ---- the map in memory order -------------------------------------------------------

namespace ModBlck {

// The matrix is indexed [column][row] but memory runs row by row, so the cell at row 2, column 3
// goes to byte 2 x COLONNE_MAPPA + 3.
std::string MappaInMemoria(const MatriceMappa& mappa) {
  std::string m(BYTE_MAPPA, '\0');
  for (int r = 0; r < RIGHE_MAPPA; ++r)
    for (int c = 0; c < COLONNE_MAPPA; ++c)
      m[static_cast<size_t>(COLONNE_MAPPA * r + c)] = static_cast<char>(mappa[static_cast<size_t>(c)][static_cast<size_t>(r)]);
  return m;
}

// Inverse of MappaInMemoria: the remainder of i gives the column, the quotient the row. Bytes
// beyond BYTE_MAPPA are ignored, and a shorter text leaves the remaining cells as they were.
void MemoriaInMappa(std::string_view memoria, MatriceMappa& mappa) {
  const size_t n = std::min(memoria.size(), static_cast<size_t>(BYTE_MAPPA));
  for (size_t i = 0; i < n; ++i)
    mappa[i % COLONNE_MAPPA][i / COLONNE_MAPPA] = static_cast<uint8_t>(memoria[i]);
}

}  // namespace ModBlck

// ---- the context ---------------------------------------------------------------------

ContestoTrasferimenti::ContestoTrasferimenti(CollegamentoPonte& ponte, ModelloEcu& modello, MemorieEcu& memorie,
                                             ComandiPendenti& comandi, const ImpostazioniProgramma& impostazioni,
                                             RegistroPagine& registro)
    : Ponte(ponte),
      Modello(modello),
      Memorie(memorie),
      Comandi(comandi),
      Impostazioni(impostazioni),
      Registro(registro),
      Attendi([](double us) { ModGlobFunct::AttendiMicrosecondi(us); }) {}

void ContestoTrasferimenti::Annota(const std::string& testo) {
  if (Traccia) Traccia(testo);
}

// A failure must not carry code 0, which callers read as success, so 0 becomes ESITO_PIPE_DATI.
// Successful exchanges do not clear these fields: they mean something only after a member has
// reported failure.
void ContestoTrasferimenti::Fallimento(std::string testo, int32_t codice) {
  UltimoErrore = std::move(testo);
  UltimoCodice = codice == 0 ? ESITO_PIPE_DATI : codice;
  Annota(UltimoErrore);
}

bool ContestoTrasferimenti::Scambia(std::string_view richiesta, std::string& risposta, int datiAttesi,
                                    std::string_view passo, int32_t attesaUs) {
  if (richiesta.size() < 5) {
    // An empty or cut frame never goes out: the bridge would pass it on to the ECU.
    risposta.clear();
    Fallimento(std::string(passo) + ": no request frame", ESITO_PIPE_DATI);
    return false;
  }
  int32_t codicePipe = 0;
  EsitoScambio e = ModTrasferimento::ScambiaEcu(Ponte, richiesta, risposta, datiAttesi, attesaUs, &codicePipe);
  if (e == EsitoScambio::Ok) return true;
  Fallimento(std::string(passo) + ": " + ModTrasferimento::TestoEsito(e), ModTrasferimento::CodiceEsito(e, codicePipe));
  return false;
}

// The request comes from the table's definition, while the variables to fill are those of
// destinazione, which may be a working copy or the table entry itself. On every failure
// destinazione stays unchanged.
bool ContestoTrasferimenti::LeggiBlocco(int32_t blocco, RecBloccoEcu& destinazione, uint8_t comando) {
  const std::string passo = std::string(NomeBlocco(blocco)) + " read";
  if (blocco < 0 || static_cast<size_t>(blocco) >= Modello.TabellaBlocchi.size()) {
    Fallimento(passo + ": no such block", ESITO_PIPE_DATI);
    return false;
  }
  const RecBloccoEcu& definizione = Modello.TabellaBlocchi[static_cast<size_t>(blocco)];
  // comando 0 means the block's own request, kept as hexadecimal text; otherwise a frame without
  // data is built for the given command.
  std::string richiesta = comando != 0 ? TramaEcu::Richiesta(comando)
                                       : ModGlobFunct::ConvertiEsadecimaleInTesto(definizione.Richiesta);
  if (destinazione.NumeroVariabili() == 0) {
    Fallimento(passo + ": the block has no variables", ESITO_PIPE_DATI);
    return false;
  }
  std::string risposta;
  if (!Scambia(richiesta, risposta, -1, passo)) return false;
  // A reply that does not reach every variable would leave old values among new ones,
  // and a later write would send them back: refuse it before anything is stored.
  RecBloccoEcu prova = destinazione;
  if (ModBlck::DecodificaVariabili(risposta, prova).RispostaCorta) {
    Fallimento(passo + ": " + ModTrasferimento::TestoEsito(EsitoScambio::LunghezzaErrata), ESITO_PIPE_DATI);
    return false;
  }
  destinazione.UltimaRisposta = risposta;
  ModBlck::DecodificaBlocco(risposta, destinazione, Modello);
  return true;
}

// Sends the whole block, not just the changed elements, so the caller must start from values
// freshly read. The block is not read back here; callers that need the ECU's result call
// LeggiBlocco afterwards.
bool ContestoTrasferimenti::ScriviBlocco(const RecBloccoEcu& blocco, uint8_t comando, std::string_view passo) {
  EsitoCodifica esito;
  std::string dati = ModBlck::CodificaBlocco(blocco, &esito);
  std::string trama = esito.Codificabile && !dati.empty() ? TramaEcu::Richiesta(comando, dati) : std::string();
  if (trama.empty()) {
    Fallimento(std::string(passo) + ": the block cannot be encoded", ESITO_PIPE_DATI);
    return false;
  }
  std::string risposta;
  return Scambia(trama, risposta, -1, passo);
}

bool ContestoTrasferimenti::InviaPipe(int32_t comando, std::string_view dati, std::string_view passo) {
  std::string risposta;
  int32_t r = Ponte.InviaRiceviPipe(comando, dati, risposta);
  if (r == 0) return true;
  Fallimento(std::string(passo) + ": bridge exchange failed", r);
  return false;
}

namespace ModBlck {

// Holds the window to 0..65535 ms, the range of two bytes, and sets Limitata when it had to cut.
// So 70000 becomes 65535 with Limitata set, while a value that is not finite becomes 0 without it.
AttesaGlobale CodificaAttesaGlobale(double millisecondi) {
  AttesaGlobale a;
  double ms = std::isfinite(millisecondi) ? Numeri::ArrotondaPari(millisecondi) : 0.0;
  if (ms < 0) {
    ms = 0;
    a.Limitata = true;
  } else if (ms > 65535) {
    ms = 65535;
    a.Limitata = true;
  }
  a.Millisecondi = static_cast<int32_t>(ms);
  // Four bytes, low byte first, the upper two zero: 1000 ms is 0x03E8 and goes out as E8 03 00 00.
  // The brace form keeps the zero bytes, at which a C string would end.
  a.Dati = std::string{static_cast<char>(a.Millisecondi & 0xFF), static_cast<char>((a.Millisecondi >> 8) & 0xFF), '\0',
                       '\0'};
  return a;
}

// ---- gas map ---------------------------------------------------------------------

namespace {

// Chunk head: offset in two bytes, low byte first, then the length in one byte, so a chunk cannot
// be longer than 255. Offset 0x0140 with length 100 gives 40 01 64.
std::string DatiPezzo(const PezzoMappa& p) {
  return std::string{static_cast<char>(p.Offset & 0xFF), static_cast<char>(p.Offset >> 8),
                     static_cast<char>(p.Lunghezza)};
}

std::string TramaLetturaPezzo(const PezzoMappa& p) { return TramaEcu::Richiesta(CMD_READ_TBL_COR, DatiPezzo(p)); }

std::string TramaScritturaPezzo(const PezzoMappa& p, std::string_view memoria) {
  return TramaEcu::Richiesta(
      CMD_WRT_TBL_COR,
      DatiPezzo(p) + std::string(memoria.substr(static_cast<size_t>(p.Offset), static_cast<size_t>(p.Lunghezza))));
}

std::string TestoConfigurazione(const ByteConfigurazione& b) { return std::string(b.begin(), b.end()); }

std::string NomePezzo(size_t i) { return "map chunk " + std::to_string(i + 1); }

// Reads the start of the map memory as 16-bit words, low byte first: 2C 01 gives 44 + 256 x 1 =
// 300. The loop stops at the shorter of table and text, so an odd last byte is not used.
void RiempiRetta(std::string_view memoria, TabellaCorrezioni& retta) {
  for (size_t k = 0; k < retta.size() && 2 * k + 1 < memoria.size(); ++k) {
    const auto basso = static_cast<uint8_t>(memoria[2 * k]);
    const auto alto = static_cast<uint8_t>(memoria[2 * k + 1]);
    // Words from 0x8000 up are skipped, and the table keeps the value it had at that place.
    if (alto >= 0x80) continue;
    retta[k] = static_cast<float>(basso + 256 * alto);
  }
}

}  // namespace

int32_t LeggiMappaDaEcu(ContestoTrasferimenti& c, MatriceMappa& mappa, ByteConfigurazione& configurazione,
                        TabellaCorrezioni& retta) {
  ModTrasferimento::ModoDiretto modo(c.Ponte);
  if (!modo.Attivo()) {
    c.Fallimento("map read: direct mode refused", modo.CodiceAttivazione());
    return c.UltimoCodice;
  }
  std::string memoria(BYTE_MAPPA, '\0');
  std::string risposta;
  for (size_t i = 0; i < PEZZI_MAPPA.size(); ++i) {
    const PezzoMappa& p = PEZZI_MAPPA[i];
    if (!c.Scambia(TramaLetturaPezzo(p), risposta, p.Lunghezza, NomePezzo(i) + " read")) return c.UltimoCodice;
    memoria.replace(static_cast<size_t>(p.Offset), static_cast<size_t>(p.Lunghezza), risposta, 5,
                    static_cast<size_t>(p.Lunghezza));
  }
  // This reply stays in risposta until the configuration bytes are taken from it after the mode is
  // restored, so no other exchange may reuse the string in between.
  if (!c.Scambia(TramaEcu::Richiesta(CMD_READ_MEM5), risposta, 16, "configuration bytes read")) return c.UltimoCodice;
  if (!modo.Ripristina()) {
    c.Fallimento("map read: mode restore refused", modo.CodiceRipristino());
    return c.UltimoCodice;
  }
  MemoriaInMappa(memoria, mappa);
  for (size_t i = 0; i < configurazione.size(); ++i) configurazione[i] = static_cast<uint8_t>(risposta[5 + i]);
  RiempiRetta(memoria, retta);
  return 0;
}

// Without completa only chunks that differ from the reference are sent, which is right only if the
// reference matches what the ECU holds. If nothing differs, no map or configuration exchange takes
// place and the result is true.
bool ScriviMappaInEcu(ContestoTrasferimenti& c, MatriceMappa& mappa, const MatriceMappa& mappaRiferimento,
                      ByteConfigurazione& configurazione, const ByteConfigurazione& configurazioneRiferimento,
                      bool completa) {
  const std::string memoria = MappaInMemoria(mappa);
  const std::string riferimento = MappaInMemoria(mappaRiferimento);
  const std::string config = TestoConfigurazione(configurazione);
  const std::string configRif = TestoConfigurazione(configurazioneRiferimento);

  ModTrasferimento::ModoDiretto modo(c.Ponte);
  if (!modo.Attivo()) {
    c.Fallimento("map write: direct mode refused", modo.CodiceAttivazione());
    return false;
  }
  std::string risposta;
  std::array<bool, PEZZI_MAPPA.size()> scritto{};
  for (size_t i = 0; i < PEZZI_MAPPA.size(); ++i) {
    const std::string trama = TramaScritturaPezzo(PEZZI_MAPPA[i], memoria);
    // Both frames have the same command and head for a given chunk, so they are equal exactly when
    // the data bytes are.
    if (!completa && trama == TramaScritturaPezzo(PEZZI_MAPPA[i], riferimento)) continue;
    if (!c.Scambia(trama, risposta, -1, NomePezzo(i) + " write")) return false;
    scritto[i] = true;
  }
  const std::string tramaConfig = TramaEcu::Richiesta(CMD_WRIT_MEM5, config);
  const bool configScritta = completa || tramaConfig != TramaEcu::Richiesta(CMD_WRIT_MEM5, configRif);
  if (configScritta && !c.Scambia(tramaConfig, risposta, -1, "configuration bytes write")) return false;

  // Read back what was written, each chunk into its own place.
  std::string letta = riferimento;
  // Skipped chunks keep the reference bytes already in letta, which equal the requested ones, so
  // the map handed back is complete.
  for (size_t i = 0; i < PEZZI_MAPPA.size(); ++i) {
    if (!scritto[i]) continue;
    const PezzoMappa& p = PEZZI_MAPPA[i];
    if (!c.Scambia(TramaLetturaPezzo(p), risposta, p.Lunghezza, NomePezzo(i) + " read back")) return false;
    // A write acknowledged but not carried out (an ECU fallen back to its boot loader
    // answers with a short reply just like a good write's) shows only here: the ECU
    // still holds other bytes, and the write has failed.
    if (risposta.compare(5, static_cast<size_t>(p.Lunghezza), memoria, static_cast<size_t>(p.Offset),
                         static_cast<size_t>(p.Lunghezza)) != 0) {
      c.Fallimento(NomePezzo(i) + " read back: the ECU does not hold the bytes written", ESITO_PIPE_DATI);
      return false;
    }
    letta.replace(static_cast<size_t>(p.Offset), static_cast<size_t>(p.Lunghezza), risposta, 5,
                  static_cast<size_t>(p.Lunghezza));
  }
  ByteConfigurazione configLetta = configurazione;
  if (configScritta) {
    if (!c.Scambia(TramaEcu::Richiesta(CMD_READ_MEM5), risposta, 16, "configuration bytes read back")) return false;
    if (risposta.compare(5, config.size(), config) != 0) {
      c.Fallimento("configuration bytes read back: the ECU does not hold the bytes written", ESITO_PIPE_DATI);
      return false;
    }
    for (size_t i = 0; i < configLetta.size(); ++i) configLetta[i] = static_cast<uint8_t>(risposta[5 + i]);
  }
  // Reached only when every comparison held. After an earlier failure the caller's map is
  // unchanged, while the ECU may already hold some of the new chunks.
  MemoriaInMappa(letta, mappa);
  configurazione = configLetta;
  modo.Ripristina();
  return true;
}

// ---- axis vectors ------------------------------------------------------------------

namespace {

struct MetaVettore {
  uint8_t Comando;
  int Offset;
  int Lunghezza;
};

std::string DatiMeta(const MetaVettore& m) {
  return std::string{static_cast<char>(m.Offset & 0xFF), static_cast<char>(m.Offset >> 8), static_cast<char>(m.Lunghezza)};
}

}  // namespace

// Reads both vectors, after writing them first if scrittura is set, so the caller ends with what
// the ECU holds. Each vector travels in two halves, 128 as 2 x 64 and 180 as 2 x 90. Every failure
// returns 4 and leaves the caller's vectors as they were.
int32_t TrasferisciVettoriAssi(ContestoTrasferimenti& c, std::vector<uint8_t>& vettoreRpm,
                               std::vector<uint8_t>& vettoreTempoInj, bool scrittura) {
  constexpr int32_t FALLITO = 4;
  if (scrittura && (vettoreRpm.size() != VOCI_VETTORE_RPM || vettoreTempoInj.size() != VOCI_VETTORE_TEMPO_INJ)) {
    // Halves of the wrong size would put entries at the wrong speeds and times.
    c.Fallimento("axis vectors write: the vectors are not 128 and 180 entries long", FALLITO);
    return FALLITO;
  }
  ModTrasferimento::ModoDiretto modo(c.Ponte);
  if (!modo.Attivo()) {
    c.Fallimento("axis vectors: direct mode refused", FALLITO);
    return FALLITO;
  }
  std::string risposta;
  if (scrittura) {
    const MetaVettore scritture[] = {
        {CMD_WRIT_RPML, 0, 64}, {CMD_WRIT_RPML, 64, 64}, {CMD_WRIT_TINJL, 0, 90}, {CMD_WRIT_TINJL, 90, 90}};
    for (const MetaVettore& m : scritture) {
      const std::vector<uint8_t>& v = m.Comando == CMD_WRIT_RPML ? vettoreRpm : vettoreTempoInj;
      std::string dati = DatiMeta(m);
      dati.append(v.begin() + m.Offset, v.begin() + m.Offset + m.Lunghezza);
      if (!c.Scambia(TramaEcu::Richiesta(m.Comando, dati), risposta, -1, "axis vector write")) {
        // Scambia has stored its own code; it is replaced so that UltimoCodice agrees with the
        // returned 4.
        c.UltimoCodice = FALLITO;
        return FALLITO;
      }
    }
  }
  std::vector<uint8_t> rpm(VOCI_VETTORE_RPM), tempo(VOCI_VETTORE_TEMPO_INJ);
  const MetaVettore letture[] = {
      {CMD_READ_RPML, 0, 64}, {CMD_READ_RPML, 64, 64}, {CMD_READ_TINJL, 0, 90}, {CMD_READ_TINJL, 90, 90}};
  for (const MetaVettore& m : letture) {
    if (!c.Scambia(TramaEcu::Richiesta(m.Comando, DatiMeta(m)), risposta, m.Lunghezza, "axis vector read")) {
      c.UltimoCodice = FALLITO;
      return FALLITO;
    }
    std::vector<uint8_t>& v = m.Comando == CMD_READ_RPML ? rpm : tempo;
    std::copy(risposta.begin() + 5, risposta.begin() + 5 + m.Lunghezza, v.begin() + m.Offset);
  }
  vettoreRpm = std::move(rpm);
  vettoreTempoInj = std::move(tempo);
  modo.Ripristina();
  return 0;
}

// ---- vectors and axes --------------------------------------------------------------

namespace {

// Vector -> breakpoints: every row 0..n-1 opened in order. False at the first entry
// that is neither the current row nor the next, or when a row is never opened.
bool VettoreInAsse(const std::vector<uint8_t>& vettore, size_t righe, std::vector<uint8_t>& asse) {
  asse.assign(righe, 0);
  // Starting at -1 makes 0 the only valid first entry. With 3 rows, 0 0 1 1 1 2 2 gives
  // breakpoints 0, 2 and 5, while 0 0 2 2 fails at the jump from 0 to 2.
  int corrente = -1;
  for (size_t i = 0; i + 1 < vettore.size(); ++i) {
    const int voce = vettore[i];
    if (voce == corrente) continue;
    if (voce != corrente + 1 || static_cast<size_t>(voce) >= righe) return false;
    corrente = voce;
    asse[static_cast<size_t>(voce)] = static_cast<uint8_t>(i);
  }
  // Rows never opened would get breakpoint 0 and the axis would not ascend.
  return corrente == static_cast<int>(righe) - 1;
}

// Breakpoints -> vector of n entries.
template <size_t N>
bool AsseInVettore(const std::array<uint8_t, N>& asse, size_t voci, std::vector<uint8_t>& vettore) {
  // The axis must start at 0, rise strictly and stay below voci: a repeated breakpoint would leave
  // a row without entries, and a gap before the first would leave entries without a row.
  if (asse[0] != 0) return false;
  for (size_t r = 1; r < N; ++r)
    if (asse[r] >= voci || asse[r] <= asse[r - 1]) return false;
  vettore.assign(voci, 0);
  for (size_t r = 0; r < N; ++r) {
    // Each row reaches up to the next breakpoint, the last one to the end: 0, 2, 5 over 7 entries
    // gives 0 0 1 1 1 2 2.
    const size_t fine = r + 1 < N ? asse[r + 1] : voci;
    for (size_t i = asse[r]; i < fine; ++i) vettore[i] = static_cast<uint8_t>(r);
  }
  return true;
}

}  // namespace

// Converts in either direction, and both parts must pass before an output is touched. 66 and 67
// name the speed and the time vector as the bad input, 68 and 69 the speed and the time axis; 0 is
// success.
int32_t ConvertiAssi(std::vector<uint8_t>& vettoreRpm, std::vector<uint8_t>& vettoreTempoInj,
                     std::array<uint8_t, RIGHE_MAPPA>& asseRpm, std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj,
                     bool versoAssi) {
  if (versoAssi) {
    std::vector<uint8_t> righe, colonne;
    if (!VettoreInAsse(vettoreRpm, RIGHE_MAPPA, righe)) return 66;
    if (!VettoreInAsse(vettoreTempoInj, COLONNE_MAPPA, colonne)) return 67;
    std::copy(colonne.begin(), colonne.end(), asseTempoInj.begin());
    std::copy(righe.begin(), righe.end(), asseRpm.begin());
    return 0;
  }
  std::vector<uint8_t> rpm, tempo;
  if (!AsseInVettore(asseRpm, VOCI_VETTORE_RPM, rpm)) return 68;
  if (!AsseInVettore(asseTempoInj, VOCI_VETTORE_TEMPO_INJ, tempo)) return 69;
  vettoreRpm = std::move(rpm);
  vettoreTempoInj = std::move(tempo);
  return 0;
}

int32_t ErroreOrdineAssi(std::vector<uint8_t>& vettoreRpm, std::vector<uint8_t>& vettoreTempoInj,
                         std::array<uint8_t, RIGHE_MAPPA>& asseRpm, std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj,
                         bool versoAssi) {
  // Anything thrown, such as a failed allocation, becomes code 70, so callers deal with return
  // codes alone.
  try {
    return ConvertiAssi(vettoreRpm, vettoreTempoInj, asseRpm, asseTempoInj, versoAssi);
  } catch (...) {
    return 70;
  }
}

bool VerificaOrdineAssi(std::vector<uint8_t>& vettoreRpm, std::vector<uint8_t>& vettoreTempoInj,
                        std::array<uint8_t, RIGHE_MAPPA>& asseRpm, std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj,
                        bool versoAssi, const std::function<std::string(int32_t voce)>& voce,
                        const std::string& titolo) {
  const int32_t errore = ErroreOrdineAssi(vettoreRpm, vettoreTempoInj, asseRpm, asseTempoInj, versoAssi);
  if (errore == 0) return true;
  // The error code, 66 to 70, is passed to voce as the number of the text to show. Without voce
  // the box is still requested, with empty text.
  Messaggi::Mostra(voce ? voce(errore) : std::string(), PulsantiMessaggio::Ok, IconaMessaggio::Critico, titolo);
  return false;
}

}  // namespace ModBlck
