#pragma once
// FRM_GSKSensori: the sensors page (page 18). The installer picks the gas level,
// gas temperature and pressure sensors and the turbo setting; three section buttons
// open the level section (thresholds on four bars, defaults, minimum and maximum
// from the live reading, the slowing time), the minimum gas temperature and the
// end-of-gas detection by pressure. The 100 ms refresh shows the level reading.
//
// It never talks to the ECU: a choice fills the write list of one block and posts
// one code (7, 21 or 54); the executor's refresh then shows what the ECU holds. The
// rules are LogicaSensori's. Setting a control from code raises its change event as
// a user's choice does: InAggiornamentoSelezioni and SoglieInCaricamento keep those
// events from posting.

#include <QPixmap>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/ElementiDisegno.h"
#include "main/pages/settings/LogicaSensori.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class PulsanteGsk;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

class FRM_GSKSensori final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr uint32_t COLORE_SFONDO = 0xDDDDDD;
  static constexpr uint32_t COLORE_CONTORNO = 0x999999;
  static constexpr uint32_t COLORE_COMBO = 0xFAD5C7;
  static constexpr uint32_t COLORE_LAMPADA = 0x00FF00;
  static constexpr uint32_t COLORE_RISERVA = 0x0000FF;  // BGR: red

  FRM_GSKSensori(const AmbientePagina& ambiente, QWidget* genitore);
  ~FRM_GSKSensori() override;

  // ---- Page role
  void CaricaLingua() override;
  void RiempiCmbSwtch() override { RiempiCmbSwtch(amb_.Tabelle.RigheFileTabelle); }
  void RiempiCmbSwtch(const std::vector<std::string>& righe);
  void AggiornaSelezioni() override;
  // Entry: the thresholds, the family's combo and default button, the selections.
  void PreparaPagina() override;
  // Block 3 brought up to date: the level thresholds, then every control; blocks 12
  // and 15 (the slowing time, the minimum gas temperatures): every control.
  void BloccoAggiornato(int32_t blocco) override;
  void AggiornaRealTime() override { CaricaLivelliAttuale(); }
  void CaricaSoglieLivello();
  void CaricaLivelliAttuale();

  // The open and closed marks of the section buttons, offered to other pages.
  const QPixmap& PIC_RIGHT() const { return picRight_; }
  const QPixmap& PIC_LEFT() const { return picLeft_; }

  // ---- Page state
  bool InAggiornamentoSelezioni = false;
  bool SoglieInCaricamento = false;
  std::array<std::string, 3> TitoliSezioni;
  std::string TagTurbo;     // LblTurbo.Tag: the refusal message
  std::string TagMassimo;   // CmdMassimo.Tag
  std::string TagMinimo;    // CmdMinimo.Tag

  // ---- Controls, by their design names
  QLineEdit* LblTipoLev = nullptr;
  std::array<QComboBox*, 2> CmbTipoLev{};
  std::array<PulsanteGsk*, 3> CMD_SENSORI{};
  QLabel* LBLTipoSensTemp = nullptr;
  QComboBox* CmbTipoSensTemp = nullptr;
  QLabel* LblTipoSensMap = nullptr;
  QComboBox* CmbTipoSensMap = nullptr;
  QLabel* LblTurbo = nullptr;
  QComboBox* CmbTurbo = nullptr;
  QLabel* lblTitolo = nullptr;
  QFrame* FrmLevel = nullptr;
  QFrame* FrmTemp = nullptr;
  QFrame* FrmPress = nullptr;
  std::array<QLabel*, 4> LblLevel{};
  std::array<QScrollBar*, 4> HScrLevel{};
  std::array<QLabel*, 4> LblLevelVal{};
  QFrame* ShpRiserva = nullptr;
  PulsanteGsk* CmdMinimo = nullptr;
  std::array<PulsanteGsk*, 2> CmdLevDef{};
  PulsanteGsk* CmdMassimo = nullptr;
  QLabel* LblValFisLevelNoFil = nullptr;
  QLabel* LblSensValNoFiltrato = nullptr;
  QLabel* LblValFisLevel = nullptr;
  QLabel* LblSensValFiltrato = nullptr;
  QLabel* Lbl_SlowingTime = nullptr;
  QComboBox* CMB_SlowingTime = nullptr;
  QLabel* LblMinTempGas = nullptr;
  QComboBox* CmbMinTempGas = nullptr;
  QLabel* LblDeltaMinTempGas = nullptr;
  QComboBox* CmbDeltaMinTempGas = nullptr;
  QLabel* LblFineGas = nullptr;
  QComboBox* CmbFineGas = nullptr;
  QLabel* LblSwtchBar = nullptr;
  QComboBox* CmbSwtchBar = nullptr;
  QLabel* LblSwtchDelayPress = nullptr;
  QComboBox* CmbSwtchDelayPress = nullptr;
  Disegno::Forma SHP_Contorno;
  std::array<Disegno::Forma, 2> SHP{};  // 0 the right panel, 1 the left panel

  // ---- Events
  void CmbTurbo_Click();
  void CmbFineGas_Click();
  void CmbSwtchBar_Click();
  void CmbSwtchDelayPress_Click();
  void CmbTipoSensTemp_Click();
  void CmbTipoSensMap_Click();
  void CMB_SlowingTime_Click();
  void CmbMinTempGas_Click();
  void CmbDeltaMinTempGas_Click();
  void CMD_SENSORI_Click(int indice);
  void CmbTipoLev_Click(int indice);
  void CmdLevDef_Click(int indice);
  void CmdMassimo_Click();
  void CmdMinimo_Click();
  void HScrLevel_Change(int riga);

 protected:
  void Sincronizza() override;
  void paintEvent(QPaintEvent* evento) override;

 private:
  void CreaControlli();
  QLabel* Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h);
  QComboBox* Combo(QWidget* genitore, const char* nome, int l, int t, int w, int h, void (FRM_GSKSensori::*gestore)());
  PulsanteGsk* Pulsante(QWidget* genitore, const char* nome, int l, int t, int w, int h);
  void Testo(QWidget* controllo, const std::string& testo);
  std::vector<std::string> Voci(const QComboBox* combo) const;
  std::string VoceScelta(const QComboBox* combo) const;
  std::optional<int32_t> Valore(int32_t blocco, int32_t elemento) const;
  bool Occupato() const;
  bool Discendente(const RecSensLevel*& tipo) const;
  const std::vector<RecSensLevel>& TabellaFamiglia() const;
  bool Hw5() const;
  std::optional<LogicaSensori::Soglie> SoglieBlocco() const;
  void Posta(ListaScrittura& lista, const ListaScrittura& nuova, int32_t codice);
  void Seleziona(QComboBox* combo, int indice);
  void Riempi(QComboBox* combo, const std::vector<std::string>& voci);

  AmbientePagina amb_;
  ScalaControlli scala_;
  std::vector<std::pair<QComboBox*, int>> altezzeCombo_;
  QPixmap picRight_;
  QPixmap picLeft_;
  // A code this page posted is not carried out yet: once the slot is free again the
  // refresh shows the block table, also when the write failed and no one else does.
  bool attesaEsito_ = false;
  int larghezzaRiferimento_ = LARGHEZZA_PROGETTO;
  int altezzaRiferimento_ = ALTEZZA_PROGETTO;
};
