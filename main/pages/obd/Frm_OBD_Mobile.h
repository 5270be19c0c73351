#pragma once
// Frm_OBD_Mobile: the small always-on-top window that floats over the main window. In
// OBD-correction mode it shows the adaptive corrections as the OBD page's three bar
// charts (the page's own chart component, DisegnaGrafici); in sample-collection mode
// it shows which load rows already hold petrol samples, blinks the frame of the
// present working cell and sets CampioniSufficienti once more than 10 cells are
// filled. No timer of its own: the main window's 100 ms tick calls AggiornaOBDMobile.
// The modes are the session's one StatoObdMobile; the window's close clears them all.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/pages/obd/LogicaObdMobile.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/session/DatiSessione.h"
#include "main/shell/ScalaControlli.h"

class GraficiCorrezioniObd;
class PulsanteGsk;
class QFrame;
class QLabel;

// What the window reads of the rest of the program.
struct FontiObdMobile {
  std::function<int32_t()> SogliaRpmL;                    // FrmObd.SogliaRpmL
  std::function<int32_t()> SogliaRpmH;                    // FrmObd.SogliaRpmH
  std::function<int32_t()> RigaMap;                       // ModRetta::CalcolaRigaMap
  std::function<int32_t()> FasciaGiri;                    // ModMain::CalcolaFasciaGiri
  std::function<std::vector<std::string>()> SoglieVuoto;  // FrmObd.CmbSogliaVac's items
  std::function<std::string()> StringaTBenz;              // the petrol-sample reply
  std::function<std::string()> StringaTRisult;            // the result-sample reply (the learnt table)
  std::function<int32_t()> MassimaCorrezione;             // block 3 element 49
  std::function<double()> OrologioUs;                     // the microsecond clock
};

class Frm_OBD_Mobile final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 6150;  // twips
  static constexpr int ALTEZZA_PROGETTO = 4935;
  static constexpr uint32_t COLORE_SFONDO = 0xE0E0E0;

  // The load runs here (captions, band labels, blanking).
  Frm_OBD_Mobile(const AmbientePagina& ambiente, StatoObdMobile& stato, FontiObdMobile fonti, QWidget* genitore = nullptr);

  void AggiornaOBDMobile();
  void AggiornaCampioniBenzina();
  void SegnaRigaCampionata(bool piena, int32_t fascia, int32_t riga);
  void Sbiancante();
  void CaricaLingua();
  // The correction charts, each over its rpm bands, and the three in the refresh's
  // order (low to SogliaRpmL, middle to SogliaRpmH, high to 8).
  void VISUALIZZABARREOBD(int32_t fasciaFine);
  void VISUALIZZABARREOBD_c(int32_t primaFascia, int32_t fasciaFine);
  void VISUALIZZABARREOBD_h(int32_t primaFascia, int32_t fasciaFine);
  void DisegnaGrafici();

  // ---- Controls, by their design names; chart g = 0 low, 1 middle, 2 high.
  // The correction mode's charts: the OBD page's component.
  GraficiCorrezioniObd* Grafici = nullptr;
  // The sample view's row bars and frames.
  std::array<std::array<QFrame*, LogicaObdMobile::RIGHE>, LogicaObdMobile::GRAFICI> BarreRiga{};
  std::array<std::array<QFrame*, LogicaObdMobile::RIGHE>, LogicaObdMobile::GRAFICI> CorniciRiga{};
  std::array<QFrame*, LogicaObdMobile::GRAFICI> SHP_CONT{};  // SHP_CONT(1), (4), (7)
  QLabel* IMG_Cursor = nullptr;
  QLabel* LBL_CARRICO = nullptr;
  QLabel* LblRpmL = nullptr;
  QLabel* LblRpmH = nullptr;
  QLabel* LBL_LOAD = nullptr;
  QLabel* LBL_Corrections = nullptr;
  PulsanteGsk* CmdCancObdBenz = nullptr;

  // A row bar's state: marked (black) or not, and whether its row frame blinks yellow.
  bool Marcata(int grafico, int riga) const { return marcate_[grafico][riga]; }
  bool CorniceGialla(int grafico, int riga) const { return giallo_[grafico][riga]; }
  double FattoreScala() const { return scala_.RapportoLarghezza(); }

 public slots:
  void CmdCancObdBenz_Click();

 protected:
  // The close box: both modes end, so every opener works again.
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void ColoraBarra(int grafico, int riga);
  void ColoraCornice(int grafico, int riga, bool evidenziata);
  void DisegnaGrafico(int g, int32_t prima, int32_t fine);
  // The controls of one mode shown, the other's hidden (written only when changed).
  void MostraVista(bool correzioni);
  void Posto(QWidget& w, int l, int t, int wd, int h, bool carattere = true);

  AmbientePagina amb_;
  StatoObdMobile& stato_;
  FontiObdMobile fonti_;
  ScalaControlli scala_{LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO};
  LogicaObdMobile::LetturaCampioni lettura_;
  LogicaObdMobile::RigheMarcate marcate_{};
  std::array<std::array<bool, LogicaObdMobile::RIGHE>, LogicaObdMobile::GRAFICI> giallo_{};
  int rigaCursore_ = -1;
  int vista_ = -1;  // 1 the charts, 0 the sample view, -1 not set yet
  int16_t indiceVoceTuning_ = 0;
  std::string tagStop_;
};
