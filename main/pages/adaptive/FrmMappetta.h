#pragma once
// FrmMappetta: the small floating window, owned by the main window and opened from the
// OBD page, that shows the ECU's 15 x 8 OBD correction map with the operating-point
// cell in yellow, the gas map's three load regions beside the rows, the OBD fuel
// statuses and trims, and four buttons: save the configuration, load the correction
// map of a configuration file into the ECU, reset the learned data, copy the map.
// It never talks to the ECU: it reads the block table and the sample replies, posts
// the sample read every 2 s and serves its buttons with its own 250 ms timer.

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "main/pages/adaptive/LogicaMappetta.h"
#include "main/pages/shared/AmbientePagina.h"

class PulsanteGsk;
class QFrame;
class QLabel;
class QTableWidget;
class QTimer;

class FrmMappetta final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 5850;  // twips
  static constexpr int ALTEZZA_PROGETTO = 5865;
  // Widths of the OBD read-outs in thousandths of the window: a state, a trim.
  static constexpr int LARGHEZZA_STATO = 540;
  static constexpr int LARGHEZZA_CORREZIONE = 130;
  // Room a heading needs in its cell beside its text (the cell's own margins).
  static constexpr int MARGINE_CELLA_PX = 8;
  // The window's questions: dictionary entries after their marker, with the text used
  // when the dictionary lacks them (%1 the file).
  static constexpr const char* MARCATORE_DOMANDE = "[FrmMappetta]";
  static constexpr int VOCE_CANCELLA = 1;
  static constexpr const char* TESTO_CANCELLA =
      "The gas samples, the OBD adaptivity table and the history in the ECU will be erased. Continue?";
  static constexpr int VOCE_SOSTITUISCI = 2;
  static constexpr const char* TESTO_SOSTITUISCI = "%1 already exists. Replace it?";

  // The load runs here: icon and caption of the main window, texts, row step,
  // MappettaAperta := 1. The window is shown by the caller.
  FrmMappetta(const AmbientePagina& ambiente, QWidget* proprietario);
  ~FrmMappetta() override;

  // The page services.
  void AggiornaVariabiliMappettaSatellite();
  void AggiornaParametriObdMappettaSatellite();
  void DisponiRegioniCarico();
  void AggiornaGrigliaMappetta(const std::string& mappa);
  void CaricaLingua();

  // ---- Controls, by their design names.
  QTableWidget* GrdMappetta = nullptr;
  std::array<QFrame*, 3> ShpRegione{};
  QLabel* LblStatusB1 = nullptr;
  QLabel* LblStatusB2 = nullptr;
  QLabel* LblPidVal03_B1 = nullptr;
  QLabel* LblPidVal03_B2 = nullptr;
  QLabel* LblPidVal06 = nullptr;
  QLabel* LblPidVal07 = nullptr;
  QLabel* LblPidVal08 = nullptr;
  QLabel* LblPidVal09 = nullptr;
  QLabel* LblShortTerm = nullptr;
  QLabel* LblLongTerm = nullptr;
  PulsanteGsk* CmdMappaSave = nullptr;
  PulsanteGsk* CmdMappaOpen = nullptr;
  PulsanteGsk* CmdMappaReset = nullptr;
  PulsanteGsk* CmdClipMatrix = nullptr;
  QTimer* Timer1 = nullptr;

  // The cell painted yellow (grid row, column), (-1, -1) before the first.
  std::pair<int, int> CellaPunto() const { return punto_; }
  const LogicaMappetta::ServerRichieste& Richieste() const { return *server_; }
  int32_t DimensioneCarattere() const { return font_; }

 public slots:
  void CmdMappaOpen_Click();
  void CmdMappaReset_Click();
  void CmdMappaSave_Click();
  void CmdClipMatrix_Click();
  void Timer1_Timer();

 protected:
  void resizeEvent(QResizeEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Disponi();
  void ScriviIntestazioni();
  void AdattaDidascalie();
  LogicaMappetta::AzioniRichieste Azioni();
  std::string Filtro() const;
  // A question's text in the current language.
  std::string Domanda(int voce, const char* predefinito) const;
  void AggiornaTitoloPrincipale(bool offline);

  AmbientePagina amb_;
  std::unique_ptr<LogicaMappetta::ServerRichieste> server_;
  double prossimaLetturaCampioni_ = 0;
  std::pair<int, int> punto_{-1, -1};
  std::string mappaMostrata_ = " ";  // differs from any map: the first refresh draws
  int32_t offsetDizionario_ = 0;
  int32_t font_ = 9;
};
