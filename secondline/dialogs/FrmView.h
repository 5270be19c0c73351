#pragma once
// FrmView: the recorded-data viewer, shown modally from the main window. Opened
// online it records at once: every millisecond tick reads the ECU's live data (one
// read when the previous one is done) and sweeps the eight channels across the plot;
// the stop option ends the recording, offers to save it and reads the trace back to be
// browsed. Opened offline it shows files only. A fresh "\BIN\RxTx.TXT" is started at
// opening (the previous one kept as RxTx_Last.TXT) and at every recording.
//
// The window stays thin: the store, settings and files are LogicaFrmView's, the
// drawing and the recording tick LogicaGraficoFrmView's, the table rules
// RegoleFrmView's. The viewer only reads: it sends nothing but CMD_READ_MEM1.

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "secondline/dialogs/LogicaFrmView.h"
#include "secondline/dialogs/LogicaGraficoFrmView.h"
#include "secondline/dialogs/RegoleFrmView.h"

class AmbientePaginaZU740;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

// A label or picture box that reports its mouse releases (button, x in pixels).
class EtichettaView final : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void(Qt::MouseButton)> Rilasciato;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// The plot PctSignal: the kept image the traces are drawn into, with the grid dots,
// the cursor line and the progress band painted over it (the band ANDed with what
// lies under it). A repaint copies the image; it never draws a trace.
class PctSignalView final : public QWidget, public SuperficieFrmView {
 public:
  PctSignalView(RegoleFrmView::BarraCaricamento& barra, QWidget* genitore);

  void Pulisci() override;
  void Linea(double x1, double y1, double x2, double y2, int32_t colore) override;
  void PulisciBanda(double x1, double x2) override;
  void InizioDisegno() override;
  void FineDisegno() override;

  const QImage& Immagine() const { return immagine_; }
  double XCursore() const { return xCursore_; }
  void ImpostaXCursore(double x);
  // Mouse moves, x in twips of the plot.
  std::function<void(double)> Mosso;
  // Paint events served (the repaint test).
  int Ridisegni = 0;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QImage immagine_;
  int inCorso_ = 0;  // runs of lines open: one repaint request at their end
  std::vector<QRect> griglia_;
  RegoleFrmView::BarraCaricamento& barra_;
  double xCursore_ = 0;
};

class FrmView final : public QDialog {
 public:
  FrmView(AmbientePaginaZU740& ambiente, QWidget* proprietario);
  ~FrmView() override;

  // The form's load: settings, layout, a fresh trace, and a recording at once when the
  // link is online.
  void Form_Load();

  LogicaFrmView& Logica() { return v_; }
  LogicaGraficoFrmView& Grafico() { return *g_; }
  const RegoleFrmView::BarraCaricamento& Barra() const { return barra_; }
  bool Registrazione() const;
  int NumeroCilindri() const { return cilindri_; }
  int NumeroBobine() const { return bobine_; }

  // ---- the controls, by the names of the form
  QPushButton *CmdOpen = nullptr, *CmdSaveLogOsc = nullptr, *CmdReload = nullptr, *CmdReset = nullptr;
  std::array<QRadioButton*, 2> OptRun{};
  QPushButton *CmdSecDivM = nullptr, *CmdSecDivP = nullptr;
  QLabel *LblSecDivT = nullptr, *LblSecDiv = nullptr, *LblOffsetTime = nullptr;
  std::array<EtichettaView*, NUMERO_CANALI_VIEW> LblSignal{};
  std::array<EtichettaView*, NUMERO_CANALI_VIEW> PctMostra{};
  QComboBox* CmbChnInj = nullptr;
  QWidget* PctOffset = nullptr;
  std::array<QLabel*, NUMERO_CANALI_VIEW> LblZero{};
  PctSignalView* PctSignal = nullptr;
  QSlider* SldSample = nullptr;
  QPushButton *CmdSeekPrev = nullptr, *CmdSeekNext = nullptr;
  QPushButton *CmdUp = nullptr, *CmdDw = nullptr, *CmdZoomIn = nullptr, *CmdZoomOut = nullptr;
  QLabel *LblOffset = nullptr, *LblZoomChl = nullptr, *LblCN = nullptr;
  QGroupBox* Frame1 = nullptr;
  std::array<QCheckBox*, NUMERO_CANALI_VIEW> ChkSignal{};
  std::array<QLineEdit*, NUMERO_CANALI_VIEW> TxtSignal{};
  QLabel* LblName = nullptr;
  QPushButton* CmdEscSet = nullptr;
  QGroupBox* Frame2 = nullptr;
  QComboBox *CmbCyl = nullptr, *CmbCoil = nullptr;
  EtichettaView* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* CmdEscCylCoil = nullptr;
  QTimer* Timer1 = nullptr;

  // ---- the handlers (also what the tests press)
  void OptRun_Click();
  void Timer1_Timer();
  void FermaRegistrazione();
  void CmdSecDiv_Click(bool piu);
  void CmdOpen_Click();
  void CmdSaveLogOsc_Click();
  void CmdReload_Click();
  void CmdSeek_Click(int direzione);
  void CmdUp_Click(bool su);
  void CmdZoom_Click(bool piu);
  void CmdReset_Click();
  void LblSignal_Click(int n);
  void LblSignal_MouseUp(int n, Qt::MouseButton pulsante);
  void PctMostra_Click(int n);
  void CmbChnInj_Click();
  void ChkSignal_Click(int n);
  void CmdEscSet_Click();
  void CmdEscCylCoil_Click();
  void Label1_Click();
  void SldSample_Scroll();
  void PctSignal_MouseMove(double x);

  // ---- procedures
  void MostraSecDiv();
  void MostraZoomOffset();
  void PosizionaZeriCanali();
  void ResizeVisiblePicture();
  void AggiornaEtichetteCanali();
  void RiempiCmbCilindroBobina();
  void AggiornaCursore(double x);
  void DrawLinee();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void reject() override;

 private:
  void CreaControlli();
  // The logic's slider and seek buttons onto the controls.
  void MostraSlider();
  void MostraPulsantiFinestra();
  // After a read: slider, redraw, band hidden.
  void DopoLettura(bool azzera);
  void ScalaCambiata();
  void SelezionaPrimoVisibile();
  void ImpostaMostra(int n, bool mostrato);
  void Cursore(bool attesa);
  // Loading, then viewing or recording, as the steps of a handler go: a fault in one
  // step shows its box and the next step runs.
  template <typename F>
  void Passo(const char* luogo, F&& f);

  AmbientePaginaZU740& a_;
  ContestoSecondaLinea& c_;
  LogicaFrmView v_;
  RegoleFrmView::BarraCaricamento barra_;
  std::unique_ptr<LogicaGraficoFrmView> g_;
  int cilindri_ = 4, bobine_ = 4;
  bool mouseInCorso_ = false;
  bool chiusuraConsentita_ = false;
  QImage spunta_;
};
