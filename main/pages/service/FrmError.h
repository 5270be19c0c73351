#pragma once
// FrmError: the fault page (SCHEDA_ERRORI). Upper panel: the fault grid GrdErr built
// from the dictionary's fault table, with the two states of every fault from block 4
// and its two flags from block 15 (a click on a flag cell edits them), the clear
// button and the history button that opens the installer archive window. Lower panel:
// the gas and petrol hour counters, the time left to the next service and the service
// interval of block 2, with the buttons that restart the counters.
//
// The page never talks to the ECU: clicks set a request (a tag, or the pending flag
// edit) that the next 100 ms refresh turns into a posted command once the command
// slot is free; the executor carries it out and calls the page back to redraw.

#include <QPointer>
#include <QTableWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/link/ComandiPendenti.h"
#include "main/pages/service/FrmArchivioDatiInstallatore.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"

class PulsanteGsk;
class QComboBox;
class QLabel;
class QLineEdit;

class FrmError final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr double FONT_GRIGLIA_PROGETTO = 8.25;
  static constexpr double INTERVALLO_LETTURA_US = 2000000.0;

  FrmError(const AmbientePagina& ambiente, QWidget* genitore);
  ~FrmError() override;

  // ---- The page role.
  // Texts of both panels and the grid rebuilt from the fault table.
  void CaricaLingua() override;
  // The service-interval list from the table file.
  void RiempiCmbSwtch() override;
  // Entry: the flag pictures, the history button by the firmware, the lower panel
  // with its selection.
  void PreparaPagina() override;
  // Block 4 read again (a fault read or erase): the fault list; block 2: the lower
  // panel with its selection; block 15: the flag pictures, then the lower panel.
  void BloccoAggiornato(int32_t blocco) override;
  // The 100 ms refresh: states, requests, lower panel.
  void AggiornaRealTime() override;
  // The main window's close: the archive window goes too.
  void Form_Unload() override;

  // ---- Public members of the page.
  // The state columns from block 4, only when its reply text has changed.
  void VisualizzaErrori();
  // Both state columns of every row show their state-0 text (block 4 untouched).
  void ClearErrori();
  // The flag pictures of columns 7 and 8 from block 15.
  void AggiornaAbilitazioni();
  // Serves the history, clear and flag requests and posts the periodic fault read.
  void RichiediAggiornamentoErrori();
  // The lower panel from block 2; tutto also sets the interval's selection and the
  // focus.
  void AggiornaVisualizzazioni(bool tutto);

  // The archive window while it exists (opened by the history button).
  FrmArchivioDatiInstallatore* Archivio() const { return archivio_; }
  // The archive window's rows refreshed / the window closed, when it is open.
  void ArchivioAggiornaInfo();
  void ArchivioScarica();

  // ---- Controls, by their design names.
  QTableWidget* GrdErr = nullptr;
  PulsanteGsk* CmdErrInjCanc = nullptr;
  PulsanteGsk* cmd_history = nullptr;
  QLineEdit* LblTitolo = nullptr;
  QLabel* LblTGas = nullptr;
  QLineEdit* TxtTGas = nullptr;
  PulsanteGsk* CmdTGas = nullptr;
  QLabel* LblTPetrol = nullptr;
  QLineEdit* TxtTPetrol = nullptr;
  PulsanteGsk* CmdTPetrol = nullptr;
  QLabel* LblToService = nullptr;
  QLineEdit* TxtToService = nullptr;
  PulsanteGsk* CmdToService = nullptr;
  QLabel* LblService = nullptr;
  QComboBox* CmbService = nullptr;

  // ---- State of the page.
  std::string TagGriglia;  // "1" while a flag edit waits
  std::string UltimaRispostaErrori;
  double ProssimaLetturaErrori = 0;
  int32_t ElementoAbilitazione = 0;
  int32_t ValoreAbilitazione = 0;
  int32_t LarghezzaPrecedente = LARGHEZZA_PROGETTO;
  int32_t AltezzaPrecedente = ALTEZZA_PROGETTO;
  float FattoreScala = 1.0f;
  double DimensioneFontGriglia = FONT_GRIGLIA_PROGETTO;
  int16_t InAggiornamento = 0;

  // The picture a flag cell shows: "PctOn", "PctOff", "PctBackOn", "PctBackOff", or
  // "" (none).
  std::string ImmagineCella(int riga, int colonna) const;
  // Text of a grid cell (row 1 = fault 0, as the page numbers them).
  std::string Cella(int riga, int colonna) const;

 public slots:
  void CmdErrInjCanc_Click();
  void cmd_history_Click();
  // riga, colonna: the clicked cell, row 1 being fault 0.
  void GrdErr_Click(int riga, int colonna);
  void CmdTGas_Click();
  void CmdTPetrol_Click();
  void CmdToService_Click();
  void CmbService_Click();

 protected:
  void Sincronizza() override;
  void paintEvent(QPaintEvent* evento) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  struct PostoProgetto {
    QWidget* controllo;
    int left, top, width, height;
    double font;  // design size, 0 for the grid (its own rule)
    bool combo;
  };
  void Posto(QWidget* w, int left, int top, int width, int height, double font = 9.75, bool combo = false);
  void ImpostaCella(int riga, int colonna, const std::string& testo);
  void ImpostaImmagine(int riga, int colonna, const char* nome);
  void ScriviBlocco2(const ListaScrittura& lista);
  // Whether the block was read (from the ECU or a file); otherwise the installer is
  // told, and the write that would be built from it is not posted.
  bool BloccoLetto(int32_t blocco);
  void ApriArchivio();

  AmbientePagina amb_;
  std::vector<PostoProgetto> posti_;
  std::vector<std::string> intervalli_;  // the combo's items after entry 0
  std::string tagTGas_, tagTPetrol_;
  int larghezzaDisposta_ = 0, altezzaDisposta_ = 0;
  QPointer<FrmArchivioDatiInstallatore> archivio_;
};
