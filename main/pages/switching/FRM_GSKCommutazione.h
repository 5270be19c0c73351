#pragma once
// FRM_GSKCommutazione: the system set-up and switching page (page 17). The upper
// panel describes the car and the kit (configuration preset, injector type, fuel,
// cylinders and coils, rpm source and threshold, injector heating, services, engine
// technologies), the lower one the conditions of the petrol-to-gas switch (rpm,
// temperature, delays, overlap, forced change-over, hot start). A hidden service
// panel along the left edge shows four flag bytes bit by bit (Ctrl+Shift+Alt+X).
//
// The page never talks to the ECU: AggiornaSelezioni sets every control from the
// block table (each step on its own: a missing block or element skips that step
// only), and each edit fills one or more write lists and posts one pending code.
// While the page fills its controls (InAggiornamento) or a code is pending, the edit
// handlers change nothing.
//
// The delay-by-temperature table (TabellaRitardi) sits in FrameRitardiTabella inside
// the delay frame; the page drives it from its own captions, lists, refresh, the
// delay list's choice, the switching-temperature edit and the resize.

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Numeri.h"
#include "common/ui/ElementiDisegno.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

namespace LogicaCommutazione {
struct SceltaBit;
}

class PulsanteGsk;
class QCheckBox;
class QComboBox;
class QFrame;
class TabellaRitardi;
class QLabel;
class QLineEdit;
struct ComandiPendenti;
struct RecScrittura;

