/*
 * Turns the window's request flags into pending commands, computes from block values the
 * conditions that gate the keys and the live values, converts the hidden target and priority boxes
 * to and from block elements, and produces the HTML report. PassoRichieste changes the caller's
 * flags and the pending-command record, while the gates and the text functions only read. For a
 * report, CreaReportScansione reads the template, CostruisciReport fills its marks, and
 * MessaggioApertura turns the result of opening the file into a message. Nothing is kept here
 * between calls, since all state arrives through the arguments.
 */
#include "main/pages/scantool/LogicaTester.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/platform/File.h"

namespace LogicaTester {

namespace {

int32_t V(const ModelloEcu& m, int32_t blocco, int32_t elemento) {
  return m.TabellaBlocchi.at(static_cast<size_t>(blocco)).Valore(elemento);
}

// Both gates start from this test: the OBD adaptivity bit of block 2 and bit 0 of the real-time
// flag must be set together.
bool ObdEMotore(const ModelloEcu& m) {
  return (V(m, BLOCCO_STATO, ElementiBlocchi::Stato::FLAG) & ElementiBlocchi::Stato::BIT_ADATTIVITA_OBD) != 0 &&
         (V(m, BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::FLAG01_0) & 0x01) != 0;
}

constexpr int32_t PROTOCOLLO_GENERICO = 11;

// The values an element of the block can hold: its type's raw range times its multiplier.
void Limiti(const RecBloccoEcu& b, int32_t elemento, int64_t& minimo, int64_t& massimo) {
  int64_t lo = INT32_MIN, hi = INT32_MAX;
  const size_t e = static_cast<size_t>(elemento);
  const std::string tipo = e < b.Tipi.size() ? b.Tipi[e] : std::string();
  if (tipo == TipoVariabile::UB) lo = 0, hi = 255;
  else if (tipo == TipoVariabile::SB) lo = -128, hi = 127;
  else if (tipo == TipoVariabile::UW) lo = 0, hi = 65535;
  else if (tipo == TipoVariabile::SW) lo = -32768, hi = 32767;
  // A missing or zero multiplier counts as 1, otherwise a zero would shrink the range to the
  // single value 0.
  const int64_t m = e < b.Moltiplicatori.size() && b.Moltiplicatori[e] != 0 ? b.Moltiplicatori[e] : 1;
  // The min and max of the two products keep the range ordered when the multiplier is negative. UB
  // with multiplier 4 gives 0..1020, SB with -2 gives -254..256. The products are taken in 64 bits
  // and then clamped, so the limits fit the int32 values that the write list carries.
  minimo = std::max<int64_t>(INT32_MIN, std::min(lo * m, hi * m));
  massimo = std::min<int64_t>(INT32_MAX, std::max(lo * m, hi * m));
}

bool Intero(std::string_view t, int64_t& v) {
  if (t.empty()) return false;
  const char* inizio = t.data();
  // from_chars does not accept a leading plus sign, so it is skipped first.
  if (*inizio == '+') ++inizio;
  const auto [fine, ec] = std::from_chars(inizio, t.data() + t.size(), v);
  // The whole token must be consumed: "12" passes, while "12x" and a lone "+" fail.
  return ec == std::errc() && fine == t.data() + t.size() && inizio != t.data() + t.size();
}

std::string Unisci(const RecBloccoEcu& b, const int32_t* elementi, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += std::to_string(b.Valore(elementi[i]));
  }
  return s;
}

}  // namespace

bool CancelloTasti(const ModelloEcu& m) {
  return ObdEMotore(m) && V(m, BLOCCO_OBD_DATA, 1) != PROTOCOLLO_GENERICO && V(m, BLOCCO_OBD_DATA, 0) > 0;
}

bool CancelloValori(const ModelloEcu& m) {
  return ObdEMotore(m) && V(m, BLOCCO_OBD_TEMPI, 1) != PROTOCOLLO_GENERICO && V(m, BLOCCO_OBD_DAT3, 0) > 0;
}

bool ClearMilDellaCentralina(const ModelloEcu& m) { return V(m, BLOCCO_STATO, 0) != 0; }

