#pragma once
// The firmware update window: the two releases, the message, Next and Esc, the step
// name with its progress bar, the blinking edge; a thin form over LogicaFrmUpdate,
// which runs the update on the tool's link. Shown modally by the program's factory
// (Apri), it returns once the window has closed; UscitaFinestra then says what the
// main window does next.

#include <QDialog>
#include <memory>
#include <string>

#include "secondline/dialogs/LogicaFrmUpdate.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

class FrmUpdate final : public QDialog, private VistaFrmUpdate {
  Q_OBJECT

 public:
  // The design's size, twips.
  static constexpr int LARGHEZZA = 6555;
  static constexpr int ALTEZZA = 4680;
  // The edge's two colours (&HBBGGRR), alternating every 200 ms.
  static constexpr uint32_t ROSSO = 0x000000FF;
  static constexpr uint32_t ARANCIO = 0x000080FF;

  FrmUpdate(ContestoSecondaLinea& c, ConfigurazioneFrmUpdate& configurazione, QWidget* proprietario,
            OpzioniFrmUpdate opzioni = {});
  ~FrmUpdate() override;

  // The load, then the window shown modally until it closes.
  void Apri();
  // The load alone (Apri runs it).
  void Form_Load();
  // The session asked the program to end (LogicaFrmUpdate::AnnunciaFine): while Next's
  // sequence runs the window stays and says so; otherwise it closes now.
  void AnnunciaFine();

  LogicaFrmUpdate& Logica() { return *logica_; }
  LogicaFrmUpdate::Uscita UscitaFinestra() const { return logica_->UscitaFinestra(); }

  QFrame* FmeBack = nullptr;
  QLabel* LblRelEcu = nullptr;
  QLabel* LblRelEcu_Val = nullptr;
  QLabel* LblRelFle = nullptr;
  QLabel* LblRelFle_Val = nullptr;
  QLabel* LblMsg = nullptr;
  QPushButton* CmdUpdate = nullptr;
  QPushButton* CmdEsc = nullptr;
  QLabel* LblBackBar = nullptr;
  QFrame* ShpBarUpDate = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  // VistaFrmUpdate
  void ImpostaMessaggio(const std::string& testo) override;
  void ImpostaEtichetteRilasci(const std::string& ecu, const std::string& file) override;
  void ImpostaRilasci(const std::string& ecu, const std::string& file) override;
  void MostraAvanti(bool visibile) override;
  void AbilitaAvanti(bool abilitato) override;
  void MostraEsc(bool visibile) override;
  void MostraPasso(bool visibile) override;
  void ImpostaPasso(const std::string& testo) override;
  int32_t LarghezzaPasso() const override;
  void MostraBarra(bool visibile) override;
  bool BarraVisibile() const override;
  void ImpostaLarghezzaBarra(int32_t twips) override;
  void CursoreAttesa(bool attesa) override;
  std::string Caption() const override;
  void Chiudi() override;

  // The window's caption and its buttons' from the update's section of the
  // dictionary; a text it lacks leaves the designed one.
  void CaricaTestiDizionario();
  // Next's sequence; meanwhile the end of the program (which closes every dialog)
  // leaves the window open: a request to end is told on it instead
  // (FrmZU315::FineChiesta), and the window closes once the sequence is over.
  void CmdUpdate_Click();
  void CmdEsc_Click();
  void Timer1_Timer();
  // After a handler: the window closes when the rules asked for it.
  void ChiudiSeRichiesto();

  ContestoSecondaLinea& c_;
  std::unique_ptr<LogicaFrmUpdate> logica_;
  bool chiusuraRichiesta_ = false;
  bool chiusa_ = false;
  bool rosso_ = false;
  bool attesa_ = false;
};
