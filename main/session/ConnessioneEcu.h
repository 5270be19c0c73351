#pragma once
// The main window's connect (MDIFrm.ConnettiCentralina) and the firmware check that
// follows it (MDIFrm.VerificaVersioneFirmware).
//
// The connect never opens a port itself: every step is a request to the bridge. It
// shows the port-search strip, tries the port that answered last ("PortCom.ini")
// first, then walks the port list until an ECU answers the identification, an ECU in
// its boot state is found, the installer presses STOP, or the program is asked to
// close. Once a port answered it reads the ECU's identity, finds the family and the
// firmware feature flags, reads every data block and table (taking from the defaults
// file what the firmware lacks), and ends connected.
//
// Everything a connect reads is gathered in a staging copy first and becomes the
// program's only when every read succeeded: a stopped or failed connect leaves the
// block table, the identity, the family and flags, the map, the axes and the tables
// as they were. The fuel that chooses the defaults file is this connect's own block 3.
//
// Each attempt holds the installer's input back as an exchange does (only the strip's
// STOP is served inside it); between two attempts, and in the pause after a pass, what
// he did is served, so the window answers while the search goes on until STOP.
//
// The search pauses briefly after each pass over the port list, so it never spins,
// and a port whose ECU answers the identification but fails the block load again and
// again is left for the next one after a few tries, with a message on the strip.
//
// The firmware check opens the ECU page when the program's image is newer (or the ECU
// has no application), closes the program after a message when the ECU's firmware is
// newer than the image, and sets AggiornamentoDisponibile. With no image for the family
// no update is offered and the installer is told, once per family and run.
//
// The connect's notices (axes that do not ascend, defaults-file values it could not
// take, no firmware image) ask nothing and the connect goes on without them: they are
// shown after the main loop's tick, and the polling goes on behind them. The two boxes
// after which the program closes (an unknown boot identity, an ECU firmware newer than
// the image) are shown where they are met, before the close they announce.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/ElencaPorte.h"
#include "common/ServizioMessaggi.h"
#include "main/link/CollegamentoPonte.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/StatoSessioneCondiviso.h"
#include "main/link/TabelleEstese.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/session/DatiConnessione.h"
#include "main/session/DatiSessione.h"
#include "main/session/InterfacceSessione.h"
#include "main/session/SezioniConfigurazione.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/GlobaliAvvio.h"

// The port-search strip (FRM_GSKPortSearch) as the connect drives it. The main window
// creates the strip hidden and fills this in; its STOP button raises RichiestaStop.
class StrisciaRicercaPorte {
 public:
  virtual ~StrisciaRicercaPorte() = default;
  virtual void Mostra(bool visibile) {}
  // TMR: while enabled the progress bar runs.
  virtual void AbilitaTimer(bool attivo) {}
  // LAB_MSG caption.
  virtual void ImpostaMessaggio(const std::string& testo) {}
  // PRG(0) value := its maximum.
  virtual void BarraAlMassimo() {}
  // PRG(0) shown when hidden, hidden when shown.
  virtual void InvertiVisibilitaBarra() {}
};

// The main window and its child windows as the connect reaches them.
class FinestraConnessione {
 public:
  virtual ~FinestraConnessione() = default;
  // 11 hourglass, 0 the default pointer.
  virtual void ImpostaPuntatore(int32_t puntatore) {}
  // The on-screen fuel switch (FrmCommutatore).
  virtual void MostraCommutatore(bool visibile) {}
  // A button of the home menu's bar (FRM_GSKMenuTop2.BUT_Menu_Click) and of the
  // parameter sub-menu (MenuParametri.BUT_Menu_Click): how the open page is entered
  // again so that it shows the new ECU.
  virtual void MenuTop2_BUT_Menu_Click(int16_t indice) {}
  virtual void MenuParametri_BUT_Menu_Click(int16_t indice) {}
  // MDIFrm.AbilitaDisabilitaForm.
  virtual void AbilitaDisabilitaForm(bool abilita) {}
  // The main window's caption: the title of the axis error box.
  virtual std::string Titolo() const { return {}; }
};

// The data the connect reads and fills, owned by the program.
struct ContestoConnessione {
  StatoSessioneCondiviso& Stato;
  DatiSessione& Dati;
  GlobaliAvvio& Globali;  // the first-connect marker, the expected identities, the family and flags
  DatiConnessione& Connessione;
  ModelloEcu& Modello;
  MemorieEcu& Memorie;    // the gas map, its axes and the line correction
  TabelleEstese& Estese;  // the adaptive map's tables and the map-lock bits
  ComandiPendenti& Comandi;
  const ImpostazioniProgramma& Impostazioni;
  const TabelleFile& Tabelle;  // version thresholds, defaults files, translation lists
  CollegamentoPonte& Ponte;
  RegistroPagine& Registro;
  const ClsLingue& Dizionario;
  std::string PercorsoPortCom;  // the bin folder's "PortCom.ini"
};

