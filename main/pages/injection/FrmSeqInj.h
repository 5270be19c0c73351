#pragma once
// FrmSeqInj: the injection-sequence page (page 15), a floating window in front of
// the petrol management page. It shows the firing order the ECU acquired last, the
// injection type it found and the channel-to-output table of block 15, and lets the
// installer acquire the order (CP_ACQUISISCI_SEQUENZA; the executor then writes the
// advanced table with CP_SCRIVI_BLOCCO15), reset the table to the normal sequence,
// or set one channel's output (both CP_SCRIVI_BLOCCO15). It never talks to the ECU.
//
// Page role: PreparaPagina (the page change) and AggiornaSelezioni are
// AggiornaSelezioni(True); CaricaLingua as below.

#include <array>
#include <cstdint>
#include <string>

#include "main/pages/shared/FinestraFlottante.h"
#include "main/pages/shared/AmbientePagina.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class FrmSeqInj final : public FinestraFlottante {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 6210;  // twips
  static constexpr int ALTEZZA_PROGETTO = 4530;
  static constexpr uint32_t COLORE_SFONDO = 0xFAD5C7;
  static constexpr uint32_t COLORE_COLONNA = 0xC56A31;
  static constexpr const char* MARCATORE = "[FrmSeqInj]";
  static constexpr const char* VERSIONE = " 5.75.00 - 08/05/2015";

  FrmSeqInj(const AmbientePagina& ambiente, QWidget* genitore);

  // ---- Page role.
  void CaricaLingua() override;
  void AggiornaSelezioni() override { AggiornaSelezioni(true); }
  void PreparaPagina() override { AggiornaSelezioni(true); }
  // Block 15 brought up to date while the window is on screen: the whole window (a
  // closed window is drawn afresh when page 15 shows it again).
  void BloccoAggiornato(int32_t blocco) override;

  // Redraws the page from the block table; with tutto the channel combos are
  // rebuilt ("1" .. N) too.
  void AggiornaSelezioni(bool tutto);
  // True when the sequence is advanced; sets chkanticipato to match. Asked by the
  // automatic calibration before it starts.
  bool SonoAnticipato();

  // "[FrmSeqInj]" + 17: the executor's message for an impossible acquisition.
  std::string STR_IMPOSSIBILE;
  // Entry of the marker "[FrmSeqInj]" in language 0; 0 until found (the petrol page
  // reads its suffixes from it).
  int32_t SeqOffsetLingua = 0;
  bool InAggiornamento = false;

  // ---- Controls, by their design names.
  QCheckBox* chkanticipato = nullptr;
  QLabel* LblSequenza = nullptr;
  QLabel* LblOutGas = nullptr;
  QPushButton* CmdAcquire = nullptr;
  QPushButton* CmdResetSeq = nullptr;
  QWidget* Shape2 = nullptr;
  QLabel* LblOutGasTitolo = nullptr;
  std::array<QLabel*, 8> LblNOut{};
  std::array<QComboBox*, 8> CmbNInj{};

  // ---- Events.
  void Form_Activate() override;
  void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;

 public slots:
  void chkanticipato_Click();
  void CmbNInj_Click(int index);
  void CmdAcquire_Click();
  void CmdResetSeq_Click();

 private:
  void Form_Load();
  std::string Voce(int k) const;
  bool ComandoInAttesa() const;
  void MostraMessaggio(const std::string& testo);
  void ImpostaCaption();

  AmbientePagina amb_;
  int16_t marcatore_ = -1;
};