class FRM_GSKCommutazione final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr uint32_t COLORE_SFONDO = 0xDDDDDD;
  static constexpr uint32_t COLORE_CONTORNO = 0x999999;
  static constexpr uint32_t COLORE_COMBO = 0xFAD5C7;       // RGB(199, 213, 250)
  static constexpr uint32_t COLORE_LAMPADA_ACCESA = 0x80FF80;  // RGB(128, 255, 128)
  static constexpr uint32_t COLORE_LAMPADA_SPENTA = 0xE0E0E0;  // RGB(224, 224, 224)
  static constexpr uint32_t COLORE_LAMPADA_PROGETTO = 0xC0C0C0;
  static constexpr const char* MARCATORE = "[Frm_Config]";
  static constexpr const char* ELENCO_CICLI_BENZINA = "0|1|2|3|4|5|6|7|8|9|10|12|14|16|18|20|25|30|35|40|50";
  // The table-file key of the extended switching-temperature list.
  static constexpr const char* SEZIONE_TEMPERATURA = "[Temperatura commutazione ext]";

  FRM_GSKCommutazione(const AmbientePagina& ambiente, QWidget* genitore);
  ~FRM_GSKCommutazione() override;

  // ---- The page role.
  void CaricaLingua() override;
  // The lists from the table file's lines of the program (RiempiCmbSwtch(lines)).
  void RiempiCmbSwtch() override;
  void RiempiCmbSwtch(const std::vector<std::string>& righe);
  void AggiornaSelezioni() override;
  // The page entry: the injector-type list refilled, the options that need the newer
  // firmware enabled (captions struck through otherwise), then the refresh.
  void PreparaPagina() override;
  // Block 3 or 15 brought up to date: every control again from the block table.
  void BloccoAggiornato(int32_t blocco) override;
  // The 100 ms redraw: the injector-heating lamp.
  void AggiornaRealTime() override { MonitorRiscInj(); }

  void PredisponiSensibilita();
  void MonitorRiscInj();
  // Clears CmbTipoInj and adds one item per injector type of the table file (name,
  // " - " and the fuel name for a one-fuel type); IdVociTipoInj follows in step.
  void RiempiCmbTipoInj();
  // The system configurations of the preset list (ModMain::RiempiCmbConfigurazioni).
  void RiempiCmbConfigurazioni();

  // ---- Page state.
  int16_t InAggiornamento = 0;  // -1 while the refresh fills the controls
  int16_t IndiceVoceFrmConfig = -1;
  float ScalaFont = 1.0f;
  float FattoreSensibilita = 0.074f;
  float PassoSensibilita = 0.5f;
  std::vector<int32_t> ValoriSensibilitaRpm;
  std::vector<int32_t> IdVociTipoInj;
  std::string TestoSogliaAlta;     // entry m + 49
  std::string TestoSogliaBassa;    // entry m + 50
  std::string TestoFiloIniettori1; // entry m + 62
  std::string TestoFiloIniettori2; // entry m + 63
  std::string TestoFiloRpm;        // entry m + 64
  int16_t RegolazioneInCorso = 0;
  // The hidden panels' one toggle, shared with the other pages (start-up's globals).
  int32_t ParametriNascostiVisibili() const { return *parametriNascosti_; }
  // The lamp's colour (&HBBGGRR) as last painted.
  uint32_t ColoreLampada() const { return coloreLampada_; }

  // ---- Controls, by their design names.
  QLabel *LblServizi{}, *lblFiloRpm{}, *lblNumBobine{}, *LblEmergenza{}, *lblSwtchRpm{}, *lblRitardoCommutazione{},
      *LblSwtchTemp{}, *LBLSwtchForce{}, *LblSwitchSovra{}, *LBLTempoSeqInj{}, *LblDirSwtich{}, *LblTempoAutoCalda{},
      *lblNumCilindri{}, *lblTipoInj{}, *LblMinOn{}, *lblSogliaTensRpm{}, *LblConfSistema{}, *lblStartStop{},
      *lblValvetronik{}, *lblMultiAir{}, *lblPartenzaCaldo{}, *lblRiscaInj{}, *lblSogliaTensRpmOLD{}, *LblMonoFuel{},
      *TxtTipoAlim{}, *Image1{}, *Image2{}, *Label1{}, *Label2{};
  QLineEdit* LblTipoAlim{};
  QLineEdit* Text1{};
  QComboBox *CmbConfSistema{}, *CmbTipoInj{}, *CmbTipoAlim{}, *CmbMinOn{}, *CmbNumCilindri{}, *CmbNumBobine{},
      *cmbStartStop{}, *CmbInjx12FiloRpm{}, *cmbValvetronik{}, *CmbSogliaTensRpm{}, *CmbSogliaTensRpmOLD{},
      *cmbMultiAir{}, *cmbRiscaInj{}, *CmbMonoFuel{}, *CmbServizi{}, *cmbRiscaldatoreIn{}, *cmbRiscaldatoreOut{},
      *CmbSwtchRpm{}, *CmbswitchDir{}, *CmbSwtchTemp{}, *CmbSwtchRitardo{}, *CmbTempoSeqInj{}, *CmbSwitchSovrap{},
      *cmbDelayOpenEv{}, *cmbPartenzaCaldo{}, *CmbTempoAutoCalda{}, *CmbEmergenza{}, *CmbSwtchForce{},
      *CmbTempZero{}, *CmbConfSistemaId{};
  QWidget* ImgRiscInj{};
  PulsanteGsk *CmdTempRiscalda{}, *CmdSwtchRitardo{}, *CMD_Close{};
  QWidget* frmRiscaldatore{};
  QWidget* FrmRitardoCommutazione{};
  // Where the delay-by-temperature table goes (the grid GrdTemp's place), and the
  // table itself; CmbTempZero is the table's zero-point list.
  QWidget* FrameRitardiTabella{};
  TabellaRitardi* Ritardi{};
  QFrame* Frame1{};
  std::array<QCheckBox*, 8> Check3{};
  std::array<QCheckBox*, 2> Check5{};
  std::array<QCheckBox*, 8> Check2{};
  std::array<QCheckBox*, 8> Check4{};
  QPixmap PIC_LEFT;
  QPixmap PIC_RIGHT;

 public slots:
  // ---- Frame.
  void CmdSwtchRitardo_Click();
  void CMD_Close_Click();
  // The delay list: its choice goes to the delay table (refresh guard only).
  void CmbSwtchRitardo_Click();
  void CmdTempRiscalda_Click();
  // ---- Switching conditions.
  void CmbSwtchRpm_Click();
  void CmbSwtchTemp_Click();
  void CmbSwtchForce_Click();
  void CmbSwitchSovrap_Click();
  void CmbTempoSeqInj_Click();
  void CmbswitchDir_Click();
  // ---- Engine signals and system options.
  void CmbNumCilindri_Click();
  void CmbNumBobine_Click();
  void CmbInjx12FiloRpm_Click();
  void CmbSogliaTensRpm_Click();
  void cmbRiscaInj_Click();
  void CmbMinOn_Click();
  void CmbServizi_Click();
  // ---- Heater, fuel and start options.
  void cmbRiscaldatoreIn_Click();
  void cmbRiscaldatoreOut_Click();
  void CmbMonoFuel_Click();
  void CmbEmergenza_Click();
  void CmbTempoAutoCalda_Click();
  void cmbDelayOpenEv_Click();
  void cmbPartenzaCaldo_Click();
  // ---- Injector type and engine technologies.
  void CmbTipoInj_Click();
  void cmbStartStop_Click();
  void cmbValvetronik_Click();
  void cmbMultiAir_Click();
  // ---- Flag panel.
  void Check3_Click(int indice);
  void Check5_Click(int indice);
  void Check2_Click(int indice);
  void Check4_Click(int indice);
  // ---- System configuration and rpm-signal threshold.
  void CmbSogliaTensRpmOLD_Click();
  void CmbConfSistemaId_Click();
  void CmbConfSistema_Click();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;
  void Sincronizza() override;

 private:
  void Form_Load();
  void CreaControlli();
  QLabel* Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h);
  QComboBox* Combo(QWidget* genitore, const char* nome, int l, int t, int w, int h);
  void RiempiComboMillisecondi(const std::string& elenco, QComboBox& combo);
  // The edit guard: true when the handler must return.
  bool Bloccato() const;
  ComandiPendenti& Comandi();
  void Posta(int32_t codice);
  // Block value; throws ElementoMancante (caught inside the page) when missing.
  int32_t V(int32_t blocco, int32_t elemento) const;
  std::string Voce(int k) const;           // absolute entry of the current language
  std::string VoceM(int k) const;          // entry m + k
  // The refusal / information boxes of the page.
  void Rifiuto(const std::string& testo);
  void ScegliVoce(QComboBox& combo, int indice);
  double NumeroScelto(const QComboBox& combo) const;  // throws when the entry is no number
  // The chosen entry's number rounded (halves to even), when the campo holds it; throws
  // otherwise, so the edit writes nothing.
  int32_t InteroScelto(const QComboBox& combo, Numeri::Campo campo = {}) const;
  // What element e of block b can hold.
  Numeri::Campo Campo(int32_t b, int32_t e) const;
  bool Numero(const QComboBox& combo, double& n) const;
  void LampadaColore(uint32_t colore);
  void Barra(QLabel& etichetta, bool barrata);

  void AggiornaCondizioni();   // switching conditions
  void AggiornaSegnali();      // engine signals and options
  void AggiornaOpzioni();      // heater, fuel and start (before hot start)
  void AggiornaTecnologie();   // injector type and engine technologies
  void AggiornaPannello();     // flag panel
  void AggiornaConfigurazione();

  // A bit choice written into its block's list, and the entry its block value shows.
  void ScriviBit(const LogicaCommutazione::SceltaBit& bit, bool valore, int32_t codice);
  int VoceBit(const LogicaCommutazione::SceltaBit& bit) const;
  void Riscaldatore(bool daIngresso);

  AmbientePagina amb_;
  ScalaControlli scala_;
  std::vector<QComboBox*> combo_;
  int32_t* parametriNascosti_;
  uint32_t coloreLampada_ = COLORE_LAMPADA_PROGETTO;
  std::vector<Disegno::Forma> forme_;
  Disegno::Forma contorno_;
};
