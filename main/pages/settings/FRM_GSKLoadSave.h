#pragma once
// FRM_GSKLoadSave: the configuration files page (page 21). Save writes the ECU's
// whole configuration under a vehicle name with notes (code 8; offline at once from
// the block table), Open and Restore load a saved file or a preset into the ECU
// (code 18), the archive lists the saved files by maker and deletes them, and a key
// gesture shows the block table dump. The rules are LogicaLoadSave's.

#include <QPixmap>
#include <array>
#include <string>
#include <vector>

#include "main/pages/settings/LogicaLoadSave.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class PulsanteGsk;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class FRM_GSKLoadSave final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;
  static constexpr int ALTEZZA_PROGETTO = 7005;

  FRM_GSKLoadSave(const AmbientePagina& ambiente, QWidget* genitore);
  ~FRM_GSKLoadSave() override;

  void CaricaLingua() override;
  void VisualizzaReset();

  // ---- Page state
  int ModoArchivio = 0;
  bool RiempimentoInCorso = false;
  int PosSalvaApri = 0;
  std::vector<std::string> ElencoCostruttori;
  std::string TitoloFileConfigurazione;
  LogicaLoadSave::StatoFunzioni Funzioni;

  // ---- Controls
  PulsanteGsk* CmdSave = nullptr;
  PulsanteGsk* CmdSave_ON = nullptr;
  PulsanteGsk* CmdApriTutto = nullptr;
  PulsanteGsk* CmdApriTutto_ON = nullptr;
  PulsanteGsk* CmdRipristinaTutto = nullptr;
  PulsanteGsk* CmdRipristinaTutto_ON = nullptr;
  QLabel* LblCmdSave = nullptr;
  QLabel* lblCmdApriTutto = nullptr;
  QLabel* lblCmdRipristinaTutto = nullptr;
  QLabel* LFrmConfigVeicolo = nullptr;
  QFrame* FrmConfigVeicolo = nullptr;
  QComboBox* CmbCostruttori = nullptr;
  QLineEdit* TxtCostrut = nullptr;
  QLineEdit* TxtModello = nullptr;
  QLineEdit* TxtCil = nullptr;
  QLineEdit* TxtId = nullptr;
  QPlainTextEdit* TXTNote = nullptr;
  QLabel* LblCostruttore = nullptr;
  QLabel* LblModello = nullptr;
  QLabel* LblCil = nullptr;
  QLabel* LblId = nullptr;
  QLabel* LblNote = nullptr;
  std::array<QLabel*, 3> LblStar{};
  PulsanteGsk* CmdOk = nullptr;
  QLabel* lFrmArchivio = nullptr;
  QFrame* FrmArchivio = nullptr;
  QLabel* LblCostruttore2 = nullptr;
  QComboBox* CmbCostr2 = nullptr;
  QListWidget* LstFile = nullptr;
  PulsanteGsk* CmdCerca = nullptr;
  PulsanteGsk* CmdCancelFile = nullptr;
  QFrame* FrmReset = nullptr;
  QLabel* LblQuestion = nullptr;
  QListWidget* CmbAlim = nullptr;
  PulsanteGsk* CmdReset = nullptr;
  QPlainTextEdit* TuTNote2 = nullptr;
  QPushButton* CmdExport = nullptr;

  // ---- Events
  void CmdSave_Click();
  void CmdApriTutto_Click();
  void CmdRipristinaTutto_Click();
  void CmdOk_Click();
  void CmdCerca_Click();
  void CmdCancelFile_Click();
  void LstFile_Click();
  void CmbAlim_Click();
  void CmdReset_Click();
  void CmdExport_Click();
  void ElencaFileConfigurazione(const std::string& prefisso);
  void ImpostaSelezione(int argomento);

 protected:
  void Sincronizza() override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void CreaControlli();
  void PreparaArchivio();
  std::string Voce(int k) const;
  std::string S(int k) const { return Voce(PosSalvaApri - 1 + k); }
  void Salva();
  void Apri();
  // Posts a save or load; false (and the user told) when another command waits.
  bool Posta(int32_t codice);
  std::string CartellaDati() const;
  std::string Testo(const QLineEdit* e) const;

  AmbientePagina amb_;
  ScalaControlli scala_;
  int indiceMisc_ = -1;
  int larghezzaRiferimento_ = LARGHEZZA_PROGETTO;
  int altezzaRiferimento_ = ALTEZZA_PROGETTO;
};
