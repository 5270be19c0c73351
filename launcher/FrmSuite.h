#pragma once
// FrmSuite: the launcher's window. One toggle button per tool (CHK_Command), with its
// icon (PIC_Command) and key animation box (PIC_Key), the stop box (CHK_StopSearch)
// beside the progress bar (ProgBar), the search text strip (LAB_Logger), a background
// picture, a logo with its contour, and the two timers. Its handlers only change the
// launcher's state (StatoLauncher) and the controls; the search loop reads the state.

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/ModCom.h"
#include "launcher/ModSuite.h"

class PulsanteGsk;
class ProgressBar;

namespace Corvane {

// The launcher's state for the whole run.
struct StatoLauncher {
  std::string Cartella;  // the launcher's own folder
  RecImpostazioniSuite ImpostazioniSuite;
  std::vector<RecStrumentoSuite> Strumenti;
  // Each tool's caption as the window shows it (a caption file's first useful line).
  std::vector<std::string> Didascalie;
  bool RicercaAttiva = true;
  bool AnimazioneAttiva = true;
  bool StrumentoTrovato = false;
  int32_t PortaTrovata = -1;
  bool FineCiclo = false;
  std::string RigaComando;    // empty: nothing is started
  int StrumentoScelto = -1;   // the tool whose program RigaComando names
  int32_t IndiceFotogramma = -1;
  StatoSonde Sonde;
};

// The rectangle outline drawn round the logo (3 pixels wide).
class Contorno final : public QWidget {
 public:
  explicit Contorno(QWidget* parent);
  void ColoreBordo(uint32_t colore);
  uint32_t ColoreBordo() const { return colore_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  uint32_t colore_ = 0;
};

class FrmSuite final : public QWidget {
  Q_OBJECT

 public:
  // How a close arrives: the window's own close command, or the desktop ending it.
  static constexpr int CHIUSURA_UTENTE = 0;
  static constexpr int CHIUSURA_SISTEMA = 1;

  explicit FrmSuite(StatoLauncher& stato);
  ~FrmSuite() override;

  // Creates the controls of tools 1..ultimo (tool 0's exist from the start) and
  // loads the key frames.
  void CreaLeCheckBox(uint8_t ultimoStrumento, uint8_t numeroFotogrammi);

  // Handlers.
  void CHK_Command_Click(int indice);
  void CHK_StopSearch_Click();
  // Returns the Cancel the close gets.
  bool QueryUnload(int modo);
  void TMR_ProgBar_Timer();
  void TMR_KeyAnimate_Timer();

  // The stop box shows the stop picture while it is up and enabled, else play.
  void AggiornaImmagineStop();

  std::vector<PulsanteGsk*> CHK_Command;
  std::vector<QLabel*> PIC_Command;
  std::vector<QLabel*> PIC_Key;
  std::vector<QPixmap> PIC_Key_Ref;
  PulsanteGsk* CHK_StopSearch = nullptr;
  QLabel* LAB_Logger = nullptr;
  ProgressBar* ProgBar = nullptr;
  QTimer TMR_ProgBar;
  QTimer TMR_KeyAnimate;
  QPixmap PIC_PLAY, PIC_STOP;
  QLabel* IMG_Back = nullptr;
  QLabel* IMG_Logo = nullptr;
  Contorno* SHP_Contorno = nullptr;

  StatoLauncher& Stato() { return stato_; }

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void CreaControlliStrumento(int indice);
  void Mantieni();

  StatoLauncher& stato_;
};

// The window's own icon, kept when the settings' icon file does not load.
QPixmap IconaIncorporata();
// The built-in 32 x 32 pictures of the stop box: a blue triangle, a red square.
QPixmap ImmaginePlayIncorporata();
QPixmap ImmagineStopIncorporata();

}  // namespace Corvane
