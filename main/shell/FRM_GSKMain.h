#pragma once
// FRM_GSKMain: the live monitor page (page 0). Three dial gauges (gas pressure,
// engine speed, water temperature), two lambda indicators, a petrol and a gas
// injection bar per cylinder, the lamps of the active corrections and the OBD box
// with the fuel-system status and fuel trims of both banks.
//
// The page never talks to the ECU: its refresh members read the block table, the
// smoothed copy of block 1 (TempoRealeFiltrato), the configuration bytes and the
// table file's lambda table, and the values are computed by LogicaMonitor. Shapes (frames, panels, lamps) are painted by the page itself;
// labels, bars, dials and lamp bars are child widgets.

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "common/ui/ElementiDisegno.h"
#include "main/link/BloccoEcu.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class QLabel;
class BarraProgresso;
class ModelloEcu;
class SlideIndicatore;
class Tachyonizer;
struct ContestoLingue;
struct TabelleFile;

class FRM_GSKMain : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;

  // finestraDatiAperta: the flag of the live variables window (-1 open, 0 closed),
  // owned by the main window; the page raises it on Ctrl+Shift+Alt+X.
  FRM_GSKMain(const ModelloEcu& ecu, const RecBloccoEcu& tempoRealeFiltrato, const ContestoLingue& lingue,
              const TabelleFile& tabelle, int16_t& finestraDatiAperta, QWidget* parent = nullptr);

  // ---- The page role.
  void CaricaLingua() override { CaricaLingua_Gen(); }
  void PreparaPagina() override;
  void AggiornaRealTime() override;

  // ---- Public members, as the refresh tick and the page change call them.
  void VisualizzazioneBarreTempoInj();  // injection bars
  void AggiornaStatoEcu();              // dial gauges and lambda indicators
  void CaricaLingua_Gen();              // texts and font
  void AggiornaScalaSonda();            // scales of the two lambda indicators
  void AggiornaParametriObd();          // OBD box
  void AggiornaCorrezioniVarie();       // correction lamps

  // ---- Controls.
  Tachyonizer* TK_Press = nullptr;
  Tachyonizer* TK_RPM = nullptr;
  Tachyonizer* TK_TRID = nullptr;
  SlideIndicatore* SLD_Lambda1 = nullptr;
  SlideIndicatore* SLD_Lambda2 = nullptr;
  std::array<BarraProgresso*, 8> PRG_Ben{};
  std::array<BarraProgresso*, 8> PRG_Gas{};
  std::array<QLabel*, 8> LAB_Cil{};

  QLabel* LBL_TitoloCorrezioni = nullptr;
  QLabel* LBL_OBDStatus = nullptr;
  QLabel* LBL_Main_B1 = nullptr;
  QLabel* LBL_Main_B2 = nullptr;
  QLabel* LBL_Main_B1_Val = nullptr;
  QLabel* LBL_Main_B2_Val = nullptr;
  QLabel* LBL_Fast_1 = nullptr;
  QLabel* LBL_Slow_1 = nullptr;
  QLabel* LBL_Fast_2 = nullptr;
  QLabel* LBL_Slow_2 = nullptr;
  QLabel* LBL_Fast_1_Val = nullptr;
  QLabel* LBL_Slow_1_Val = nullptr;
  QLabel* LBL_Fast_2_Val = nullptr;
  QLabel* LBL_Slow_2_Val = nullptr;

  QLabel* LBL_CompensaAcqua = nullptr;
  QLabel* LBL_CompensaPress = nullptr;
  QLabel* LBL_CompAccDec = nullptr;
  QLabel* LBL_FiltroExtra = nullptr;
  QLabel* LBL_CompensaGas = nullptr;  // hidden, never shown
  QLabel* LBL_MinimoBenz = nullptr;
  QLabel* LBL_MassimoBenz = nullptr;
  QLabel* LBL_ContributoBenz = nullptr;
  QLabel* LBL_AdattitivoOBD = nullptr;

  // Painted shapes, at their design places (twips).
  Disegno::Forma SHP_Contorno;
  std::array<Disegno::Forma, 6> SHP;
  std::array<Disegno::Forma, 6> SHP_OBD;
  Disegno::Forma SHP_TWater, SHP_PGas, SHP_SmagAcc, SHP_Extra, SHP_TGas;
  Disegno::Forma SHP_MinBenz, SHP_MaxBenz, SHP_Contributo, SHP_OBDAd;

  // ---- Page state.
  int32_t LarghezzaPrecedente = LARGHEZZA_PROGETTO;
  int32_t AltezzaPrecedente = ALTEZZA_PROGETTO;
  float FattoreZoom = 1.0f;
  int16_t BaseVociGenerale = 0;
  int16_t BaseVociMapObd = 0;

 signals:
  // (Esc: SelezioneSchedaRichiesta of the form, to the home menu.)
  // Ctrl+Shift+Alt+X, after FinestraDatiAperta was raised: the main window shows the
  // live variables window and lays itself out again.
  void FinestraDatiRichiesta();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;

 private:
  void Form_Load();
  void ImpostaStrumenti();
  // Lays the page out for its current size when that changed (a hidden page gets its
  // resize event late, so every entry point calls this first).
  void Sincronizza() override;
  QLabel* NuovaEtichetta(const char* testo, double punti, bool grassetto, int allineamento, int left, int top,
                         int width, int height);
  void Testo(QLabel* etichetta, const std::string& byte);
  void Suggerimento(QLabel* etichetta, const std::string& byte);
  std::array<Disegno::Forma*, 9> Lampade();

  const ModelloEcu& ecu_;
  const ContestoLingue& lingue_;
  const TabelleFile& tabelle_;
  const RecBloccoEcu& filtrato_;
  int16_t& finestraDatiAperta_;
  ScalaControlli scala_;
  int16_t marcatoreMapObd_ = -1;    // kept from the last search that found it
  int16_t marcatoreGenerale_ = -1;
  QPixmap sfondo_;  // background, boxes and frames at the current size
};