// The platform and window parts the connect calls; a missing one does nothing.
struct CollaboratoriConnessione {
  FinestraConnessione* Finestra = nullptr;
  StrisciaRicercaPorte* Striscia = nullptr;
  OrologioSessione* Orologio = nullptr;
  // Rebuilds the port list (default: the system's COM ports with "[TipoPort]").
  std::function<void(std::vector<RecPorta>&)> ElencaPorte;
  // The identity of the family's firmware image (default: no image).
  std::function<std::string(int32_t famiglia)> LeggiIdentitaFirmware;
  // Why the family's image gave no identity although its file is there (damaged
  // records, its sector file); "" when there is no image file (default: "").
  std::function<std::string(int32_t famiglia)> ErroreImmagine;
  // Where the family's image file is expected, as the system writes the path (default:
  // nowhere known, "").
  std::function<std::string(int32_t famiglia)> FileImmagine;
  // True while start-up has not finished: the connect then ends at once, as if the
  // installer had stopped it.
  std::function<bool()> InAvvio;
};

class ConnessioneEcu final : public ConnessioneCentralina {
 public:
  // The pause after each pass over the port list, and how many failed block loads a
  // port that answers the identification gets before the search moves on.
  static constexpr double PAUSA_PASSAGGIO_US = 500000.0;
  static constexpr int CARICAMENTI_FALLITI_PER_PORTA = 3;

  ConnessioneEcu(const ContestoConnessione& contesto, const CollaboratoriConnessione& collaboratori = {});
  ConnessioneEcu(const ConnessioneEcu&) = delete;
  ConnessioneEcu& operator=(const ConnessioneEcu&) = delete;

  void ConnettiCentralina() override;
  void VerificaVersioneFirmware(const std::string& firmwareAtteso, const std::string& identita) override;

  // The "[FIRMWARE]" entries joined with "//": the identification the bridge expects.
  std::string IdentificazioneAttesa() const;

 private:
  enum class EsitoCarica { Connessa, Fermata, Fallita };
  // How one attempt on a port ended: the search is over (connected, stopped, an ECU in
  // its boot state), nobody answered, or an ECU answered but its data could not be read.
  enum class EsitoTentativo { Finito, NonRisposto, CaricamentoFallito };
  enum class Forma { Trama, Grezza, Tabella };  // a reply frame, raw bytes, a table of 240
  struct Staging;

  bool Interrotta() const;
  void Ricerca();
  EsitoTentativo Tentativo(const RecPorta& porta);
  void ChiusuraRicerca();
  void ElencaPorte();
  EsitoCarica CaricaCentralina(int32_t esitoCorrente);
  EsitoCarica LeggiTutto(Staging& s);
  void Applica(Staging& s);
  void CompletaFirmwareVecchio(Staging& s);
  std::string SezioneDefault(Staging& s, bool cng, std::string_view chiave, Forma forma);
  bool ElementoDefault(Staging& s, int32_t blocco, std::string_view chiave, int32_t elemento, int32_t& valore);
  void AnnotaProblema(std::string testo);
  void MostraProblemiDefault();
  // A notice of the connect, which asks nothing and holds nothing: shown (OK button)
  // once the main loop's tick is over, so that the polling and the live values go on
  // behind it until the installer reads it.
  void AvvisoDopoIlCiclo(std::string testo, IconaMessaggio icona, std::string titolo = {});
  void Attendi(double us);
  std::string Voce(int16_t voce) const;
  // The notice that no firmware image is shipped for the family, in the current
  // language: the dictionary section's +1, %1 standing for the family's hardware, %2
  // for the file expected and %3 for its folder.
  std::string TestoSenzaImmagine(int32_t famiglia) const;
  // The notice that the family's image file is there but unusable: +2, %1 the family's
  // hardware, %2 why.
  std::string TestoImmagineDanneggiata(int32_t famiglia, const std::string& motivo) const;
  static constexpr const char* MARCATORE_CONNESSIONE = "[ConnessioneEcu]";
  RecBloccoEcu& Blocco(int32_t n) { return c_.Modello.TabellaBlocchi[static_cast<size_t>(n)]; }

  ContestoConnessione c_;
  ContestoTrasferimenti trasferimenti_;
  FinestraConnessione finestraNulla_;
  StrisciaRicercaPorte strisciaNulla_;
  OrologioProgramma orologioProgramma_;
  FinestraConnessione* finestra_;
  StrisciaRicercaPorte* striscia_;
  OrologioSessione* orologio_;
  std::function<void(std::vector<RecPorta>&)> elencaPorte_;
  std::function<std::string(int32_t)> leggiIdentitaFirmware_;
  std::function<std::string(int32_t)> erroreImmagine_;
  std::function<std::string(int32_t)> fileImmagine_;
  std::function<bool()> inAvvio_;
  // Defaults-file problems met by this connect, and those already shown this run.
  std::vector<std::string> problemiDefault_;
  std::set<std::string> problemiMostrati_;
  std::set<int32_t> immagineMancanteSegnalata_;
};
