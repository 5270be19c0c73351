#pragma once
// FrmFirmware: the firmware page (SCHEDA_CENTRALINA). It compares the ECU's firmware
// release with the image's, offers the update and shows its progress and outcome;
// for an older first-generation firmware it offers instead to close the tool and
// start the older release.
//
// The update is split with the main loop: CmdUpdate only asks for it
// (RichiestaAggiornamentoFw 1); the loop checks the preconditions
// (VerificaCondizioniAggiornamento), enters SESSIONE_AGGIORNAMENTO_FW and arms the
// page (AggiornamentoPronto); CmdOk then runs the whole flash programming
// (ProgrammazioneFlash) in its handler; a success, or CmdCancel after a failure,
// asks the loop to reconnect (RichiestaAggiornamentoFw 2).

#include <QElapsedTimer>
#include <QLabel>
#include <QRect>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>

#include "common/ui/ElementiDisegno.h"
#include "main/pages/service/LogicaFirmware.h"
#include "main/pages/service/ProgrammazioneFlash.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class PulsanteGsk;

class FrmFirmware final : public FormPagina, private PaginaProgrammazione {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr int VOCE_CONDIZIONI_MANCANTI = 38;  // absolute entry
  static constexpr int VOCE_VECCHIO_PROGRAMMA_ASSENTE = 36;  // after the marker
  static constexpr const char* VECCHIO_PROGRAMMA = "BrimoraOld.exe";

  FrmFirmware(const AmbientePagina& ambiente, QWidget* genitore);

  // ---- The page role.
  void CaricaLingua() override;
  // Entry into page 13: the release comparison of block 0's reply and the image's.
  void PreparaPagina() override;
  // The identity (block 0) or the production data (block 5) brought up to date: the
  // ECU data box, with the text the page services make.
  void BloccoAggiornato(int32_t blocco) override;

  // ---- Public members of the page.
  void CaricaVersioneCentralina(const std::string& identitaEcu, const std::string& identitaFile);
  // The main loop's start check of an update (engine off, key off, direct mode).
  bool VerificaCondizioniAggiornamento();
  // The main loop armed the update / ended it.
  void AggiornamentoPronto(const std::string& messaggio);
  void AggiornamentoConcluso();
  // The misc page's ECU data title and text.
  void MostraDatiCentralina(const std::string& titolo, const std::string& testo);

  // The procedure's public members.
  std::vector<std::string> CaricaAdrFlash();
  bool EraseAllFlash();
  std::string WriteMemoryToTab(uint32_t indirizzo);

  int16_t OffsetLingua = -1;
  // The outcome of the last update and why it stopped (for the installer's log).
  EsitoAggiornamento UltimoEsito = EsitoAggiornamento::Riuscito;
  std::string UltimoErrore;

  // ---- Controls, by their design names.
  PulsanteGsk* CmdUpdate = nullptr;
  PulsanteGsk* CmdOk = nullptr;
  PulsanteGsk* CmdCancel = nullptr;
  PulsanteGsk* CmdOldSW = nullptr;
  QLabel* FrmInfo = nullptr;
  QLabel* LblInfo = nullptr;
  QLabel* LblBackBar = nullptr;
  QLabel* LblMsg = nullptr;
  QLabel* LblRelEcu = nullptr;
  QLabel* LblRelEcu_Val = nullptr;
  QLabel* LblRelFle = nullptr;
  QLabel* LblRelFle_Val = nullptr;
  Disegno::Forma ShpBarUpDate;
  std::array<Disegno::Forma, 5> SHP{};
  Disegno::Forma SHP_Contorno;

 public slots:
  void CmdUpdate_Click();
  void CmdOk_Click();
  void CmdCancel_Click();
  void CmdOldSW_Click();

 protected:
  void keyReleaseEvent(QKeyEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;
  void Sincronizza() override;

 private:
  // The update's view of the page.
  void TestoPasso(const std::string& testo) override;
  void Barra(bool visibile, int32_t larghezza) override;
  bool BarraVisibile() const override { return ShpBarUpDate.visibile; }
  int32_t LarghezzaBarra() const override { return static_cast<int32_t>(ShpBarUpDate.posto.width); }
  int32_t LarghezzaTestoPasso() const override { return 8490; }
  void Inizio() override;
  void Avviso(const std::string& testo) override;
  bool Conferma(const std::string& testo) override;

  std::string Voce(int n) const;
  void Navigazione(bool attiva, bool commutatore);
  ProgrammazioneFlash Procedura();
  QLabel* Etichetta(const char* nome, int l, int t, int w, int h, double punti, bool grassetto, const char* font);

  // The bar's place on the page in pixels, as painted (empty while hidden).
  QRect AreaBarra() const;
  void RidisegnaBarra();

  AmbientePagina amb_;
  ScalaControlli scala_;
  // The progress bar is repainted alone, at most every INTERVALLO_BARRA_MS while it
  // only grows: the place still to repaint, and the timer that repaints it.
  static constexpr int INTERVALLO_BARRA_MS = 250;
  QRect barraDaRidisegnare_;
  QElapsedTimer ultimaBarra_;
  QTimer timerBarra_;
};
