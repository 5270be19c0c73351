#pragma once
// The widget-free rules of the second-line tool's main window: the View menu and the
// pages, the device menu's check marks, the link status bar and its notices, the
// service chords, the map markers dropped on the tab control, the calibration's Yes
// and Esc, the 250 ms timer's run condition and the status bar's layout. The window
// only wires its controls to them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "secondline/shell/PaginaZU740.h"
#include "secondline/shell/StatoFrmZU315.h"

struct ContestoSecondaLinea;
struct RecBlocco2;

namespace LogicaFrmZU315 {

// ---- pages ---------------------------------------------------------------------------

// The View menu lists General, Configuration, Calibration, Modeling, Map: the page of
// each item (0 -> 3, 1 -> 4, 2 -> 0, 3 -> 1, 4 -> 2).
IdPagina PaginaDaMenu(int indiceMenu);
// The item of a page, the other way round.
int MenuDaPagina(IdPagina pagina);

// ---- device menu ---------------------------------------------------------------------

// Items 0 ("  USB") to 9 ("  COM9").
inline constexpr int VOCI_PORTA = 10;
// The caption of item i: "  USB", "  COM1", then "  COM " and the number.
std::string TestoVocePorta(int indice);
// The item the port in use checks: 0 for the FTDI device, else the COM number while it
// is not above the last item; -1 (none) for a number beyond the menu.
int VocePorta(bool usb, int comPort);
// The first checked item, or the count of items when none is checked.
int PortaDiComSelected(const std::array<bool, VOCI_PORTA>& spunte);

// ---- link status bar -----------------------------------------------------------------

// The link state's text on box 1: "COM CLOSED", "COM OK   ", "COM OK...", the dots
// cycling while a reply is awaited ("COM OK.  ", "COM OK.. ", "COM OK...", then again),
// "COM WDOG", "COM INI", "COM STOP", "Text....".
std::string TestoStatoCom(uint8_t comState, const std::string& testoAttuale);
// A reply wait ran out and no good reply came since (ClsComm::SenzaRisposta): while the
// link is idle, sending or awaiting a reply, box 1 says so at once in red instead of
// "COM OK", through the resends that follow; the other states keep their texts.
inline constexpr const char* TESTO_SENZA_RISPOSTA = "NO REPLY";
bool MostraSenzaRisposta(uint8_t comState, bool senzaRisposta);
// Its background and text colours (&HBBGGRR); none where the state keeps those of the
// state before it (idle and sending).
struct ColoriStato {
  uint32_t Sfondo;
  uint32_t Testo;
};
std::optional<ColoriStato> ColoriStatoCom(uint8_t comState);

// ECU writes are still pending: the block-3, block-7, correction and commissioning
// countdowns not rounding to 0, the compensation countdown not 0, a configuration file
// being sent, or a write, clear or flash-save request raised (a block-2 countdown
// alone is not counted).
bool ScritturePendenti(const ContestoSecondaLinea& c, bool invioFileInCorso);
// The notice blinks in phases of 200 ms: button face, then red.
inline constexpr double FASE_AVVISO_US = 200000;
uint32_t ColoreAvvisoScritture(double microsecondi);
inline constexpr const char* TESTO_AVVISO_SCRITTURE = "UPGRADE";
// The notice of a running search: "SEARCH COMUNICATION PORT: " and "USB" or "COM n".
std::string TestoRicerca(uint8_t flagRicercaCom);

// ---- keys ----------------------------------------------------------------------------

// The service chords of the key release: only with Shift, Ctrl and Alt held and no
// other modifier (AltGr and the logo key count as others).
enum class Accordo { Nessuno, ControlliNascosti, Esperto, Visualizzatore };
Accordo AccordoTasto(int tastoQt, bool shift, bool ctrl, bool alt, bool altriModificatori);

// ---- map markers dropped on the tab control (twips of the tab control) ---------------

// Low threshold: the data row under y, held to 0..14.
int RigaSogliaBassa(double y, double topGriglia, double altezzaRiga);
// High threshold: the row under y (not below 0), one below the low threshold's row
// when it is on or above it, at most 15.
int RigaSogliaAlta(double y, double topGriglia, double altezzaRiga, int rigaBassa);
// Target: the step under x, 0..20 (the target is the step - 10).
int PassoTarget(double x, double leftScala, double passo);

// ---- the calibration's Yes and Esc ---------------------------------------------------

// What Yes does in the state it finds (the record already changed where the table
// says so); Applica: the caller applies the finished calibration.
enum class AzioneSi { Nessuna, Avvia, Riprendi, Carico, Conferma, Applica, Fine };
AzioneSi CmdCalStart(RecStatoTaratura& t);
void CmdCalCancel(RecStatoTaratura& t);

// The window is asked to close. A guided calibration running while the link is up
// would leave the ECU in slave mode with the calibration's blocks: it is aborted
// first (the blocks, the table and run mode written back), and the unload waits for
// it at most ATTESA_CHIUSURA_TARATURA_US. True while that abort is awaited.
inline constexpr double ATTESA_CHIUSURA_TARATURA_US = 30e6;
bool RichiediChiusura(StatoFrmZU315& s, bool collegato, double adessoUs);
// The unload may come: no abort is awaited, or it ended, or its time is up.
bool ChiusuraPronta(const StatoFrmZU315& s, double adessoUs);
// The block-2 edits that apply a finished calibration: adaptivity on (its toggle when
// byte 11's bit 0 is clear), the dynamic map off (its toggle when bit 4 is set), gas.
void PreparaApplicazione(const RecBlocco2& blocco2, RecBlocco2& modifiche);

// ---- the 250 ms timer ----------------------------------------------------------------

// A state runs while the engine is ready (speed at least 10, no hold counting, key on)
// and the ECU is in mode 1, or in states 0, 2, 23; with the engine not ready only 0
// and 23 run.
bool StatoConsentito(uint8_t stato, double rpm, double contatoreAttesa, uint8_t chiave, uint8_t modoEcu);
// The states the dispatch knows a handler for (4, 5 and 25 on have none).
bool StatoConGestore(uint8_t stato);
// The service read-out LblVarTaraVal(0..11), each value rounded to 3 decimals; items
// 8 and 9 are the calibration's own (none here).
std::array<std::optional<std::string>, 12> TestiValoriTaratura(const RecStatoTaratura& t,
                                                              const std::string& separatore);

// ---- the status bar and the record button ---------------------------------------------

// Places in twips (left, top, width, height).
struct Rettangolo {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
struct GeometriaBarraStato {
  Rettangolo CmdBarBack;
  std::array<Rettangolo, 3> TxtStatusBar;
};
// For the window's outer width and its inner (client) width and height, in twips.
GeometriaBarraStato DisponiBarraStato(int larghezzaEsterna, int larghezzaInterna, int altezzaInterna);

// One blink step of the record button while its Tag reads 1: yellow <-> button face;
// with another Tag the colour stays.
uint32_t LampeggiaTastoPlay(const std::string& tag, uint32_t colore);
// The send-map button while its Tag is set: red -> yellow, anything else -> red; with
// an empty Tag the button face.
uint32_t LampeggiaCmdDownMap(const std::string& tag, uint32_t colore);

}  // namespace LogicaFrmZU315
