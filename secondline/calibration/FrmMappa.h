#pragma once
// The Map page of the second-line tool's main window: the samples grid GrdMapSample
// (gas minus petrol, or the petrol or gas samples) and the corrected map GrdMappetta
// that the installer edits and sends, the working point marked on both, the column
// left of them (dynamic map, target bar, time row, correction picture, the service
// frame FrmSupport) and the buttons under the grids. Its rules are LogicaMappa's and
// its layout DisposizioneMappa's; the page only wires the controls.
//
// The page never talks to the ECU: its controls fill the block edit records, start
// their write countdowns or raise the request flags, which the polling step serves.

#include <QFrame>
#include <QLabel>
#include <array>
#include <memory>
#include <string>

#include "secondline/calibration/DisposizioneMappa.h"
#include "secondline/calibration/LogicaMappa.h"
#include "secondline/model/ModInterpola.h"
#include "secondline/shell/AmbientePaginaZU740.h"
#include "secondline/shell/PaginaZU740.h"

class GrigliaZU740;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The correction picture: the ECU's correction curve as gas time against petrol
// time, its breakpoints marked.
class PctRettaMappa final : public QFrame {
  Q_OBJECT

 public:
  explicit PctRettaMappa(QWidget* genitore);
  void Disegna(const LogicaMappa::DisegnoCorrezione& d);
  const LogicaMappa::DisegnoCorrezione& Disegno() const { return disegno_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  LogicaMappa::DisegnoCorrezione disegno_;
};

class FrmMappa final : public PaginaZU740 {
  Q_OBJECT

 public:
  FrmMappa(AmbientePaginaZU740& ambiente, QWidget* genitore);
  ~FrmMappa() override;

  void Evento(EventoFinestra evento, bool aperta) override;

  // The refresh the 14 ms timer runs on every eighth tick while the page is shown.
  void VisualizzaPuntoInjTimeMap();
  // Lays out the grids and the column from the window's size.
  void DisponiGriglieMappa();

  const LogicaMappa::SelezioneMappa& Selezione() const { return SelezioneMappa; }
  const DisposizioneMappa::Geometria& Geometria() const { return geo_; }
  int32_t PuntatoreColonna() const { return PuntatoreColonnaMappa; }
  int32_t PuntatoreRiga() const { return PuntatoreRigaMappa; }

  GrigliaZU740* GrdMapSample = nullptr;
  GrigliaZU740* GrdMappetta = nullptr;
  QCheckBox* OptAdattaDina = nullptr;
  QFrame* ShpOptAdattaDina = nullptr;
  QCheckBox* ChkBLoccaBenz = nullptr;
  QPushButton* CmdCanc = nullptr;
  QPushButton* CmdPiu = nullptr;
  QPushButton* cmdMeno = nullptr;
  QPushButton* CmdInterpola = nullptr;
  QPushButton* CmdDownMap = nullptr;
  QPushButton* CmdCancella = nullptr;
  QPushButton* CmdCancellaMappa = nullptr;
  QPushButton* CmdTimeDw = nullptr;
  QPushButton* CmdTimeUp = nullptr;
  QLabel* LblTimeBack = nullptr;
  QLabel* ImgTime = nullptr;
  QLabel* LblTime = nullptr;
  QLabel* ImgTarget = nullptr;
  QLabel* ImgTargetVal = nullptr;
  std::array<QLabel*, DisposizioneMappa::VOCI_TARGET + 1> LblTarget{};
  QLabel* ImgSoglia = nullptr;
  QLabel* ImgSogliaH = nullptr;
  QFrame* PctPuntaMap = nullptr;
  QFrame* PctPuntaSamp = nullptr;
  PctRettaMappa* PctRetta = nullptr;
  QFrame* ShpRetta = nullptr;
  QLabel* LblAbsPres = nullptr;
  QLabel* LblAbsPresVal = nullptr;
  // The service frame (shown with the hidden controls).
  QGroupBox* FrmSupport = nullptr;
  QCheckBox* OptMapGas = nullptr;
  QCheckBox* ChkDiff = nullptr;
  QLineEdit* TxtMinDiffCorr = nullptr;
  QLineEdit* TxtMaxValCorr = nullptr;
  QLineEdit* TxtMaxDelta = nullptr;
  QLineEdit* TxtSampleRow = nullptr;
  QLabel* ShpCampBenzOK = nullptr;
  QLabel* LblStatoCampioniBenzina = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  class GrigliaMappetta;

  void CreaControlli();
  void DisponiSupporto();
  void AdattaCarattere(QWidget* w, const QString& testo);
  // ---- the grids
  void AggiornaGridCamp(const std::string& buffer, bool gas);
  void AggiornaMappettaCamp(const std::string& buffer);
  void AggiornaselezioniMappaGridDifferenze(const std::string& benzina, const std::string& gas);
  void ModificaCelleSelezionate(int32_t valore, bool sostituisci);
  void RipristinaSelezione();
  void SelezioneDaGriglia(GrigliaZU740& g, bool inOrdine);
  // ---- the indicators
  void AggiornaStatoCampioniBenzina(const std::string& benzina);
  void CreaEtichetteTarget();
  void DisegnaTabellaCorrezione();
  void SpostaPuntatoriMappetta();
  void MettiSoglia(QLabel* img, int riga);
  void MettiTargetVal(int32_t target);
  // ---- the handlers
  void ModificaCelle(int32_t valore, bool sostituisci);
  void CmdDownMap_Click();
  void CmdInterpola_Click();
  void Cancella(bool benzina);
  void ChkBLoccaBenz_Click();
  void OptAdattaDina_Click();
  void OptMapGas_Click();
  void Tempo(int delta);
  void TargetDa(double xTwips);
  void FineTrascinamento(QWidget* marca, QPoint globale);
  bool Casella(QLineEdit* t, QEvent* e);
  void ImpostaColore(QWidget* w, uint32_t colore);
  uint32_t Colore(QWidget* w) const;
  // Says why a write cannot be posted and gives false when the tables or blocks it
  // is built from have not been read from the connected ECU.
  bool DatiLetti(bool conCampioni);
  void InvalidaCopie();

  AmbientePaginaZU740& ambiente_;
  ContestoSecondaLinea& c_;
  std::unique_ptr<GrigliaMappetta> grigliaMappetta_;
  DisposizioneMappa::Geometria geo_;
  LogicaMappa::SelezioneMappa SelezioneMappa;
  std::array<std::string, 4> CampioniMappaVisualizzati;
  int32_t PuntatoreColonnaMappa = -1;
  int32_t PuntatoreRigaMappa = -1;
  uint8_t TipoTrascinamento = 0;
  bool AggiornamentoMappaInCorso = false;
  bool GriglieMappaDaAllineare = true;
  bool caricata_ = false;
  ModInterpola::MatriceMappa MatriceInterpolazione{};
};
