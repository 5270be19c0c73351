#pragma once
// Frm_OBD_Mobile: the small always-on-top window that floats over the main window. In
// OBD-correction mode it shows the adaptive corrections as the OBD page's three bar
// charts (drawn by the hook DisegnaGrafici); in sample-collection mode it shows which
// load rows already hold petrol samples, blinks the frame of the present working
// cell and sets CampioniSufficienti once more than 10 cells are filled. No timer of
// its own: the main window's 100 ms tick calls AggiornaOBDMobile.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/pages/obd/LogicaObdMobile.h"
#include "main/pages/shared/AmbientePagina.h"

class PulsanteGsk;
class QFrame;
class QLabel;

// The window's modes, global to the main tool (all clear at start).
struct StatoObdMobile {
  bool ObdMobileAttivo = false;
  uint8_t ModoRaccoltaCampioni = LogicaObdMobile::RACCOLTA_NESSUNA;
  bool CampioniSufficienti = false;
};

// What the window reads of the rest of the program.
struct FontiObdMobile {
  std::function<int32_t()> SogliaRpmL;                    // FrmObd.SogliaRpmL
  std::function<int32_t()> SogliaRpmH;                    // FrmObd.SogliaRpmH
  std::function<int32_t()> RigaMap;                       // ModRetta::CalcolaRigaMap
  std::function<int32_t()> FasciaGiri;                    // ModMain::CalcolaFasciaGiri
  std::function<std::vector<std::string>()> SoglieVuoto;  // FrmObd.CmbSogliaVac's items
  std::function<std::string()> StringaTBenz;              // the petrol-sample reply
  std::function<double()> OrologioUs;                     // the microsecond clock
  // OBD-correction mode: draws the three correction charts on the window.
  std::function<void()> DisegnaGrafici;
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

  // ---- Controls, by their design names; chart g = 0 low, 1 middle, 2 high.
  std::array<std::array<QFrame*, LogicaObdMobile::RIGHE>, LogicaObdMobile::GRAFICI> BarreRiga{};
  std::array<std::array<QFrame*, LogicaObdMobile::RIGHE>, LogicaObdMobile::GRAFICI> CorniciRiga{};
  std::array<std::array<QLabel*, LogicaObdMobile::RIGHE>, LogicaObdMobile::GRAFICI> LBL_AVE{};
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

 public slots:
  void CmdCancObdBenz_Click();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  void ColoraBarra(int grafico, int riga);
  void ColoraCornice(int grafico, int riga, bool evidenziata);

  AmbientePagina amb_;
  StatoObdMobile& stato_;
  FontiObdMobile fonti_;
  LogicaObdMobile::LetturaCampioni lettura_;
  LogicaObdMobile::RigheMarcate marcate_{};
  std::array<std::array<bool, LogicaObdMobile::RIGHE>, LogicaObdMobile::GRAFICI> giallo_{};
  int rigaCursore_ = -1;
  int16_t indiceVoceTuning_ = 0;
  std::string tagStop_;
};
