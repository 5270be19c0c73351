#pragma once
// FRM_GSKGestione: the petrol management page (page 20, also shown under the
// injection-sequence page, 15). It shows how the gas ECU treats the petrol side of
// the engine: the low- and high-rpm strategies with their bands and thresholds, the
// petrol and gas dead times, the petrol contribution, the deceleration hysteresis,
// monofuel, the injection mode found by the sequence acquisition and the max-duty /
// max-power settings of the advanced frame. Four lamps show which strategy the ECU
// is applying now.
//
// It never talks to the ECU: a refresh reads ByteConfig and blocks 1, 2, 3 and 15;
// an edit fills ByteConfigModificati or one write list and posts one pending code,
// and the executor's refresh then shows what the ECU holds. The rules (which entry a
// value selects, what an entry writes) are LogicaGestione's.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/ElementiDisegno.h"
#include "main/pages/injection/LogicaGestione.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class PulsanteGsk;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class FRM_GSKGestione final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr uint32_t COLORE_SFONDO = 0xDDDDDD;
  static constexpr uint32_t COLORE_CONTORNO = 0x999999;
  static constexpr uint32_t COLORE_COMBO = 0xFAD5C7;

  FRM_GSKGestione(const AmbientePagina& ambiente, QWidget* genitore);
  ~FRM_GSKGestione() override;

  // ---- Page role
  void CaricaLingua() override;
  // With the program's table-file lines.
  void RiempiCmbSwtch() override;
  void AggiornaSelezioni() override;
  // On entry to page 20 or 15: the refresh, then the controls the entry shows.
  void PreparaPagina() override;
  // Block 3 or 15 brought up to date, while the form is open as the petrol management
  // page: every control; block 2: the monofuel choice, the one control it gives (as
  // the sequence page the form keeps what it shows).
  void BloccoAggiornato(int32_t blocco) override;
  // The 100 ms tick: the condition lamps.
  void AggiornaRealTime() override { AggiornaStatoEcu_FrmParam(); }

  void RiempiCmbSwtch(const std::vector<std::string>& righe);
  void SettaDeffoInit();
  void AggiornaStatoEcu_FrmParam();

  // ---- Page state
  bool InAggiornamento = false;
  int LarghezzaRiferimento = LARGHEZZA_PROGETTO;
  int AltezzaRiferimento = ALTEZZA_PROGETTO;
  float ScalaFont = 1.0f;
  int16_t IndiceVoceFrmParam = -1;
  int16_t IndiceVoceFrmSeqInj = -1;  // FrmSeqInj.SeqOffsetLingua as this page finds it
  std::string TestoSequenzaAnticipata;
  std::string TestoSequenzaNormale;
  LogicaGestione::DefaultGestione Default;
  // The ECU's default configuration file (ModMain::TrovaFileConfigurazioneDefault),
  // bound by the program: the dead-time default button reads byte 1 from it.
  std::function<std::string()> FileConfigurazioneDefault;

  // ---- Controls, by their design names
  QLineEdit* lblAnticipo = nullptr;
  QLabel* LblStatoAnticipoVal = nullptr;
  PulsanteGsk* CmdSeqInj = nullptr;
  PulsanteGsk* CMDAdvanced = nullptr;
  QLabel* LAB_ADVPAR = nullptr;
  QLabel* FrmBassiRPM = nullptr;
  QLabel* FrmAltiRPM = nullptr;
  std::array<PulsanteGsk*, 3> optionLow{};
  std::array<QLabel*, 3> laboptionLow{};
  QLineEdit* txtlaboptionEnable = nullptr;
  std::array<PulsanteGsk*, 3> optionHigh{};
  std::array<QLabel*, 3> laboptionHigh{};
  QLineEdit* txtlaboptionEnable2 = nullptr;
  QLabel* lblGiriMinimo = nullptr;
  QComboBox* cmbGiriMinimo = nullptr;
  QLabel* lblGiriA = nullptr;
  QComboBox* cmbGiriA = nullptr;
  QLabel* LblNumIniettateRientro = nullptr;
  QComboBox* CmbNumIniettateRientro = nullptr;
  QLabel* LBL_MAXPOWER_RANGE = nullptr;
  QLabel* LBL_CONTRIB_RANGE = nullptr;
  QLabel* LBL_CONTRIB_DA = nullptr;
  QLabel* LBL_CONTRIB_A = nullptr;
  std::array<QComboBox*, 2> cmbGiriDa{};
  std::array<QComboBox*, 2> cmbGiriFine{};
  QLabel* lblTempoInjBen = nullptr;
  std::array<QComboBox*, 2> cmbTempoInjBen{};
  QLabel* lblValoreContr = nullptr;
  QComboBox* cmbValoreContr = nullptr;
  QLabel* LblTempoMortoBenz = nullptr;
  QComboBox* CmbTempoMortoBenz = nullptr;
  // The petrol dead-time step buttons (0 plus, 1 minus, 2 the default calibration's
  // value), their label and the dead time they show, in the place of the combo.
  std::array<PulsanteGsk*, 3> CmdTDeadB{};
  QLabel* LblTDeadB = nullptr;
  QLabel* LblTDeadBenz = nullptr;
  std::array<QLabel*, 4> LblMaxMinCon{};
  // The lamps: filled circles painted on the page (visible flag and fill colour).
  std::array<Disegno::Forma, 4> ImgMaxMinCon{};
  QFrame* FRM_ADV = nullptr;
  QLabel* LblTempoMortoGas = nullptr;
  QComboBox* CmbTempoMortoGas = nullptr;
  QLabel* LblMonoFuel = nullptr;
  QComboBox* CmbMonoFuel = nullptr;
  QLabel* lblIsteresi = nullptr;
  QComboBox* CmbSwtchIsteresi = nullptr;
  QLabel* lbl_maxduty_enter = nullptr;
  QComboBox* cmb_maxduty_enter = nullptr;
  QLabel* lbl_maxduty_time = nullptr;
  QComboBox* cmb_maxduty_time = nullptr;
  QLabel* lbl_maxduty_isteresi = nullptr;
  QComboBox* cmb_maxduty_isteresi = nullptr;
  QLabel* lbl_maxp_isteresi_rpm = nullptr;
  QComboBox* cmb_maxp_isteresi_rpm = nullptr;
  QLabel* lbl_maxp_isteresi_tinj = nullptr;
  QComboBox* cmb_maxp_isteresi_tinj = nullptr;
  // Which option of each group carries the IMG_OK mark (-1 none).
  int MarcaAlti = -1;
  int MarcaBassi = -1;
  // Painted shapes at their design places: the page outline and SHP(0..5) (SHP(6)
  // is a line inside FRM_ADV).
  Disegno::Forma SHP_Contorno;
  std::array<Disegno::Forma, 6> SHP{};

  // ---- Events
  void CMDAdvanced_Click();
  void CmdSeqInj_Click();
  void CmdTDeadB_Click(int indice);
  void optionHigh_Click(int indice);
  void optionLow_Click(int indice);
  void cmbGiriDa_Click(int indice);
  void cmbGiriFine_Click(int indice);
  void cmbTempoInjBen_Click(int indice);
  void cmbValoreContr_Click();
  void CmbTempoMortoBenz_Click();
  void cmbGiriMinimo_Click();
  void cmbGiriA_Click();
  void CmbNumIniettateRientro_Click();
  void CmbTempoMortoGas_Click();
  void CmbMonoFuel_Click();
  void CmbSwtchIsteresi_Click();
  void cmb_maxduty_enter_Click();
  void cmb_maxduty_time_Click();
  void cmb_maxduty_isteresi_Click();
  void cmb_maxp_isteresi_rpm_Click();
  void cmb_maxp_isteresi_tinj_Click();

 protected:
  void Sincronizza() override;
  void paintEvent(QPaintEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;

 private:
  void Form_Load();
  void CreaControlli();
  QLabel* Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h, bool destra = false);
  QComboBox* Combo(QWidget* genitore, const char* nome, int l, int t, int w, int h, bool modificabile);
  QLineEdit* Casella(const char* nome, int l, int t, int w, int h);
  PulsanteGsk* Opzione(const char* nome, int gruppo, int l, int t);
  void Testo(QWidget* controllo, const std::string& testo);
  void Riempi(QComboBox* combo, const LogicaGestione::Voci& voci);
  LogicaGestione::Voci VociCombo(const QComboBox* combo) const;
  std::string VoceScelta(const QComboBox* combo) const;
  // Block b element e; empty when the block or the element does not exist.
  std::optional<int32_t> Valore(int32_t blocco, int32_t elemento) const;
  // Selects the entry (or none); an editable combo with none shows `testo`.
  void Seleziona(QComboBox* combo, int indice, const std::string* testo = nullptr);
  void Marca(std::array<PulsanteGsk*, 3>& gruppo, int& marca, int scelta);
  // The edit guard of every handler: the page is filling itself, or a code waits.
  bool Occupato() const;
  void ScriviConfigurazione(const LogicaGestione::ByteConfigurazione& nuova);
  void ScriviBlocco15(int32_t valore, int32_t elemento, int32_t maschera);
  void AggiornaAltiGiri();
  void AggiornaBassiGiri();
  void AggiornaStatoAnticipo();
  void AggiornaMonoFuel();

  AmbientePagina amb_;
  ScalaControlli scala_;
  std::vector<std::pair<QComboBox*, int>> altezzeCombo_;  // combos keep their design height
  QPixmap immagineOk_;
  QPixmap frecciaDestra_;
  QPixmap frecciaSinistra_;
  QFrame* SHP6_ = nullptr;
};