// Posts at most one command per call, and none while another is pending. The table order is the
// priority: with both GrdPid and CmdVin at "1", the first call posts the block write and a later
// one posts 92. The caller learns the outcome from the returned step, whose Disabilita is set only
// for codes from 90 up.
Passo PassoRichieste(Richieste& r, ComandiPendenti& comandi, bool offline) {
  Passo p;
  if (comandi.SlotComandoPendente != 0) return p;
  struct Voce {
    std::string* Tag;
    const char* Valore;
    int32_t Codice;
    bool Avviso;
  };
  const Voce ordine[] = {
      {&r.GrdPid, "1", CP_SCRIVI_OBD_DAT3, true},     {&r.TxtTarget, "1", CP_SCRIVI_OBD_DAT3, true},
      {&r.CmdFreeze, "1", 90, false},                 {&r.CmdError, "1", 91, false},
      {&r.CmdHide, "1", 95, false},                   {&r.CmdClearMil, "2", CP_SCRIVI_BLOCCO2, true},
      {&r.CmdClearMil, "1", 93, false},               {&r.CmdVin, "1", 92, false},
  };
  for (const Voce& v : ordine) {
    if (*v.Tag != v.Valore) continue;
    const bool servizioAuto = v.Codice >= 90;
    // Offline, a car service is dropped instead of left waiting, so it does not start by itself
    // once the connection returns. The refusal also uses up this call.
    if (servizioAuto && offline) {
      v.Tag->clear();
      p.RifiutatoOffline = true;
      return p;
    }
    if (v.Codice == CP_SCRIVI_BLOCCO2) {
      // The ECU's own clear-MIL request: set bit 6 of block 2 element 2.
      comandi.ListaScritturaBlocco2 = {{0x40, ElementiBlocchi::Stato::FLAG, 0x40}};
    }
    // The flag is cleared only after the command has been accepted. A refused one stays set and is
    // tried again on the next call, and until then it holds back the entries below it.
    if (!comandi.RichiediComando(v.Codice, v.Avviso)) return p;
    v.Tag->clear();
    p.Codice = v.Codice;
    p.Disabilita = servizioAuto;
    return p;
  }
  return p;
}

std::string TestoTarget(const RecBloccoEcu& b) { return Unisci(b, ELEMENTI_TARGET, 8); }
std::string TestoPriorita(const RecBloccoEcu& b) { return Unisci(b, ELEMENTI_PRIORITA, 6); }

// Returns nullopt on success. The first 8 target and 6 priority tokens are read in the element
// order that TestoTarget and TestoPriorita write, so the two directions must share the same
// tables; further tokens are ignored.
std::optional<ErroreCampi> LeggiCampiNascosti(std::string_view target, std::string_view priorita,
                                              const RecBloccoEcu& blocco19, ListaScrittura& lista) {
  const std::vector<std::string_view> t = ModGlobFunct::DividiCampi(target, ' '),
                                      p = ModGlobFunct::DividiCampi(priorita, ' ');
  if (t.size() < 8) return ErroreCampi{-1, ERRORE_TARGET};
  if (p.size() < 6) return ErroreCampi{VOCE_ERRORE_PRIORITA, ""};
  ListaScrittura nuova;
  auto aggiungi = [&](std::string_view token, int32_t elemento) {
    int64_t v = 0, lo = 0, hi = 0;
    Limiti(blocco19, elemento, lo, hi);
    // The limits follow the type and multiplier of each element: for a UB with multiplier 1, "255"
    // is taken and "256" makes the caller report that token.
    if (!Intero(token, v) || v < lo || v > hi) return false;
    nuova.push_back({static_cast<int32_t>(v), elemento, 0});
    return true;
  };
  for (size_t i = 0; i < 8; ++i)
    if (!aggiungi(t[i], ELEMENTI_TARGET[i])) return ErroreCampi{VOCE_CAMPO_ERRATO, std::string(t[i])};
  for (size_t i = 0; i < 6; ++i)
    if (!aggiungi(p[i], ELEMENTI_PRIORITA[i])) return ErroreCampi{VOCE_CAMPO_ERRATO, std::string(p[i])};
  // The caller's list is replaced only here, after all 14 values have passed, so an error leaves
  // it untouched.
  lista = std::move(nuova);
  return std::nullopt;
}

// Packs four elements into four raw characters in the order 5, 6, 3, 4, shifted by 4 per slot:
// slot 1 reads 9, 10, 7, 8. The result can contain zero bytes, so use its length and not a
// terminator. A slot out of range gives an empty string.
std::string ValoreSlot(const RecBloccoEcu& b18, int32_t s) {
  if (s < 0 || s >= ModTester::SLOT_MONITORATI) return {};
  std::string t;
  for (int32_t e : {5, 6, 3, 4}) t += static_cast<char>(b18.Valore(e + 4 * s) & 0xFF);
  return t;
}

std::string EscapeHtml(std::string_view testo) {
  std::string s;
  for (char c : testo) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      default: s += c;
    }
  }
  return s;
}

