#pragma once
// FrmMatrix: the full gas map editor (page 12) of a full-matrix ECU. The grid GrdInj
// shows the 24 x 23 map MappaGas as raw bytes (rows the injection-time breakpoints,
// columns the rpm breakpoints), with the live working point marked by a picture;
// the step buttons, the value dialog (Enter) and the clipboard (Ctrl+C / Ctrl+V)
// edit the selected cells; the undo swaps the map with its copy (so a second undo
// is a redo); the line button switches the ECU to line correction, the small-map
// box to the small map; the correction bar beside the grid shows how far the petrol
// time on gas lies from the time without gas.
//
// The page never talks to the ECU: an edit changes the grid texts, copies them into
// MappaGas and posts CP_SCRIVI_MAPPA (or 51 / 58) with the UPDATE notice; the
// executor writes, the grid follows the map as the ECU took it (MappaGasCambiata)
// and the keys are given back (AbilitaTasti).
//
// The main window reaches it through the page role: PreparaPagina (entering page
// 12: headings, then CambiaTipoGriglia(12)), AggiornaRealTime (the 100 ms refresh:
// AggiornaCursMappa, then VisualizzaPuntoMatrice), CaricaLingua.

#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "main/link/ModRetta.h"
#include "main/pages/map/LogicaMatrice.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/shell/FormPagina.h"

class PulsanteGsk;
class QFrame;
class QLabel;
class QTableWidget;
class QTextEdit;
struct ComandiPendenti;

