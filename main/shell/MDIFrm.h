#pragma once
// MDIFrm: the main window of the main tool, the frame every page, bar and strip lives
// in as a child window of its client area. It owns the session of the program, drives
// the session's main loop on Timer1 (50 ms) and the page refresh on Timer2 (100 ms;
// inside a wait of an exchange or of Timer1's tick it draws, and what may open a
// window or post a command runs once that wait's hold on the input is over),
// changes page (SelezioneScheda), lays its children out in twips by its width, shows
// the connection icon, and carries out the close protocol.
//
// The forms of this library (the home menu, the two top bars, the language bar, the
// live monitor, the compact live strip, the connection icon, the UPDATE notice) are
// the window's own; the page forms of the libraries above come from the program's
// factory, and a page not given is a placeholder.
//
// Close: refused outright while a firmware update runs; a user's close (the close box,
// the home menu's Exit) is turned into the session's exit request and Timer2 stops;
// the main loop's next tick unloads the window, which tells the bridge it started to
// quit (and ends it when it does not), unloads every form in a fixed order and, when
// the firmware page asked for it, starts the older release of the program from the
// program folder, reporting a start that failed.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/link/RegistroPagine.h"
#include "main/session/ConnessioneEcu.h"
#include "main/session/InterfacceSessione.h"
#include "main/shell/DatiLive.h"
#include "main/shell/FabbricaForm.h"
#include "main/shell/IconaConnessione.h"
#include "main/shell/NavigazioneMenu.h"

class ContestoPrincipale;
class QLabel;
class FRM_GSKConnected;
class FRM_GSKDashBoard;
class FRM_GSKLanguage;
class FRM_GSKMain;
class FRM_GSKPortSearch;
class FRM_GSKMenu;
class FRM_GSKMenuTop;
class FRM_GSKMenuTop2;
class FormPagina;
class FrmUpdate;
class MDIFrm;
class ModelloEcu;
class SessioneProgramma;
namespace ModTester {
class FinestraRichieste;
}

// The page services the main window itself provides (its own forms); the program's
// page services derive from it. The window installs one when the program has none.
class ServiziFinestraPrincipale : public ServiziPagine {
 public:
  explicit ServiziFinestraPrincipale(MDIFrm& finestra) : finestra_(finestra) {}
  void MostraStrisciaLive() override;
  void NascondiStrisciaLive() override;
  // The open scan tool window the executor's codes 90..95 report in; the program's
  // page services have it.
  virtual ModTester::FinestraRichieste* ScanTool() { return nullptr; }

 private:
  MDIFrm& finestra_;
};

// The port-search strip as the connect drives it: the load's FRM_GSKPortSearch once
// it exists, nothing before.
class StrisciaFinestraPrincipale final : public StrisciaRicercaPorte {
 public:
  explicit StrisciaFinestraPrincipale(MDIFrm& finestra) : finestra_(finestra) {}
  void Mostra(bool visibile) override;
  void AbilitaTimer(bool attivo) override;
  void ImpostaMessaggio(const std::string& testo) override;
  void BarraAlMassimo() override;
  void InvertiVisibilitaBarra() override;

 private:
  StrisciaRicercaPorte* Striscia() const;
  MDIFrm& finestra_;
};

class MDIFrm : public QMainWindow, public FinestraSessione, public FinestraConnessione, public NavigazioneMenu {
  Q_OBJECT

 public:
  // UnloadMode of MDIForm_QueryUnload: the user's close box (or the home menu's Exit),
  // and the program's own unload.
  static constexpr int16_t UNLOAD_UTENTE = 0;
  static constexpr int16_t UNLOAD_CODICE = 1;

  static constexpr uint32_t COLORE_SFONDO = 0x777777;
  // The older release started at the close when the firmware page asks for it, in
  // the program folder (its name on this system: without ".exe").
  static constexpr const char* VECCHIO_PROGRAMMA = "BrimoraOld.exe";