namespace {

// The search resumes after the inserted text, so a replacement that contains the mark cannot loop.
// The mark must not be empty, because find would then match at every position and the loop would
// not end.
std::string Sostituisci(std::string testo, std::string_view marca, const std::string& con) {
  size_t p = 0;
  while ((p = testo.find(marca, p)) != std::string::npos) {
    testo.replace(p, marca.size(), con);
    p += con.size();
  }
  return testo;
}

}  // namespace

std::string CostruisciReport(std::string_view modello, int32_t vista, std::string_view didascalia,
                             std::string_view dataOra, const ModTester::GrigliaRisultati& griglia) {
  std::vector<int32_t> intestazione, dati;
  // The value and freeze frame views have two headings but three data columns. An unknown view
  // leaves both lists empty and gets "----" as its title. A new view needs a case here and a place
  // in the range tested by conVista.
  switch (vista) {
    case VISTA_SELEZIONE:
    case VISTA_VIN: intestazione = dati = {0, 1}; break;
    case VISTA_VALORI:
    case VISTA_FREEZE_FRAME: intestazione = {0, 1}, dati = {0, 1, 2}; break;
    case VISTA_ERRORI:
    case VISTA_ERRORI_PENDENTI: intestazione = dati = {0}; break;
    default: break;
  }
  const bool conVista = vista >= VISTA_SELEZIONE && vista <= VISTA_ERRORI_PENDENTI;
  const std::string titolo = "<b>" + EscapeHtml(conVista ? didascalia : "----") +
                             "</b>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + EscapeHtml(dataOra);
  std::string testa = "<tr>";
  for (int32_t c : intestazione) testa += "<th>" + EscapeHtml(griglia.TestoCella(0, c)) + "</th>";
  testa += "</tr>";
  std::string righe;
  // Row 0 holds the headings, so data starts at 1; rows hidden in the grid stay out of the report.
  for (int32_t r = 1; r < griglia.NumeroRighe(); ++r) {
    if (!griglia.RigaVisibile(r)) continue;
    righe += "<tr>";
    for (int32_t c : dati) righe += "<td>" + EscapeHtml(griglia.TestoCella(r, c)) + "</td>";
    righe += "</tr>";
  }
  std::string s(modello);
  // The rows go in last, so cell text that happens to look like a mark is never replaced.
  s = Sostituisci(std::move(s), MARCA_TITOLO, titolo);
  s = Sostituisci(std::move(s), MARCA_INTESTAZIONE, testa);
  return Sostituisci(std::move(s), MARCA_RIGHE, righe);
}

// An empty result means the file was opened. The English text is used when there is no lookup
// function or its entry is empty.
std::string MessaggioApertura(Piattaforma::EsitoApertura esito, const VoceTester& voce) {
  auto testo = [&](int32_t n, const char* predefinito) {
    std::string t = voce ? voce(n) : std::string();
    return t.empty() ? std::string(predefinito) : t;
  };
  switch (esito) {
    case Piattaforma::EsitoApertura::Ok: return {};
    case Piattaforma::EsitoApertura::FileAssente: return testo(VOCE_FILE_NON_TROVATO, "File not found");
    case Piattaforma::EsitoApertura::ErroreApertura:
      return testo(VOCE_NESSUNA_ASSOCIAZIONE, "No association for file extension");
    default: return testo(VOCE_ERRORE_SCONOSCIUTO, "Unknown error");
  }
}

// Returns an empty string on success, otherwise the message to show.
std::string CreaReportScansione(std::string_view cartellaRadice, int32_t vista, std::string_view didascalia,
                                std::string_view dataOra, const ModTester::GrigliaRisultati& griglia,
                                const ApriReport& apri, const VoceTester& voce) {
  const std::string modello = std::string(cartellaRadice) + FILE_MODELLO_REPORT;
  const std::string report = std::string(cartellaRadice) + FILE_REPORT;
  // The old report is removed before anything else, so a later failure cannot leave a stale one to
  // be taken for the new.
  if (Piattaforma::FileLeggibile(report) && !Piattaforma::CancellaFile(report))
    return report + ": the old report cannot be removed.";
  std::string testo, motivo;
  if (!Piattaforma::LeggiFile(modello, testo, &motivo))
    return modello + ": the report template cannot be read (" +
           (motivo.empty() ? Piattaforma::MotivoFileIllegibile(modello) : motivo) + ").";
  if (!Piattaforma::ScriviFileAtomico(report, CostruisciReport(testo, vista, didascalia, dataOra, griglia), &motivo))
    return report + ": the report cannot be written (" + motivo + ").";
  // Without an opener the report is still written, but the result is the unknown error message.
  return MessaggioApertura(apri ? apri(report) : Piattaforma::EsitoApertura::ErroreAvvio, voce);
}

}  // namespace LogicaTester
