#pragma once
// The small progress dialog of the OBD protocol search: a fixed tool window, not in
// the task bar, centred on the screen and owned by the main window. A title lies on
// a status field that lies on a coloured band; the one button asks the search to
// stop while it waits, and closes the result once it is shown. The search drives the
// dialog through FinestraInitObd; the dialog's own window frame cannot close it.

#include <QDialog>

#include "main/session/RicercaProtocolloObd.h"

class QFrame;
class QLabel;
class QPushButton;
class CollegamentoPonte;
class ModelloEcu;
struct ContestoLingue;
struct ImpostazioniProgramma;

class FrmInitObd : public QDialog, public FinestraInitObd {
  Q_OBJECT

 public:
  // The version text that follows entry 0 in the caption.
  static constexpr const char* VERSIONE = " 5.75.00 - 08/05/2015";

  // Loads the dialog (hidden); the owner is the main window, whose icon it takes.
  FrmInitObd(const ContestoLingue& lingue, DatiRicercaObd& dati, QWidget* proprietario = nullptr);

  QPushButton* CmdAnnulla = nullptr;
  QLabel* LblTitolo = nullptr;
  QFrame* ShpStato = nullptr;
  QFrame* ShpBack = nullptr;

  // FinestraInitObd
  void ImpostaTitolo(const std::string& testo) override;
  void ImpostaPulsante(const std::string& caption) override;
  void ImpostaColoreBack(uint32_t colore) override;
  void ImpostaColoreStato(uint32_t colore) override;
  void ImpostaStatoVisibile(bool visibile) override;
  bool StatoVisibile() const override;
  void Mostra() override;
  void Scarica() override;

 public slots:
  // Sets RicercaObdAnnullata; the search acts on it at its next check.
  void CmdAnnulla_Click();
  // Esc does not close the dialog either (only Scarica does).
  void reject() override;

 protected:
  // The close box and the system menu are refused; a close from code goes through.
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Form_Load();
  static void Riempi(QFrame& forma, uint32_t colore);

  const ContestoLingue& lingue_;
  DatiRicercaObd& dati_;
  bool scaricando_ = false;
};

namespace ModRicercaObd {

// The search of pending code 20 as the program runs it: the dialog owned by the main
// window, the program's clock (waits keep events flowing), the current language.
// True when the search succeeded and all its writes went through.
bool CercaProtocolloObd(const ContestoLingue& lingue, CollegamentoPonte& ponte, ModelloEcu& modello,
                        const ImpostazioniProgramma& impostazioni, int32_t famigliaEcu,
                        bool erroriSelettiviSupportati, const std::string& titoloPrincipale,
                        QWidget* principale);

}  // namespace ModRicercaObd
