#pragma once
// FRM_GSKDiagnosi: the guided diagnosis page (SCHEDA_DIAGNOSI, and with the
// per-injector popup SCHEDA_DIAGNOSI_INIETTORI). Fourteen scrolled rows: the six
// guided tests the installation-check wizard runs, and the eight injector tests. Each
// row shows the pictures of the conditions it needs (from the table file) and its
// outcome or injector state; the top bar shows the same conditions live; the panel on
// the right shows the text the wizard left last. The page loads the limits the
// wizard judges by and owns the wizard's dialog.
//
// The page never talks to the ECU: it posts the block-3 read (every 2 s, not
// offline), the injector switch and the fault erase through the pending-command slot.

#include <QPointer>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "main/pages/diagnosis/FrmWizard.h"
#include "main/pages/diagnosis/LogicaDiagnosi.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class PulsanteGsk;
class QLabel;
class QLineEdit;
class QScrollBar;

class FRM_GSKDiagnosi final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr double INTERVALLO_BLOCCO3_US = 2000000.0;
  static constexpr const char* MARCATORE = "[Start_GSK_Diagnosis]";
  static constexpr const char* MARCATORE_WIZARD = "[Frm_Wizard]";
  static constexpr int VOCE_CANCELLA_ERRORI = 24;  // the question before the fault erase

  FRM_GSKDiagnosi(const AmbientePagina& ambiente, QWidget* genitore);
  ~FRM_GSKDiagnosi() override;

  // ---- The page role.
  // The texts, then the table-file sections (their pictures take the new tool tips).
  void CaricaLingua() override;
  // Entry: outcomes, guided tests 3 to 6 by the firmware.
  void PreparaPagina() override;
  // The 100 ms refresh: AggiornaRealTime proper, AggiornaIniettorame,
  // RichiediAggiornamentoBlocco3.
  void AggiornaRealTime() override;
  // The main window's close: the wizard goes first.
  void Form_Unload() override;

  // ---- Public members of the page.
  void PredisponiDiagnosi();
  void AggiornaStato();
  void AggiornaCondizioniReali();
  void AggiornaIniettorame();
  void RichiediAggiornamentoBlocco3();

  // The wizard: opened by a guided row (state 10 x (n + 1)) or by the OBD page's idle
  // button (state 150). Refused with the beep while it is open; false then.
  bool ApriWizard(int32_t step, const std::string& titolo);
  // One tick of the open wizard (the main window's tick while WizardAttivo).
  void TickWizard();
  bool WizardAperto() const { return wizard_ && wizard_->Aperto(); }
  FrmWizard* Wizard() const { return wizard_; }
  // The program's exit: the block-15 values a running test changed, to write back
  // before the ECU goes; the wizard then is closed.
  std::optional<ListaScrittura> RipristinoWizard() const;
  void ChiudiWizardPerUscita();
  bool RipristinoPostato() const { return wizard_ && wizard_->Macchina().RipristinoPostato(); }

  const LogicaDiagnosi::LimitiDiagnosi& Limiti() const { return limiti_; }
  // The reference a picture shows, by its tool tip (-1 none): PicRef for the
  // condition pictures, PicRes for the outcomes.
  int Riferimento(const QLabel* immagine) const;
  int Esito(const QLabel* immagine) const;

  // ---- Controls, by their design names.
  QLineEdit* lbl_iniettori = nullptr;
  PulsanteGsk* CmdSwtchRitardo = nullptr;
  QLabel* lbl_status = nullptr;
  QLabel* PicChiaveReal = nullptr;
  QLabel* PicMotoreReal = nullptr;
  QLabel* PicCarburanteReal = nullptr;
  QLabel* lbl_diagtitlemain = nullptr;
  QLabel* lbl_esito = nullptr;
  QLabel* lbl_condizioni = nullptr;
  QScrollBar* VScrollamelo = nullptr;
  QWidget* PIC_Contenitore = nullptr;
  QWidget* PIC_Scorrevole = nullptr;
  QLabel* lbl_titlesuggest = nullptr;
  QLabel* lbl_diagsuggest = nullptr;
  std::array<QLabel*, LogicaDiagnosi::NUMERO_RIFERIMENTI> PicRef{};
  std::array<QLabel*, 4> PicRes{};
  std::array<QLabel*, LogicaDiagnosi::NUMERO_RIGHE> lbl_diagtitle{};
  std::array<PulsanteGsk*, LogicaDiagnosi::NUMERO_RIGHE> cmd_diagexec{};
  std::array<QLabel*, LogicaDiagnosi::NUMERO_RIGHE> PicEsito{};
  std::array<QLabel*, LogicaDiagnosi::NUMERO_RIGHE> PicChiave{};
  std::array<QLabel*, LogicaDiagnosi::NUMERO_RIGHE> PicMotore{};
  std::array<QLabel*, LogicaDiagnosi::NUMERO_RIGHE> PicCarburante{};

  // ---- State of the page.
  int32_t RigaIniettoreInAttesa = -1;
  double ProssimaLetturaBlocco3 = 0;
  int32_t LarghezzaPrecedente = LARGHEZZA_PROGETTO;
  int32_t AltezzaPrecedente = ALTEZZA_PROGETTO;
  float FattoreScala = 1.0f;

 public slots:
  void cmd_diagexec_Click(int n);
  void CmdSwtchRitardo_Click();
  void VScrollamelo_Change(int valore);

 protected:
  void Sincronizza() override;
  void paintEvent(QPaintEvent* evento) override;

 private:
  void CaricaTesti();
  void Copia(QLabel* destinazione, const QLabel* riferimento, bool confronta = true);
  std::string Testo(int n) const;  // "[Frm_Wizard]" text +n
  LogicaWizard::Ambiente AmbienteWizard();

  AmbientePagina amb_;
  ScalaControlli scala_;
  LogicaDiagnosi::LimitiDiagnosi limiti_;
  QPointer<FrmWizard> wizard_;
  bool dannoSegnalato_ = false;
};
