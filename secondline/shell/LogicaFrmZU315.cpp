/*
 * Holds the main window's decisions as plain functions: the caller passes in what the controls
 * show and applies the result. Nothing is remembered here between calls, so blinking and cycling
 * texts are derived from the clock or from the colour or text now shown. The guided calibration
 * lives in RecStatoTaratura, whose state CmdCalStart, CmdCalCancel and RichiediChiusura move on.
 * Closing takes two steps: RichiediChiusura may start an abort and set a deadline, then
 * ChiusuraPronta is asked until it allows the unload.
 */
#include "secondline/shell/LogicaFrmZU315.h"

#include <algorithm>
#include <cmath>

#include "common/Numeri.h"
#include "secondline/link/ContestoSecondaLinea.h"

namespace LogicaFrmZU315 {
namespace {

// Red sits in the lowest byte and blue in the third, so 0x0000FFFF is red plus green, yellow.
constexpr uint32_t ROSSO = 0x000000FFu;
constexpr uint32_t BIANCO = 0x00FFFFFFu;
constexpr uint32_t VERDE = 0x0000FF00u;
constexpr uint32_t NERO = 0x00000000u;
constexpr uint32_t GIALLO = 0x0000FFFFu;
// The high bit marks a Windows system colour index, not a colour value, so this constant must not
// be split into red, green and blue.
constexpr uint32_t FACCIA_PULSANTE = 0x8000000Fu;

// The position in this list is the menu index, and both lookups below use it, so its order must
// match the View menu.
constexpr std::array<IdPagina, 5> PAGINE_MENU{IdPagina::Generale, IdPagina::Configurazione, IdPagina::Taratura,
                                              IdPagina::Modellazione, IdPagina::Mappa};

// The whole part of a number, held to a range (a position far off the grid gives its
// end, not an overflow).
int Intero(double v, int minimo, int massimo) {
  // NaN fails the comparison and gives the minimum; the infinities give the end on their side.
  if (!std::isfinite(v)) return v > 0 ? massimo : minimo;
  // Rounds down, not towards zero: -0.5 becomes -1, which keeps a point just above the grid out of
  // row 0. The limits are checked on the double because converting an out-of-range double to int
  // is undefined.
  const double t = std::floor(v);
  if (t < minimo) return minimo;
  if (t > massimo) return massimo;
  return static_cast<int>(t);
}

}  // namespace

IdPagina PaginaDaMenu(int indiceMenu) {
  if (indiceMenu < 0 || indiceMenu >= static_cast<int>(PAGINE_MENU.size())) return IdPagina::Generale;
  return PAGINE_MENU[static_cast<size_t>(indiceMenu)];
}

int MenuDaPagina(IdPagina pagina) {
  for (size_t i = 0; i < PAGINE_MENU.size(); ++i)
    if (PAGINE_MENU[i] == pagina) return static_cast<int>(i);
  return 0;
}

std::string TestoVocePorta(int indice) {
  if (indice == 0) return "  USB";
  if (indice == 1) return "  COM1";
  return "  COM " + std::to_string(indice);
}

int VocePorta(bool usb, int comPort) {
  // The USB choice wins whatever COM number is passed along with it.
  if (usb) return 0;
  if (comPort < 0 || comPort >= VOCI_PORTA) return -1;
  return comPort;
}

int PortaDiComSelected(const std::array<bool, VOCI_PORTA>& spunte) {
  for (int i = 0; i < VOCI_PORTA; ++i)
    if (spunte[static_cast<size_t>(i)]) return i;
  return VOCI_PORTA;
}

std::string TestoStatoCom(uint8_t comState, const std::string& testoAttuale) {
  switch (comState) {
    case COM_RIAVVIO: return "COM CLOSED";
    case COM_LIBERA: return "COM OK   ";
    case COM_INVIO: return "COM OK...";
    case COM_ATTESA:
      // The text on show serves as the animation's memory, so the comparison depends on the exact
      // trailing spaces. Any other text, the three-dot one included, starts again at one dot.
      if (testoAttuale == "COM OK.  ") return "COM OK.. ";
      if (testoAttuale == "COM OK.. ") return "COM OK...";
      return "COM OK.  ";
    case COM_ERRORE: return "COM WDOG";
    case COM_RICERCA: return "COM INI";
    case COM_OFFLINE: return "COM STOP";
    default: return "Text....";
  }
}

bool MostraSenzaRisposta(uint8_t comState, bool senzaRisposta) {
  return senzaRisposta && (comState == COM_LIBERA || comState == COM_INVIO || comState == COM_ATTESA);
}

std::optional<ColoriStato> ColoriStatoCom(uint8_t comState) {
  switch (comState) {
    case COM_LIBERA:
    case COM_INVIO: return std::nullopt;
    case COM_ATTESA:
    case COM_RICERCA: return ColoriStato{VERDE, NERO};
    // Covers the closed, error and offline states as well as any value not listed.
    default: return ColoriStato{ROSSO, BIANCO};
  }
}

bool ScritturePendenti(const ContestoSecondaLinea& c, bool invioFileInCorso) {
  const RichiesteEcu& r = c.Richieste;
  // These countdowns count once rounded: 0.3 left is already treated as done. The compensation
  // countdown is compared exactly, so there 0.3 is still pending.
  auto conto = [](double v) { return Numeri::ArrotondaPari(v) != 0; };
  return conto(r.RitardoScritturaBlocco7) || conto(r.AttesaScritturaCollaudo) ||
         conto(r.RitardoScritturaCorrezione) || conto(r.RitardoScritturaBlocco3) || invioFileInCorso ||
         r.RICH_SCRIVI_CAMPIONI_CORRETTI || r.RICH_CANCELLA_CAMPIONI_GAS || r.RICH_CANCELLA_CAMPIONI_BENZINA ||
         r.RICH_SCRIVI_BLOCCO7 || r.RICH_SALVA_FLASH || r.RICH_SCRIVI_BLOCCO3 || r.RICH_SCRIVI_BLOCCO2 ||
         r.RitardoScritturaCompensazioni != 0;
}

uint32_t ColoreAvvisoScritture(double microsecondi) {
  // Derived from the clock alone: 450000 µs falls in phase 2, even, button face; 650000 µs falls
  // in phase 3, odd, red.
  const double fase = std::floor(microsecondi / FASE_AVVISO_US);
  return std::fmod(fase, 2.0) == 0 ? FACCIA_PULSANTE : ROSSO;
}

std::string TestoRicerca(uint8_t flagRicercaCom) {
  return std::string("SEARCH COMUNICATION PORT: ") +
         (flagRicercaCom == 0 ? std::string("USB") : "COM " + std::to_string(flagRicercaCom));
}

Accordo AccordoTasto(int tastoQt, bool shift, bool ctrl, bool alt, bool altriModificatori) {
  if (!shift || !ctrl || !alt || altriModificatori) return Accordo::Nessuno;
  // Qt's key codes for letters equal the upper-case ASCII codes, so character literals can be used
  // without including Qt.
  switch (tastoQt) {
    case 'X': return Accordo::ControlliNascosti;
    case 'E': return Accordo::Esperto;
    case 'W': return Accordo::Visualizzatore;
    default: return Accordo::Nessuno;
  }
}

int RigaSogliaBassa(double y, double topGriglia, double altezzaRiga) {
  // Written as a negated comparison so that NaN is refused along with zero and negative heights.
  if (!(altezzaRiga > 0)) return 0;
  // The 1 taken off skips the grid's heading row. With top 100 and row height 20, y = 165 lies in
  // grid row 3 and gives data row 2.
  return std::clamp(Intero((y - topGriglia) / altezzaRiga, -2, 100) - 1, 0, 14);
}

int RigaSogliaAlta(double y, double topGriglia, double altezzaRiga, int rigaBassa) {
  int r = altezzaRiga > 0 ? std::max(0, Intero((y - topGriglia) / altezzaRiga, -2, 100) - 1) : 0;
  // Keeps the high threshold below the low one on the grid: with the low at row 5, a drop on row 3
  // gives 6. RigaSogliaBassa returns at most 14, so the cap at 15 still leaves the two apart.
  if (rigaBassa >= r) r = rigaBassa + 1;
  return std::min(r, 15);
}

int PassoTarget(double x, double leftScala, double passo) {
  if (!(passo > 0)) return 0;
  return Intero((x - leftScala) / passo, 0, 20);
}

// Yes depends on the state found, and the returned action tells the caller what else to do. From a
// result, the first Yes moves to TARA_FINE and a second one returns Applica, which leaves the
// state as it is.
AzioneSi CmdCalStart(RecStatoTaratura& t) {
  switch (t.Stato) {
    case TARA_RIPOSO:
      t.Stato = TARA_INIZIO;
      // Clears the abort flag and the switch and idle-pass marks, so that a new run does not start
      // with those of the last one.
      t.Annulla = 0;
      t.CarburanteCommutato = t.PrimoPassaggioMinimo = t.SecondoPassaggioMinimo = false;
      return AzioneSi::Avvia;
    case TARA_CHIEDI_ANNULLA:
      // Goes back to the state CmdCalCancel saved when it put the question.
      t.Stato = t.StatoSalvato;
      return AzioneSi::Riprendi;
    case TARA_ATTESA_CARICO:
      t.Stato = TARA_CONFERMA_CARICO;
      // Loads the step counter and clears the confirmation, which is set by a further Yes in the
      // next state.
      t.ContatorePassi = t.AttesaCarico;
      t.ConfermaCarico = 0;
      return AzioneSi::Carico;
    case TARA_CONFERMA_CARICO:
      t.ConfermaCarico = 1;
      return AzioneSi::Conferma;
    case TARA_FINE: return AzioneSi::Applica;
    case TARA_RISULTATO:
    case TARA_RISULTATO_2:
      t.Stato = TARA_FINE;
      return AzioneSi::Fine;
    default: return AzioneSi::Nessuna;
  }
}

// Esc in a running calibration first asks, and a second Esc confirms the abort; Yes in between
// resumes. Where a result is on show the abort comes at once, without the question.
void CmdCalCancel(RecStatoTaratura& t) {
  switch (t.Stato) {
    case TARA_CHIEDI_ANNULLA:
    case TARA_RISULTATO:
    case TARA_RISULTATO_2:
    case TARA_ANNULLA:
      t.Stato = TARA_ANNULLA;
      t.Annulla = 1;
      break;
    // Esc here skips the load step rather than aborting: the calibration goes to TARA_FINE, where
    // Yes applies it.
    case TARA_ATTESA_CARICO: t.Stato = TARA_FINE; break;
    default:
      // The state must be saved before it is overwritten, or Yes would have nothing to return to.
      t.StatoSalvato = t.Stato;
      t.Stato = TARA_CHIEDI_ANNULLA;
      break;
  }
}

bool RichiediChiusura(StatoFrmZU315& s, bool collegato, double adessoUs) {
  s.RichiestaChiusura = true;
  // A positive deadline doubles as the mark that an abort is under way. Repeated close requests
  // therefore neither restart the abort nor extend the wait.
  if (s.ScadenzaChiusuraTaratura > 0) return s.Taratura.Stato != TARA_RIPOSO;
  if (!collegato || s.Taratura.Stato == TARA_RIPOSO) return false;
  // Aborts directly, without the question CmdCalCancel would ask.
  s.Taratura.Stato = TARA_ANNULLA;
  s.Taratura.Annulla = 1;
  s.ScadenzaChiusuraTaratura = adessoUs + ATTESA_CHIUSURA_TARATURA_US;
  return true;
}

bool ChiusuraPronta(const StatoFrmZU315& s, double adessoUs) {
  // adessoUs must come from the same clock as the one given to RichiediChiusura, since the
  // deadline is an absolute time on it.
  return s.ScadenzaChiusuraTaratura <= 0 || s.Taratura.Stato == TARA_RIPOSO || adessoUs >= s.ScadenzaChiusuraTaratura;
}

void PreparaApplicazione(const RecBlocco2& blocco2, RecBlocco2& modifiche) {
  // The mask holds bits to flip, not final values. Options 0x10 give 0x11, turning bit 0 on and
  // bit 4 off; options 0x01 give 0, no change. The assignment replaces any flips already waiting
  // in this field.
  uint8_t maschera = (blocco2.OpzioniBlocco2 & 0x01) == 0 ? 0x01 : 0x00;
  if ((blocco2.OpzioniBlocco2 & 0x10) != 0) maschera = static_cast<uint8_t>(maschera + 0x10);
  modifiche.OpzioniBlocco2 = maschera;
  modifiche.CarburanteRichiesto = 3;
}

bool StatoConsentito(uint8_t stato, double rpm, double contatoreAttesa, uint8_t chiave, uint8_t modoEcu) {
  const bool pronto = rpm >= 10 && contatoreAttesa <= 0 && chiave != 0;
  if (pronto) return modoEcu == 1 || stato == TARA_RIPOSO || stato == TARA_INIZIO || stato == TARA_ANNULLA;
  // Rest and abort need neither speed nor key, so an abort can go on after the engine stops.
  return stato == TARA_RIPOSO || stato == TARA_ANNULLA;
}

bool StatoConGestore(uint8_t stato) { return stato <= 24 && stato != 4 && stato != 5; }

std::array<std::optional<std::string>, 12> TestiValoriTaratura(const RecStatoTaratura& t,
                                                              const std::string& separatore) {
  auto testo = [&](double v) { return Numeri::TestoBreve(Numeri::ArrotondaDecimali(v, 3), separatore); };
  std::array<std::optional<std::string>, 12> v;
  v[0] = testo(t.Offset);
  v[1] = testo(t.Correzione);
  v[2] = testo(t.TempoBenzinaCorrezione);
  v[3] = testo(t.TempoBenzinaMassimo);
  v[4] = testo(t.TempoBenzinaMinimo);
  v[5] = testo(t.TempoBenzinaCarico);
  v[6] = testo(t.Pendenza);
  v[7] = testo(t.Offset);
  v[10] = testo(t.Pressione);
  v[11] = testo(t.Temperatura);
  return v;
}

GeometriaBarraStato DisponiBarraStato(int larghezzaEsterna, int larghezzaInterna, int altezzaInterna) {
  constexpr int ALTEZZA_STRISCIA = 375;
  constexpr int ALTEZZA_BOX = 255;
  constexpr int MARGINE = 30;
  // The unit: a seventh of the width left, rounded, then down to whole pixels.
  int u = static_cast<int>(Numeri::ArrotondaPari((larghezzaEsterna - 210) / 7.0));
  // In C++ the remainder of a negative number is negative; adding 15 makes a very narrow window
  // round down too: -4 becomes -15.
  u -= ((u % 15) + 15) % 15;
  GeometriaBarraStato g;
  // Starts left of the window and ends past its right and bottom edges, so the strip's own side
  // and bottom borders stay out of view.
  g.CmdBarBack = {-15, altezzaInterna - ALTEZZA_STRISCIA + MARGINE, larghezzaInterna + 75, ALTEZZA_STRISCIA};
  const int top = altezzaInterna - MARGINE - ALTEZZA_BOX;
  g.TxtStatusBar[0] = {MARGINE, top, 5 * u, ALTEZZA_BOX};
  g.TxtStatusBar[1] = {g.TxtStatusBar[0].Left + 5 * u + MARGINE, top, u, ALTEZZA_BOX};
  const int left2 = g.TxtStatusBar[1].Left + u + MARGINE;
  // The last box takes the width that remains, held at 0 so that a narrow window does not yield a
  // negative size.
  g.TxtStatusBar[2] = {left2, top, std::max(0, larghezzaInterna - MARGINE - left2), ALTEZZA_BOX};
  return g;
}

uint32_t LampeggiaTastoPlay(const std::string& tag, uint32_t colore) {
  const std::optional<double> n = Numeri::LeggiNumero(tag, ",");
  // An unreadable Tag is treated like any value other than 1. A button caught on yellow stays
  // yellow, so resetting its colour is up to the caller.
  if (!n || *n != 1) return colore;
  return colore == GIALLO ? FACCIA_PULSANTE : GIALLO;
}

uint32_t LampeggiaCmdDownMap(const std::string& tag, uint32_t colore) {
  if (tag.empty()) return FACCIA_PULSANTE;
  return colore == ROSSO ? GIALLO : ROSSO;
}

}  // namespace LogicaFrmZU315
