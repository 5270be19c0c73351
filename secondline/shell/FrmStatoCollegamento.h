#pragma once
// The second-line tool's window until its main window comes: it shows the state of the
// link and drives the tool as the main window's timers will: the 1 ms link tick
// (Timer1), with the reads raised again while the link restarts and the writes
// stopped offline, and the 14 ms step (Timer2), which accepts the ECU once its
// identity is read (the firmware check is the main window's) and then runs the polling
// cadence. It is the layer's view of the main window (caption, Timer2; it has no page
// controls). Closing it takes the link offline, stops both timers and closes the port.

#include <QWidget>
#include <string>

#include "secondline/link/VistaFrmZU315.h"

class QLabel;
class QTimer;
struct ContestoSecondaLinea;

class FrmStatoCollegamento : public QWidget, public VistaFrmZU315 {
  Q_OBJECT

 public:
  explicit FrmStatoCollegamento(ContestoSecondaLinea& c, QWidget* parent = nullptr);
  ~FrmStatoCollegamento() override;

  // The load: a new traffic trace with the tool's title, block 3 at 4 cylinders with
  // no edit pending and every block read asked for.
  void Form_Load();
  // Enables Timer1 and Timer2 (the start-up's last step).
  void AvviaTimer();

  // The state line the window shows: the port, the link state and whether the ECU
  // answers, then the connection time.
  static std::string TestoStato(ContestoSecondaLinea& c);

  QLabel* LblStato = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;

  // ---- the layer's view of the window
  void ImpostaCaption(const std::string& caption) override;
  void FermaTimer2() override;
  void AvviaTimer2() override;
  bool Timer1InCorso() const override { return tick1InCorso_; }
  // No page controls here: they read as empty and take no change.
  void ImpostaVisibile(std::string_view, int, bool) override {}
  void ImpostaTag(std::string_view, const std::string&) override {}
  std::string Tag(std::string_view) const override { return {}; }
  uint32_t Colore(std::string_view, int) const override { return 0; }
  void ImpostaColore(std::string_view, int, uint32_t) override {}
  int Appearance(std::string_view) const override { return 0; }
  std::string Caption(std::string_view) const override { return {}; }
  void AggiornaObjBlock03() override {}
  void DisegnaRettaMod() override {}
  void PlottaMatricePuntiMod(int) override {}
  void AggiornaStatoPuntoMod() override {}
  void MostraVisualizzatore(const NomiCanali&) override {}

 signals:
  void FinestraChiusa();

 public slots:
  void Timer1_Timer();
  void Timer2_Timer();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  // Until the main window's firmware check: the ECU is accepted once the link is idle
  // with an answering ECU and its identity has been read.
  void AccettaEcu();

  ContestoSecondaLinea& c_;
  bool tick1InCorso_ = false;
  bool tick2InCorso_ = false;
  bool chiusa_ = false;
};
