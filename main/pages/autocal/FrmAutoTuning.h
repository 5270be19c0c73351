#pragma once
// FrmAutoTuning: the auto-calibration page (page 5). From it the installer starts a
// run, answers the running phase's questions (the injector type with Ok, the
// method, Cancel) and follows the run: its messages and progress, the blinking lamp,
// the two sampling bars, the nozzle indicator and three live dials (rpm, gas
// pressure, water temperature).
//
// The page never runs the calibration itself: Start checks that a run may begin,
// posts the block-15 request when the ECU waits to go to gas, resets the run state
// and raises RichiestaAutoTaratura; the main loop's next tick runs the engine
// (MotoreTaratura), whose phases drive this page through PaginaTaratura while their
// waits keep the page's buttons live. The buttons only set the run's flags.
//
// Start does nothing offline or while a run is requested or in progress (coming back
// to the page during a run leaves the run's controls as they are); it is refused,
// saying why, with an advanced petrol injection sequence, or when the parameter file
// or the injector types would not let a run finish.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <functional>
#include <memory>
#include <string>

#include "main/pages/autocal/MotoreTaratura.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class BarraProgresso;
class PulsanteGsk;
class SlideIndicatore;
class Tachyonizer;

class FrmAutoTuning final : public FormPagina, public Taratura::PaginaTaratura {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr const char* MARCATORE = "[Frm_AutoTuning]";
  static constexpr uint32_t COLORE_ATTIVO = 0xFAD5C7;
  static constexpr uint32_t COLORE_SPENTO = 0xDDDDDD;
  static constexpr uint32_t COLORE_CORNICE = 13280663;

  // contesto: what the engine works with (the session's transfers and clock);
  // finestra: what it needs of the main window.
  FrmAutoTuning(const AmbientePagina& ambiente, QWidget* genitore, Taratura::ContestoTaratura contesto,
                Taratura::FinestraTaratura& finestra);
  ~FrmAutoTuning() override;

  // The engine the session runs (the factory plugs it in).
  Taratura::MotoreTaratura& Motore() { return *motore_; }
  // Whether the petrol injection sequence is advanced (the sequence page's check).
  std::function<bool()> SonoAnticipato;
  // Runs at the page's unload (the factory takes the engine out of the session).
  std::function<void()> AlloScarico;
  void Form_Unload() override {
    if (AlloScarico) AlloScarico();
  }

  // ---- The page role.
  void CaricaLingua() override;
  void RiempiCmbSwtch() override;
  void PreparaPagina() override { PresettaLaFinestra(); }
  // Esc opens the home menu, but not during a run: the run owns the window until it
  // ends or is cancelled.
  void TastoEsc() override;
  void AggiornaRealTime() override { VisualizzaDatiTune(); }

  void PresettaLaFinestra();
  // The proportional layout for the current size (also on every resize).
  void Form_Resize() { Sincronizza(); }
  void VisualizzaDatiTune();
  void VisualizzaTempiCampionamentoBenzina(int32_t tempoUs, bool attivo);
  void VisualizzaTempiCampionamentoGas(int32_t tempoUs, bool attivo);

  // ---- Clicks (public for the tests).
  void CmdCalStart_Click();
  void CmdCalOk_Click() { motore_->Stato.TastoOkTaratura = -1; }
  void CmdCalCancel_Click() { motore_->Stato.TastoEscTaratura = -1; }
  void cmd_retta_Click() { motore_->Stato.MetodoTaratura = Taratura::METODO_RETTA; }
  void cmd_mappa_Click() { motore_->Stato.MetodoTaratura = Taratura::METODO_MAPPA; }
  void cmd_Easy_Click() { motore_->Stato.MetodoTaratura = Taratura::METODO_EASY; }

  // ---- PaginaTaratura: what the engine's phases do with the page.
  void Messaggio(const std::string& testo) override;
  std::string Messaggio() const override { return messaggio_; }
  void MessaggioVisibile(bool visibile) override { LblCalMsg->setVisible(visibile); }
  bool MessaggioVisibile() const override { return !LblCalMsg->isHidden(); }
  void Avanzamento(const std::string& testo, int32_t valore) override;
  void LampeggioInTaratura(bool spenta) override;
  void ApriSceltaIniettore() override;
  int32_t IndiceTipoIniettore() const override { return CmbTipoInj->currentIndex(); }
  void ApriSceltaMetodo(bool easy) override;
  void ChiudiScelte() override;
  void LampeggioCornice() override;
  void CampionamentoVisibile(bool visibile) override { FrmStatoTara->setVisible(visibile); }
  void FineTaratura() override;
  void Ugelli(const std::string& testo, int32_t valore) override;
  void AbilitaOk(bool abilitato) override { Colore(*CmdCalOk, abilitato); }
  void AbilitaAnnulla(bool abilitato) override { Colore(*CmdCalCancel, abilitato); }

  // ---- State.
  int16_t OffsetLinguaTune = 0;
  double ProssimoLampeggioTaratura = 0;
  bool LampadaPiena = true;
  uint32_t ColoreCornice = COLORE_ATTIVO;
  std::string Progresso;                // the progress text as set
  uint32_t ColoreBarraBenzina = 0xC0;   // the petrol bar's colour as set

  // ---- Controls.
  QLabel *LblCalMsg, *LblCalStep, *LAB_STATUS, *LBL_Iniettore, *LblTaraTbenz, *LblTaraTGas;
  QFrame *ShpLampa, *FrmCalStatus, *FrmStatoTara, *Shape1;
  PulsanteGsk *CmdCalOk, *CmdCalStart, *CmdCalCancel, *cmd_retta, *cmd_mappa, *cmd_Easy;
  QComboBox* CmbTipoInj;
  BarraProgresso *PRG_Avanzamento, *ShpTaraTbenz, *ShpTaraTgas;
  Tachyonizer *TK_RPM, *TK_Press, *TK_TRID;
  SlideIndicatore* SLD_Ugelli;
  std::string TagTbenz, TagTGas, TagUgelli;

 protected:
  void Sincronizza() override;

 private:
  void Form_Load();
  std::string Voce(int k) const;
  void Colore(PulsanteGsk& p, bool attivo);
  void Testo(QLabel& l, const std::string& byte);
  PulsanteGsk* Kit(const char* nome, QWidget* in, int l, int t, int w, int h, double punti = 9.75);
  QLabel* Etichetta(const char* nome, QWidget* in, int l, int t, int w, int h, double punti, bool centro);
  QFrame* Forma(const char* nome, QWidget* in, int l, int t, int w, int h);
  void Rifiuta(const std::string& motivo);

  AmbientePagina amb_;
  ScalaControlli scala_;
  std::unique_ptr<Taratura::MotoreTaratura> motore_;
  std::string messaggio_;
  int32_t larghezza_ = 0, altezza_ = 0;
};
