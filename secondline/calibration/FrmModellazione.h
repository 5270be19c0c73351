#pragma once
// The Modeling page of the second-line tool's main window: the plot canvas FrmMod
// painting the plot model, the column beside it (the point and line boxes, the eight
// arrow buttons, the resets, "Modl", the compensation and comparison buttons) and the
// two combos under it. Its handlers are LogicaModellazione's; a held arrow button
// repeats on a single-shot timer chain with the pauses the rules give.

#include <QWidget>
#include <array>
#include <memory>

#include "secondline/calibration/LogicaModellazione.h"
#include "secondline/calibration/ModelloGraficoMod.h"
#include "secondline/calibration/PannelloModellazione.h"
#include "secondline/calibration/SospensioneAdattivita.h"
#include "secondline/shell/AmbientePaginaZU740.h"
#include "secondline/shell/LogicaConfigurazione.h"
#include "secondline/shell/PaginaZU740.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
struct StatoLiveGenerale;
class LogicaTaratura;

// The plot: one painted canvas over the model, repainting only the areas it marks.
class FrmMod final : public QWidget {
  Q_OBJECT

 public:
  FrmMod(GraficoMod::ModelloGraficoMod& grafico, QWidget* genitore);
  // The marked areas repainted (all when `tutto`).
  void Aggiorna(bool tutto = false);
  // A click on a point label (0..7).
  std::function<void(int)> EtichettaCliccata;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  GraficoMod::ModelloGraficoMod& grafico_;
};

class FrmModellazione final : public PaginaZU740 {
  Q_OBJECT

 public:
  FrmModellazione(AmbientePaginaZU740& ambiente, QWidget* genitore);
  ~FrmModellazione() override;

  void Evento(EventoFinestra evento, bool aperta) override;
  bool RipetizioneAttiva() const override { return logica_->RipetizioneAttiva(); }

  LogicaModellazione& Logica() { return *logica_; }
  GraficoMod::ModelloGraficoMod& Grafico() { return grafico_; }
  const GraficoMod::ModelloGraficoMod& Grafico() const { return grafico_; }
  RecSospensioneAdattivita& Sospensione() { return sospensione_; }
  FrmMod* Canvas() const { return FrmMod_; }

  // The arrow buttons, in the order of ModModellazione::PulsanteMod.
  std::array<QPushButton*, 8> Frecce{};
  std::array<QLineEdit*, PannelloMod::RIGHE> TxtXPos{}, TxtYPos{};
  QLineEdit* TxtALfaPos = nullptr;
  QLineEdit* TxtOffsetPos = nullptr;
  QPushButton* CmdReset = nullptr;
  QPushButton* CmdResetLine = nullptr;
  QPushButton* CmdComputeModl = nullptr;
  QPushButton* CmdModOpen = nullptr;
  QPushButton* CmdModSave = nullptr;
  QPushButton* CmdTableComp = nullptr;
  QCheckBox* ChkSampleTara = nullptr;
  QComboBox* CmbMinOn_2 = nullptr;
  QComboBox* CmbBadBit = nullptr;
  // The headings of the point rows and of the line boxes, the row numbers, the combos'
  // labels and the x-axis title (their captions from the dictionary).
  QLabel* LblPlace = nullptr;
  QLabel* LblEnrich = nullptr;
  std::array<QLabel*, PannelloMod::RIGHE> LblXPos{};
  QLabel* LblAlfa = nullptr;
  QLabel* LblOffset = nullptr;
  QLabel* LblBadBit_2 = nullptr;
  QLabel* LblMinOn_2 = nullptr;
  QLabel* TxtPetrolMod = nullptr;
  // The plot's legend captions as the dictionary gives them (the plot paints them; the
  // labels themselves stay hidden).
  QLabel* LblLean = nullptr;
  QLabel* LblRich = nullptr;
  QTimer* TmrRipetizione = nullptr;
  // The reveal of the moved point labels and segments after a reset, one item each tick.
  QTimer* TmrCinema = nullptr;
  // The red notices over the point and line buttons while the ECU's dynamic map is on;
  // a click on one asks whether to suspend adaptivity.
  std::array<QLabel*, 2> TxtWarnigMap{};
  // Their text until the dictionary gives one.
  static constexpr const char* TESTO_MAPPA_DINAMICA =
      "The dynamic map is on (Map page, F7): the model cannot be changed here.";

  // The General page's live values, whose histories the plot's trail follows (the
  // program's factory gives them once that page exists).
  void ImpostaLive(const StatoLiveGenerale* live) { live_ = live; }
  // The guided calibration's record, whose minimum and load points the extended view
  // shows (the program's factory gives it).
  void ImpostaTaratura(const LogicaTaratura* taratura) { taratura_ = taratura; }

  // The sampling box turned off (or by the compensation window's closing): the plot's
  // sample markers hidden, then the comparison window closes.
  void SpegniCampioni();

  // The lock of the point and line frames as block 2 and the adaptivity prompt have
  // it now: when the page opens, when the first reading after a (re)connection has
  // landed, when block 2's options as polled change the lock, and when the installer's
  // suspension starts or ends.
  void MostraBlocco();

 signals:
  // Every fourth tick of the 14 ms timer while the sampling box is checked.
  void AggiornaCampioni();
  // The sampling box was turned off.
  void CampioniSpenti();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void CreaControlli();
  void Disponi();
  void MostraCaselle();
  void MostraVistaEstesa();
  void MostraZone();
  LogicaModellazione::Domande DomandeReset() const;
  void SceltaBlocco3(LogicaConfigurazione::Comando comando, int indice, QComboBox* lista);
  void Premuto(ModModellazione::PulsanteMod p);
  void Rilasciato();
  void Programma(std::optional<double> pausa);
  void NonDisponibile(const char* nome);
  // Runs the plot's reveal to its end when a redraw started one.
  void AvviaCinema();
  void AdattaAvviso(QLabel& avviso);

  AmbientePaginaZU740& ambiente_;
  ContestoSecondaLinea& c_;
  GraficoMod::ModelloGraficoMod grafico_;
  PannelloMod::Caselle caselle_;
  RecSospensioneAdattivita sospensione_;
  std::unique_ptr<LogicaModellazione> logica_;
  FrmMod* FrmMod_ = nullptr;
  QGroupBox* FrmModCmd = nullptr;
  QGroupBox* FrmModPnt = nullptr;
  QGroupBox* FrmModLine = nullptr;
  bool caricata_ = false;
  // The lock the frames and notices show.
  bool bloccoMostrato_ = false;
  PannelloMod::Geometria geo_ = PannelloMod::Progetto();
  bool disposta_ = false;
  const StatoLiveGenerale* live_ = nullptr;
  const LogicaTaratura* taratura_ = nullptr;
};
