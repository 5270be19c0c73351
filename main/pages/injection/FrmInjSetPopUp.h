#pragma once
// FrmInjSetPopUp: the per-injector offsets popup, a floating window in front of the
// guided diagnosis page (page 3). One row per cylinder: injector number, live petrol
// and gas times, the time offset with minus, plus and default buttons (a block-3
// write, CP_SCRIVI_BLOCCO3), and the bank-link box with its lock (bit i of
// ByteConfig byte 14, CP_SCRIVI_BANCO_INIETTORI). Ctrl+Shift+Alt+X shows the hidden
// drive panel and the injector states. It never talks to the ECU.
//
// Page role: PreparaPagina and AggiornaSelezioni are AggiornaSelezioni(True);
// AggiornaRealTime is AggiornaTempiInj (the 100 ms tick of page 3).

#include <QWidget>
#include <array>
#include <cstdint>

#include "main/pages/shared/FinestraFlottante.h"
#include "main/pages/shared/AmbientePagina.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;

class FrmInjSetPopUp final : public FinestraFlottante {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 9390;  // twips
  static constexpr int ALTEZZA_PROGETTO = 5400;
  static constexpr int ALTEZZA_LAYOUT = 6000;
  static constexpr uint32_t COLORE_SFONDO = 0xFAD5C7;  // RGB (199, 213, 250)
  static constexpr uint32_t COLORE_BANCO = 0xC0C000;   // RGB (0, 192, 192)
  static constexpr const char* MARCATORE = "[Frm_InjSet]";
  static constexpr const char* VERSIONE = " 5.75.00 - 08/05/2015";
  static constexpr int RIGHE = 8;

  FrmInjSetPopUp(const AmbientePagina& ambiente, QWidget* genitore);

  // ---- Page role.
  void CaricaLingua() override;
  void AggiornaSelezioni() override { AggiornaSelezioni(true); }
  void PreparaPagina() override { AggiornaSelezioni(true); }
  // Block 3 written and read back while the window is on screen: rows, banks and the
  // drive-parameter fields (a closed window refreshes when page 3 shows it again).
  void BloccoAggiornato(int32_t blocco) override;
  void AggiornaRealTime() override { AggiornaTempiInj(); }

  // Live times, state numbers and offset texts of all eight rows.
  void AggiornaTempiInj();
  // Rows, bank boxes and locks from the block table and byte 14 (trimmed to the
  // present cylinders in memory); with Tutte also the drive-parameter fields.
  void AggiornaSelezioni(bool Tutte);
  void MostraParametriInj(bool Visibili);
  // The layout by the window's width (the window's Resize).
  void Form_Resize();

  bool InAggiornamento = false;

  // ---- Controls, by their design names.
  QLabel* LblInjNum = nullptr;
  QLabel* LblTimeB = nullptr;
  QLabel* LblTimeG = nullptr;
  QLabel* LblEnricht = nullptr;
  std::array<QLabel*, RIGHE> LblInj{};
  std::array<QLabel*, RIGHE> LblTimeBenz{};
  std::array<QLabel*, RIGHE> LblTimeGas{};
  std::array<QLabel*, RIGHE> LblTimeCor{};
  std::array<QScrollBar*, RIGHE> HScrTime{};
  std::array<QToolButton*, RIGHE> HScrTime_M{};
  std::array<QToolButton*, RIGHE> HScrTime_P{};
  std::array<QToolButton*, RIGHE> CmdDefaultTime{};
  std::array<QCheckBox*, RIGHE> ChkBank{};
  std::array<QLabel*, RIGHE> ImhChkBank_Lock{};
  std::array<QLabel*, RIGHE> ImhChkBank_UnLock{};
  std::array<QLabel*, RIGHE> LblStatoInj{};
  QLabel* ImgFlag = nullptr;
  QGroupBox* FrmPilotaggioInj = nullptr;
  QLabel* LblMinTimePPG = nullptr;
  QLabel* LblPwmOff = nullptr;
  QLabel* LblPwmOn = nullptr;
  QLineEdit* TxtMinTimePPG = nullptr;
  QLineEdit* TxtPwmOff = nullptr;
  QLineEdit* TxtPwmOn = nullptr;

  // ---- Events.
  void Form_Activate() override;
  void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
  void HScrTime_M_Click(int index);
  void HScrTime_P_Click(int index);
  void CmdDefaultTime_Click(int index);
  void ChkBank_Click(int index);

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void Sincronizza() override { Form_Resize(); }

 private:
  void Form_Load();
  void ImpostaCaption();
  void PosizionaBandieraBanco();
  void Correzione(int riga, int modifica);
  uint8_t Caselle() const;

  AmbientePagina amb_;
  std::array<int32_t, RIGHE> ultimaCorrezione_{};
};
