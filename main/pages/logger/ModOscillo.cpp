/*
 * Turns the logger page's text files into data and back: the channel settings, the list of
 * quantities, a recorded log and the table exported from it. A log goes through CaricaFileLog into
 * AnalizzaLog, which cuts it into lines, checks the frame of each reply, has DecodificatoreLog
 * decode it into private blocks and appends nine values to both series at once, so the same index
 * means the same record in either. The channels choose the elements picked during the parse, so
 * they have to be set before it; a later change leaves finished series as they were. The readers
 * fill a local list and move it into the caller's after the file has been read. The lines from
 * Righe are views into the text, which must outlive them.
 */
#include "main/pages/logger/ModOscillo.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "main/link/ModBlck.h"
#include "main/link/TrameLog.h"

namespace {

// The OBD-II fuel trims of block 12, in per cent after the parse.
constexpr int32_t kTrimObd[] = {30, 34, 38, 42};

// Trims blanks and tabs at both ends and returns a view into the same characters, so the source
// must stay alive. A text of blanks alone gives an empty view.
std::string_view SenzaBlank(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The lines of a text split at LF, a CR before the LF dropped; a text ending with a
// line break gives no empty last line.
std::vector<std::string_view> Righe(std::string_view testo) {
  std::vector<std::string_view> righe;
  size_t inizio = 0;
  // Empty lines inside the text are kept, so an index here plus 1 is the line number in the file:
  // "a", CR LF, CR LF, "b" gives "a", "", "b". A last line without LF sets fine to the text's
  // size, and the step past it ends the loop.
  while (inizio < testo.size()) {
    size_t fine = testo.find('\n', inizio);
    if (fine == std::string_view::npos) fine = testo.size();
    std::string_view r = testo.substr(inizio, fine - inizio);
    if (!r.empty() && r.back() == '\r') r.remove_suffix(1);
    righe.push_back(r);
    inizio = fine + 1;
  }
  return righe;
}

// Accepts a text only when the number fills it whole after trimming, and leaves valore alone
// otherwise. " 12 " gives 12; "12a", "+5" and 3000000000, which does not fit 32 bits, are refused.
bool Intero(std::string_view testo, int32_t& valore) {
  testo = SenzaBlank(testo);
  if (testo.empty()) return false;
  const char* fine = testo.data() + testo.size();
  int32_t v = 0;
  auto [p, ec] = std::from_chars(testo.data(), fine, v);
  if (ec != std::errc() || p != fine) return false;
  valore = v;
  return true;
}

// Gives 0 for a line that is no number as well as for the empty view standing for a line past the
// end of the file.
int32_t InteroOZero(std::string_view testo) {
  int32_t v = 0;
  return Intero(testo, v) ? v : 0;
}

// A number as the set-up file writes it: blank before a non-negative one, blank after.
std::string NumeroFile(int64_t v) { return (v >= 0 ? " " : "") + std::to_string(v) + " "; }

// Maps a raw trim centred on 128 to per cent: 128 gives 0, 192 gives 50, 0 gives -100.
int32_t PerCento(int32_t grezzo) { return Numeri::InteroPari32(static_cast<double>(grezzo) * 100.0 / 128.0 - 100.0); }

// The series hold 32-bit values; a time outside that range becomes 0 instead of wrapping round to
// a wrong but plausible one.
int32_t Tempo32(std::string_view campo) {
  const int64_t t = TrameLog::TempoRecord(campo);
  if (t < std::numeric_limits<int32_t>::min() || t > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(t);
}

}  // namespace

// ---- Decoder of logged replies --------------------------------------------------------

DecodificatoreLog::DecodificatoreLog(const ModelloEcu& modello, const ParametriTempoReale& parametri)
    : passi_(modello_, filtrato_, servizi_, logger_, pagine_) {
  // passi_ is the last member of the class, so the model, display block, services, logger state
  // and pages passed to it are already constructed. From here on the private model is filled from
  // the live one by copying.
  modello_.TabellaBlocchi = modello.TabellaBlocchi;
  modello_.CompletaTabella();
  modello_.CostanteGiri = modello.CostanteGiri;
  modello_.ByteConfig = modello.ByteConfig;
  // Taken after CompletaTabella, so the private display block starts from the completed table.
  filtrato_ = modello_.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  passi_.Parametri = parametri;
  // A clock that stands still: a decoding step that asks for the time sees none passing, however
  // fast or slow the file is parsed.
  passi_.Orologio = [] { return 0.0; };
  passi_.Installa();
}

// The result refers to the private block itself, so the next reply for the same block overwrites
// it: read the values before calling again. blocco is used directly as an index and must lie
// within the block table.
const RecBloccoEcu& DecodificatoreLog::Decodifica(std::string_view trama, int32_t blocco) {
  RecBloccoEcu& b = modello_.TabellaBlocchi[static_cast<size_t>(blocco)];
  b.UltimaRisposta = std::string(trama);
  ModBlck::DecodificaBlocco(trama, b, modello_);
  return b;
}

namespace ModOscillo {

// Nome, Unita and Scala stay empty and 0 here; neither these defaults nor the set-up file supply
// them.
std::vector<RecCanaleOscillo> CanaliDefault() {
  std::vector<RecCanaleOscillo> canali(NUMERO_CANALI_OSCILLO);
  for (int32_t i = 0; i < NUMERO_CANALI_OSCILLO; ++i) {
    RecCanaleOscillo& c = canali[static_cast<size_t>(i)];
    c.Id = i;
    c.IdGrandezza = GRANDEZZE_CANALI_DEFAULT[i];
    c.Visibile = true;
    c.Zoom = 100;
  }
  return canali;
}

// Works group by group on a local list and replaces the caller's at the end, so an early return
// leaves the channels alone.
bool LeggiImpostazioniCanali(std::string_view percorso, std::vector<RecCanaleOscillo>& canali) {
  std::string testo;
  if (!ModGlobFunct::EsisteFile(percorso) || !Piattaforma::LeggiFile(percorso, testo)) return false;
  const std::vector<std::string_view> righe = Righe(testo);
  std::vector<RecCanaleOscillo> letti;
  for (size_t i = 0; i < righe.size(); ++i) {
    // Blanks round the marker are tolerated here, while LeggiListaVariabili wants the line to be
    // exactly "[Var]".
    if (SenzaBlank(righe[i]) != "[Var]") continue;
    // A fresh record: the file has no Nome, Unita or Scala, so a channel read from it comes out
    // with these empty and 0, whatever the old one held.
    RecCanaleOscillo c;
    // The six value lines follow without further checks; a group cut short by the
    // end of the file keeps 0 in the fields not read.
    auto valore = [&](size_t k) { return i + k < righe.size() ? righe[i + k] : std::string_view(); };
    c.Id = InteroOZero(valore(1));
    c.IdGrandezza = InteroOZero(valore(2));
    // Just -1 means visible; 0, 1 or a missing line all hide the channel.
    c.Visibile = SenzaBlank(valore(3)) == "-1";
    c.Colore = InteroOZero(valore(4));
    c.OffsetAltezza = InteroOZero(valore(5));
    c.Zoom = InteroOZero(valore(6));
    letti.push_back(std::move(c));
    // Jumps over the value lines so they are not searched for a marker, without passing the last
    // line: a marker at index 9 of 12 lines moves i by min(6, 2) = 2 to 11, and the loop ends.
    i += std::min<size_t>(6, righe.size() - 1 - i);
  }
  // A file with fewer groups than channels: the rest keep their settings.
  for (size_t k = letti.size(); k < canali.size(); ++k) letti.push_back(canali[k]);
  // More groups than channels make the list longer than before; the parser and the export use the
  // first eight.
  canali = std::move(letti);
  return true;
}

std::string TestoImpostazioniCanali(const std::vector<RecCanaleOscillo>& canali) {
  std::string t = "[Desc]\r\nid\r\nid_grandezza_blocco1\r\nVisibile\r\nColore\r\noffset_%_altezza_video\r\n"
                  "zoom_percentuale\r\n\r\n";
  for (const RecCanaleOscillo& c : canali) {
    t += "[Var]\r\n";
    // The order must match the offsets 1 to 6 in LeggiImpostazioniCanali, which reads by position.
    // A visible channel 0 on element 15 starts with the lines " 0 ", " 15 " and "-1 ".
    for (int64_t v : {int64_t{c.Id}, int64_t{c.IdGrandezza}, int64_t{c.Visibile ? -1 : 0}, int64_t{c.Colore},
                      int64_t{c.OffsetAltezza}, int64_t{c.Zoom}})
      t += NumeroFile(v) + "\r\n";
    t += "\r\n";
  }
  return t;
}

bool SalvaImpostazioniCanali(std::string_view percorso, const std::vector<RecCanaleOscillo>& canali,
                             std::string* errore) {
  return Piattaforma::ScriviFileAtomico(percorso, TestoImpostazioniCanali(canali), errore);
}

bool LeggiListaVariabili(std::string_view percorso, std::vector<RecVariabileOscillo>& variabili) {
  std::string testo;
  if (!ModGlobFunct::EsisteFile(percorso) || !Piattaforma::LeggiFile(percorso, testo)) return false;
  const std::vector<std::string_view> righe = Righe(testo);
  std::vector<RecVariabileOscillo> letti;
  for (size_t i = 0; i < righe.size(); ++i) {
    if (righe[i] != "[Var]") continue;
    // All four lines must exist before they are indexed below; an incomplete last group ends the
    // reading and the quantities before it stay.
    if (i + 4 >= righe.size()) break;  // a group cut short by the end of the file
    RecVariabileOscillo v;
    v.Nomi = std::string(righe[i + 1]);
    int32_t id = 0;
    // The divisor is read with '.' or ',' as decimal point, whatever the locale.
    const std::optional<double> divisore = Numeri::LeggiNumero(righe[i + 3], ",");
    v.Unita = std::string(righe[i + 4]);
    // A divisor so large or so small that its scale has no single-precision value
    // (0 or infinite) would show every reading as 0 or as infinity: left out too.
    const float scala = divisore && *divisore != 0.0 && std::isfinite(*divisore) ? static_cast<float>(1.0 / *divisore) : 0.0f;
    // A divisor that is missing, 0 or not finite has already become scale 0, so testing the scale
    // covers it too. A divisor of 10 gives 0.1, and a raw 250 then reads 25.
    if (Intero(righe[i + 2], id) && scala != 0.0f && std::isfinite(scala)) {
      v.Id = id;
      v.Scala = scala;
      letti.push_back(std::move(v));
    }
    // The four lines are passed over for a rejected quantity as well, so a bad one does not shift
    // those after it.
    i += 4;
  }
  variabili = std::move(letti);
  return true;
}

// Drops one name and its comma per step, then cuts at the next comma. With "a,b,c", lingua 1 gives
// "b" and lingua 3 gives "", as no comma is left to pass; 0 or a negative number gives the first
// name.
std::string NomeVariabileInLingua(const RecVariabileOscillo& variabile, int32_t lingua) {
  std::string_view nomi = variabile.Nomi;
  for (int32_t k = 0; k < lingua; ++k) {
    const size_t virgola = nomi.find(',');
    if (virgola == std::string_view::npos) return {};
    nomi.remove_prefix(virgola + 1);
  }
  return std::string(nomi.substr(0, nomi.find(',')));
}

// A record is a name line at i and its reply at i + 2. The search moves on by one line even after
// a refused reply, so a damaged record does not hide a whole one that begins right behind it.
EsitoLog AnalizzaLog(std::string_view testo, const std::vector<RecCanaleOscillo>& canali,
                     DecodificatoreLog& decodifica, std::vector<int32_t>& serieLog, std::vector<int32_t>& serieObd,
                     AvanzamentoFile* avanzamento) {
  const std::vector<std::string_view> righe = Righe(testo);
  EsitoLog esito;
  size_t dopoUltimo = 0;  // the line after the last record taken
  serieLog.assign(1, 0);
  serieObd.assign(1, 0);
  // The last values of each kind live outside the loop, because a reply of one kind is stored
  // together with the latest values of the other.
  int32_t canaliUltimi[8] = {};
  int32_t obdUltimi[8] = {};
  bool obdPresente = false;
  bool registrato = false;
  int32_t pompa = 0;

  double passo = 0;
  const bool barra = avanzamento && avanzamento->ImpostaLarghezza;
  if (barra) {
    passo = righe.size() > 1 ? avanzamento->Larghezza / static_cast<double>(righe.size() - 1) : 0;
    avanzamento->ImpostaLarghezza(0);
  }
  // The last two lines are never taken as name lines: their reply would lie past the end.
  for (size_t i = 0; i + 2 < righe.size(); ++i) {
    // Setting the width once in 256 lines keeps the bar from slowing the parse.
    if (barra && i % 256 == 0) avanzamento->ImpostaLarghezza(passo * static_cast<double>(i));
    const bool blocco1 = righe[i] == TrameLog::NOME_BLOCCO1;
    if (!blocco1 && righe[i] != TrameLog::NOME_OBD) continue;
    TrameLog::CampiRiga campi;
    if (!TrameLog::LeggiRigaRecord(righe[i + 2], campi)) continue;
    std::string trama;
    if (TrameLog::ControllaTrama(campi.Dati, blocco1 ? TrameLog::TESTA_BLOCCO1 : TrameLog::TESTA_OBD, &trama) !=
        TrameLog::EsitoTrama::Valida)
      continue;
    const int32_t t = Tempo32(campi.Tempo);
    if (blocco1) {
      // Counts block-1 replies alone. Starting from 0, the pump runs at the second accepted one,
      // which leaves 1999, and again at the 2003rd, once the counter has gone below 0.
      if (pompa < 0) {
        pompa = 2000;
        if (avanzamento && avanzamento->PompaMessaggi) avanzamento->PompaMessaggi();
      }
      --pompa;
      const RecBloccoEcu& b = decodifica.Decodifica(trama, BLOCCO_TEMPO_REALE);
      // The record keeps its eight channel slots even with fewer channels; the spare ones hold 0.
      for (size_t c = 0; c < 8; ++c)
        canaliUltimi[c] = c < canali.size() ? b.Valore(canali[c].IdGrandezza) : 0;
    } else {
      const RecBloccoEcu& b = decodifica.Decodifica(trama, BLOCCO_OBD_DATA);
      // The seventh entry is element number 0 of the block, whereas the eighth slot, set after the
      // loop, is the constant 0.
      const int32_t elementi[] = {26, 27, 30, 34, 38, 42, 0};
      for (size_t k = 0; k < 7; ++k) {
        const int32_t e = elementi[k];
        const bool trim = e == kTrimObd[0] || e == kTrimObd[1] || e == kTrimObd[2] || e == kTrimObd[3];
        // The range test keeps the conversion off elements the block does not have: a 0 standing
        // for an absent trim would otherwise turn into -100 per cent.
        obdUltimi[k] = trim && e < b.NumeroVariabili() ? PerCento(b.Valore(e)) : b.Valore(e);
      }
      obdUltimi[7] = 0;
      obdPresente = true;
    }
    if (!registrato) {
      // The single 0 element the series start with becomes the first record's time.
      serieLog.clear();
      serieObd.clear();
      registrato = true;
    }
    ++esito.Record;
    // The line behind this reply, where the search for leftover text begins if no further record
    // follows.
    dopoUltimo = i + 3;
    serieLog.push_back(t);
    serieLog.insert(serieLog.end(), canaliUltimi, canaliUltimi + 8);
    serieObd.push_back(t);
    if (obdPresente)
      serieObd.insert(serieObd.end(), obdUltimi, obdUltimi + 8);
    else
      serieObd.insert(serieObd.end(), 8, 0);
  }
  if (barra && righe.size() > 2) avanzamento->ImpostaLarghezza(passo * static_cast<double>(righe.size() - 3));
  if (esito.Record > 0)
    for (size_t i = dopoUltimo; i < righe.size(); ++i)
      if (!righe[i].empty()) {
        // With the last reply at index 8 of 11 lines, an empty line at 9 and text at 10, the
        // result is 11. Trailing empty lines do not count as a cut.
        esito.RigaTaglio = static_cast<int32_t>(i + 1);
        break;
      }
  return esito;
}

bool CaricaFileLog(std::vector<int32_t>& serieLog, std::vector<int32_t>& serieObd, std::string_view percorso,
                   const std::vector<RecCanaleOscillo>& canali, DecodificatoreLog& decodifica,
                   AvanzamentoFile* avanzamento, std::string* errore, EsitoLog* esito) {
  std::string testo;
  if (esito) *esito = {};
  if (percorso.empty() || !Piattaforma::LeggiFile(percorso, testo, errore)) {
    // An empty path never reaches the file reader, so no reason has been set; a text already in
    // errore is kept.
    if (errore && errore->empty()) *errore = "no log file";
    serieLog.assign(1, 0);
    serieObd.assign(1, 0);
    return false;
  }
  const EsitoLog e = AnalizzaLog(testo, canali, decodifica, serieLog, serieObd, avanzamento);
  if (esito) *esito = e;
  return true;
}

bool CopiaFileLog(std::string_view destinazione, std::string_view origine, AvanzamentoFile* avanzamento,
                  std::string* errore) {
  std::string testo;
  if (!Piattaforma::LeggiFile(origine, testo, errore)) return false;
  const std::vector<std::string_view> righe = Righe(testo);
  std::string copia;
  copia.reserve(testo.size() + righe.size());
  const bool barra = avanzamento && avanzamento->ImpostaLarghezza;
  // A whole-number step: a width of 1000 over 401 lines gives 1000 / 400 = 2. A text of one line
  // or none takes step 0, which also avoids dividing by zero.
  const int64_t passo =
      righe.size() > 1 ? static_cast<int64_t>(Numeri::ArrotondaPari(avanzamento ? avanzamento->Larghezza : 0)) /
                             static_cast<int64_t>(righe.size() - 1)
                       : 0;
  if (barra) avanzamento->ImpostaLarghezza(static_cast<double>(passo));
  // Since Righe has removed the old line ends, a source with LF alone, or without a break after
  // its last line, comes out with CR LF throughout.
  for (std::string_view r : righe) {
    copia += r;
    copia += "\r\n";
  }
  if (!Piattaforma::ScriviFileAtomico(destinazione, copia, errore)) return false;
  if (barra) avanzamento->ImpostaLarghezza(static_cast<double>(passo) * static_cast<double>(righe.size() + 1));
  return true;
}

std::string TestoEsportazione(const std::vector<RecCanaleOscillo>& canali, const std::vector<int32_t>& serieLog,
                              const std::vector<int32_t>& serieObd) {
  std::string t = "Tempo # ";
  for (size_t c = 0; c < 8; ++c) {
    if (c < canali.size()) t += canali[c].Nome;
    // Behind the eighth channel come the five OBD titles, which makes 1 + 8 + 5 = 14 columns even
    // when there are fewer channels.
    t += c < 7 ? " # " : " # pid 03 # pid 06 # pid 07 # pid 11 # STAPOPEN ";
  }
  t += "\r\n";
  // Five of the eight OBD values are exported, hence the shorter bound on serieObd. Series without
  // records hold a single 0, fail the test at once and give the header alone.
  for (size_t r = 0; r + 8 < serieLog.size() && r + 5 < serieObd.size(); r += 9) {
    std::string riga = std::to_string(serieLog[r]);
    for (size_t k = 1; k <= 8; ++k) riga += " # " + std::to_string(serieLog[r + k]);
    for (size_t k = 1; k <= 5; ++k) riga += " # " + std::to_string(serieObd[r + k]);
    t += riga + "\r\n";
  }
  return t;
}

// Ninety values are ten records, so one step scrolls ten of them: 1000 records make 9000 values,
// and 8999 / 90 = 99.99 gives 100.
int32_t MassimoScorrimento(const std::vector<int32_t>& serieLog) {
  const double limite = serieLog.empty() ? 0.0 : static_cast<double>(serieLog.size() - 1);
  return static_cast<int32_t>(Numeri::ArrotondaPari(limite / 90.0));
}

}  // namespace ModOscillo