class FrmMatrix final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr const char* MARCATORE = "[Frm_Matrix]";
  static constexpr const char* MARCATORE_RETTA = "[Frm_Retta]";
  static constexpr int VOCE_MAPPA_NON_EDITABILE = 64;  // absolute entry
  static constexpr uint32_t COLORE_BARRA = 0x008080;   // &H00008080&
  static constexpr uint32_t COLORE_MESSAGGIO = 0x0000C0;
  // Where the grid starts (twips; it keeps this place, the layout sizes it).
  static constexpr int LEFT_GRIGLIA = 945;
  // The grid starts below the band of the column headings' unit "(x10 rpm)".
  static constexpr int ALTEZZA_UNITA = 255;
  static constexpr int TOP_GRIGLIA = 120 + ALTEZZA_UNITA;
  static constexpr int FREQUENZA_ANNULLA = 600;  // Hz, a cancelled value dialog
  static constexpr int DURATA_ANNULLA = 100;     // ms

  // mappa: the map pages' shared undo flag and line record (the program's page
  // services hold it); null gives the page a record of its own.
  FrmMatrix(const AmbientePagina& ambiente, QWidget* genitore, ModelloMappaGas* mappa = nullptr);
  ~FrmMatrix() override;

  // ---- The page role.
  void CaricaLingua() override;
  void PreparaPagina() override;
  void AggiornaRealTime() override;

  // ---- Public operations (the session and the main window call them).
  void CambiaTipoGriglia(int32_t idScheda);
  void ColoraMatriceVuota();
  void CaricaAssiInMatrice();
  void CaricaMatriceInGriglia(uint8_t fattore = 1);
  // The gas map memory changed (a map write read back, a map read): the grid shows it.
  void MappaGasCambiata() { CaricaMatriceInGriglia(1); }
  // False when a cell was no number (its map cell kept).
  bool CaricaGrigliaInMatrice(uint8_t fattore = 1);
  void ModificaValoriGrigliaLibera(int32_t operazione, float valore, uint8_t fattore = 1);
  void AggiornaUndo();
  void ReplaceUndo();
  void AbilitaTasti();
  void AggiornaCursMappa();
  void VisualizzaPuntoMatrice();
  void IncollaDaAppunti();

  // ---- Page state.
  uint8_t TipoMat = 0;
  bool BloccaEventsMat = false;
  int32_t ModoSelezione() const { return modoSelezione_; }

  // ---- The grid as texts (for the executor's reload and the tests).
  const LogicaMatrice::TestiGriglia& Testi() const { return testi_; }
  // The cell the cursor picture is in (map indexes, from 0).
  int32_t RigaCursore() const { return cursore_.Riga; }
  int32_t ColonnaCursore() const { return cursore_.Colonna; }
  bool HaCursore(int riga, int colonna) const;
  // The selection, as a click and drag would make it (grid indexes).
  void ImpostaSelezione(int riga, int colonna, int rigaSel, int colonnaSel);
  LogicaMatrice::SelezioneCelle Selezione() const;
  const LogicaMatrice::BarraCorrezione& Barra() const { return barra_; }
  // The bar's top and height as last laid out (twips, inside PctCorr).
  LogicaMatrice::GeometriaBarra GeometriaShpCorr() const { return geometriaBarra_; }
  int32_t LineaZero() const { return scala_.Y[2]; }
  int32_t AltezzaPctCorr() const { return altezzaPct_; }
  int32_t LarghezzaColonnaGriglia() const { return larghezzaColonna_; }
  int32_t FontGrigliaAttuale() const { return fontGriglia_; }

  // ---- Hooks (the program gives the real ones; tests replace them).
  // The cell value dialog; defaults to FrmEnterValue::Chiedi over the main window.
  std::function<RisultatoValore(const SoglieValore&)> ChiediValore;
  // The system beep (frequency Hz, duration ms).
  std::function<void(int, int)> Beep;
  // The clipboard's text (bytes).
  std::function<std::string()> LeggiAppunti;
  std::function<void(const std::string&)> ScriviAppunti;
  // The compensation page's opening view and its calling editor
  // (FrmCompensa.Visualizza, FrmCompensa.Parito), set before page 8 is opened.
  std::function<void(int32_t visualizza, int32_t parito)> ImpostaCompensa;
  // The line editor's steps of the switch to the line correction: its default
  // points before the table is rebuilt, and its points and plot from the table after.
  std::function<void()> RettaDisponiDefault;
  std::function<void()> RettaDaTabella;
  // The axis editor; defaults to FrmChangeAxis::Apri.
  std::function<void()> ApriAssi;

  // ---- Controls, by their design names.
  QTableWidget* GrdInj = nullptr;
  PulsanteGsk *CmdSwictMap = nullptr, *CmdTableComp = nullptr, *CmdDw = nullptr, *CmdUp = nullptr,
              *CmdUndo = nullptr, *ChkSIM = nullptr, *CmdChgAxis = nullptr, *Chk64 = nullptr;
  QFrame* PctCorr = nullptr;
  QFrame* ShpCorr = nullptr;
  std::array<QLabel*, 5> LblCorr{};
  std::array<QFrame*, 7> LneCorr{};
  QTextEdit* TxtMsgMappa = nullptr;
  QLabel* Lblms = nullptr;
  QLabel* LblRpm = nullptr;
  QPixmap ImgMat;

 public slots:
  void CmdUp_Click();
  void CmdDw_Click();
  void CmdUndo_Click();
  void CmdSwictMap_Click();
  void CmdTableComp_Click();
  void CmdChgAxis_Click();
  void ChkSIM_Click();
  void Chk64_Click();
  void GrdInj_Click();
  // Grid key-up: Enter the value dialog, Ctrl+C copy, Ctrl+V paste.
  void GrdInj_KeyUp(int tasto, Qt::KeyboardModifiers modificatori);

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;
  void Sincronizza() override;

 private:
  void Form_Load();
  void CreaControlli();
  void Passo(PulsanteGsk* premuto, float valore);
  void ValoreDaDialogo();
  void CopiaInAppunti();
  void PassoPiccolaMappa();
  void MostraTesti();
  void MostraCella(int riga, int colonna);
  void DisponiControlli();
  void Disegna(int32_t d);
  bool Rifiutato();  // adaptivity check: true when the edit is dropped
  ComandiPendenti& Comandi();
  std::string Separatore() const;
  std::string Voce(int k) const;

  AmbientePagina amb_;
  ModelloMappaGas propria_;
  ModelloMappaGas& mappa_;
  LogicaMatrice::TestiGriglia testi_;
  LogicaMatrice::CursoreMappa cursore_;
  LogicaMatrice::BarraCorrezione barra_;
  LogicaMatrice::GeometriaBarra geometriaBarra_;
  LogicaMatrice::ScalaCorrezione scala_;
  int32_t altezzaPct_ = 0;
  int32_t larghezzaColonna_ = 360;
  int32_t fontGriglia_ = 8;
  int32_t modoSelezione_ = 0;
  bool guardiaCheck_ = false;
  bool inRidimensiona_ = false;
  QSize ultimaDimensione_;
};