  // fabbrica gives the real forms (nullptr: every form a placeholder); it is used by
  // the load only. The session is created here: start-up must be over. elencaPorte
  // replaces the system's port list for the connect (tests).
  explicit MDIFrm(ContestoPrincipale& c, FabbricaForm* fabbrica = nullptr, QWidget* parent = nullptr,
                  std::function<void(std::vector<RecPorta>&)> elencaPorte = {});
  ~MDIFrm() override;

  QTimer Timer1;
  QTimer Timer2;

  ContestoPrincipale& Contesto() { return c_; }
  SessioneProgramma& Sessione() { return *sessione_; }
  // The busy guards of the two ticks (the session's data hold them).
  uint8_t& Timer1Occupato();
  uint8_t& Timer2Occupato();

  // Font size in points (12, 11, 10 or 9) for the pages that scale their labels by
  // the window's width; set by the layout.
  int32_t DimensioneFont = 9;

  // What the live strip reads besides the block table (the gas map, the adaptive
  // map's correction); the map pages keep it up to date.
  DatiLive Live;

  // The program's picture folder (<bin>\img\), for the menus' pictures.
  std::string CartellaImmagini() const;

  // ---- The forms (null before the load and after the close). ----
  // The forms that play the page role; null for the window's own two,
  // FRM_GSKConnected and FrmUpdate.
  FormPagina* Form(IdForm id) const;
  // Any of the load's forms as a widget, the window's own two included.
  QWidget* Finestra(IdForm id) const;
  FRM_GSKMenu* Menu() const { return menu_; }
  FRM_GSKMenuTop* MenuParametri() const { return menuParametri_; }  // the brand's sub-menu bar
  FRM_GSKMenuTop2* BarraPrincipale() const { return barraPrincipale_; }
  FRM_GSKLanguage* BarraLingue() const { return barraLingue_; }
  FRM_GSKMain* Monitor() const { return monitor_; }
  FRM_GSKDashBoard* Cruscotto() const { return cruscotto_; }
  FRM_GSKPortSearch* RicercaPorte() const { return ricercaPorte_; }
  FrmUpdate* Avviso() const { return frmUpdate_; }
  FRM_GSKConnected* Connessione() const { return connessione_; }
  QWidget* AreaClient() const { return areaClient_; }

  // ---- The window's procedures. ----
  // The load, the last step of start-up: the forms, the home page, the block values
  // before any ECU is connected, a connect requested, both timers on, the splash
  // told to fade.
  void MDIForm_Load();
  // The close protocol (see above). Cancel is set to 1 when the close is refused or
  // deferred.
  void MDIForm_QueryUnload(int16_t& Cancel, int16_t UnloadMode);
  // The layout by the window's outer size; nothing below 11700 x 6000 twips.
  void MDIForm_Resize();
  // Places the open page's form when the layout does not place it itself.
  void ResizaFormPese();
  // Enables or disables the main pages together; nothing once the exit is requested.
  void AbilitaDisabilitaForm(bool stato) override;
  // The icon's picture, changed on every sixth call (Timer2).
  void AggiornaIconaConnessione();

  // A long run owns the ECU (the automatic calibration, from its start to its end):
  // nothing else may edit it meanwhile. The two top bars and the fuel switch are
  // disabled, and so is every other window then on screen (the floating ones); no
  // page but the run's own (scheda) opens, whatever asks; the pending-command slot is
  // closed, so nothing posted meanwhile goes out after the run. What the installer
  // asks meanwhile (a page, a click on a disabled window) is refused with rifiuto, a
  // status text over the middle of the window for a few seconds (AvvisoRiserva).
  // RilasciaEcu puts everything back as it was.
  void RiservaEcu(int32_t scheda, const std::string& rifiuto);
  void RilasciaEcu();
  bool EcuRiservata() const { return riservata_; }
  QLabel* AvvisoRiserva() const;

  // Closes the window on behalf of the program (not the user): the real close.
  void ChiudiDaProgramma();
  // True once the window has let itself be closed.
  bool Chiusa() const { return chiusa_; }

  // ---- The main window as the session loop sees it. ----
  void ImpostaTitolo(const std::string& titolo) override;
  void AbilitaTastiNautici() override;
  void SelezioneScheda(int32_t id) override;
  void Scarica() override;  // deferred until the running tick has returned
  void ImpostaPuntatore(int32_t puntatore) override;
  void AbilitaTimer2(bool attivo) override;

  // ---- The main window as the connect sees it (besides the pointer and the group
  // enable above). ----
  void MostraCommutatore(bool visibile) override;
  void MenuTop2_BUT_Menu_Click(int16_t indice) override;
  void MenuParametri_BUT_Menu_Click(int16_t indice) override;
  std::string Titolo() const override;

  // ---- The main window as the menus see it. ----
  // The home menu's Exit: a user's close.
  void ChiusuraUtente() override;
  void FRM_GSKDashBoard_CaricaLingua() override;
  void Frm_OBD_Mobile_CaricaLingua() override;
  void FrmMisc_OtpSelLng_Click() override;

 public slots:
  void Timer1_Timer();
  void Timer2_Timer();

 signals:
  // The window has closed: the program ends.
  void FinestraChiusa();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void CreaForm(FabbricaForm* fabbrica);
  void CreaFormProprie();
  void RegistraPagine();
  // The parts of Timer2's tick: what draws, what may open a window or post a command.
  enum class PartiTimer2 { Tutte, Disegno, Azioni };
  void PassiTimer2(PartiTimer2 parti);
  void PassiTimer2(bool disegno, bool azioni);
  // The part of a tick that a hold on the installer's input put off.
  void AzioniTimer2Rinviate();
  void PreparaPagine(int32_t id);
  void ScaricaTutto();
  void ScaricaForm(IdForm id);
  // Where the window is in twips: its outer width and height.
  int32_t LarghezzaTwips() const;
  int32_t AltezzaTwips() const;
  // The refusal of something asked while a run owns the ECU.
  void RifiutaDuranteRiserva();

  ContestoPrincipale& c_;
  StrisciaFinestraPrincipale striscia_{*this};
  std::unique_ptr<SessioneProgramma> sessione_;
  FabbricaForm* fabbrica_ = nullptr;
  QWidget* areaClient_ = nullptr;
  std::array<FormPagina*, NUMERO_FORM> form_{};
  FRM_GSKMenu* menu_ = nullptr;
  FRM_GSKMenuTop* menuParametri_ = nullptr;
  FRM_GSKMenuTop2* barraPrincipale_ = nullptr;
  FRM_GSKLanguage* barraLingue_ = nullptr;
  FRM_GSKMain* monitor_ = nullptr;
  FRM_GSKDashBoard* cruscotto_ = nullptr;
  FRM_GSKPortSearch* ricercaPorte_ = nullptr;
  FRM_GSKConnected* connessione_ = nullptr;
  FrmUpdate* frmUpdate_ = nullptr;
  ServiziFinestraPrincipale serviziPropri_{*this};
  IconaConnessione icona_;
  bool chiusuraDaProgramma_ = false;
  bool scaricamentoRichiesto_ = false;
  bool scaricando_ = false;
  bool chiusa_ = false;
  bool inoltroTasto_ = false;
  bool azioniTimer2Rinviate_ = false;
  bool riservata_ = false;
  int32_t schedaRiservata_ = -1;
  std::string rifiutoRiserva_;
  std::vector<QPointer<QWidget>> finestreRiservate_;  // the windows the reservation disabled
  QObject* filtroRiserva_ = nullptr;
  QPointer<QLabel> avvisoRiserva_;
  QTimer fineAvvisoRiserva_;
};

namespace ModMain {

// The block values the main window sets before any ECU is connected: block 3
// elements 0 and 1 = 8, element 42 = 1, block 5 element 6 = 8, and the speed
// constant of 8 cylinders with 8 coils.
void ImpostaValoriSenzaCentralina(ModelloEcu& modello);

// Starts the older release (MDIFrm::VECCHIO_PROGRAMMA without ".exe") from the
// program folder, by absolute path and without a shell. False, with the reason in
// errore, when it could not be started.
bool AvviaVecchioProgramma(const std::string& cartellaProgramma, std::string& errore);

}  // namespace ModMain
