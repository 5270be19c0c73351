#pragma once
// FRM_GSKDashBoard: the compact live strip below every page. Seven small panels:
// state and rpm, petrol and gas injection times, reducer and gas temperatures, gas
// and manifold pressure, the two lambda signals, and either the OBD fuel trims of
// both banks or the two instantaneous gas-map corrections.
//
// It never talks to the ECU; VisulizzaBarraVariabili runs on every page tick,
// whether the strip is visible or not, and writes a label only when its text, colour
// or visibility changes. The values are computed by LogicaStrip.

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "common/ui/ElementiDisegno.h"
#include "main/link/BloccoEcu.h"
#include "main/shell/DatiLive.h"
#include "main/shell/FormPagina.h"
#include "main/shell/LogicaStrip.h"
#include "main/shell/ScalaControlli.h"

class QLabel;
class ModelloEcu;
class RegistroPagine;
struct ContestoLingue;

// One panel: a borderless frame in the panel colour, split in two rows by a line.
class PannelloStrip : public QWidget {
  Q_OBJECT

 public:
  // lineaRelativa: the dividing line's height as a fraction of the panel's.
  PannelloStrip(QWidget* parent, double lineaRelativa);

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  double lineaRelativa_;
};

class FRM_GSKDashBoard : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 11835;  // twips
  static constexpr int ALTEZZA_PROGETTO = 1755;
  static constexpr int NUMERO_PANNELLI = 7;

  // pagine gives the open page; marchioB: the brand-B build, which always shows the
  // corrections panel instead of the trims.
  // tempoRealeFiltrato: the smoothed copy of block 1 (pressure, MAP, lambdas).
  FRM_GSKDashBoard(const ModelloEcu& ecu, const RecBloccoEcu& tempoRealeFiltrato, const ContestoLingue& lingue,
                   const DatiLive& dati, const RegistroPagine& pagine, bool marchioB, QWidget* parent = nullptr);

  // Refreshes every panel from the tables.
  void VisulizzaBarraVariabili();
  // Titles and state words from the dictionary, then the program font.
  void CaricaLingua() override;
  // The page tick's refresh of the strip.
  void AggiornaRealTime() override { VisulizzaBarraVariabili(); }

  // ---- Controls, by the indexes of the strip's own naming.
  std::array<PannelloStrip*, NUMERO_PANNELLI> FRM{};
  std::array<QLabel*, NUMERO_PANNELLI> LABSXH{};
  std::array<QLabel*, NUMERO_PANNELLI> LABSXL{};
  std::array<QLabel*, LogicaStrip::NUMERO_VALORI> LABDXH{};
  std::array<QLabel*, LogicaStrip::NUMERO_VALORI> LABDXL{};
  QLabel* LABDIDA = nullptr;

  // Painted shapes at their design places: the frame and the rounded panel backs
  // (SPCH 0..4 behind panels 0..4, SHPC 0 behind panels 5 and 6).
  Disegno::Forma SHP_Contorno;
  std::array<Disegno::Forma, 5> SPCH;
  Disegno::Forma SHPC;

  // The plain titles of the two lambda rows (the Tag texts of LABSXH 3 and LABSXL 3).
  std::array<std::string, 2> TagLambda;

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  QLabel* NuovaEtichetta(QWidget* pannello, double punti, bool grassetto, int left, int top, int width, int height,
                         int allineamento);
  void Scrivi(QLabel* l, const std::string& byte);
  void Colora(QLabel* l, uint32_t colore);
  void Mostra(QWidget* w, bool visibile);
  void Sincronizza() override;

  const ModelloEcu& ecu_;
  const RecBloccoEcu& filtrato_;
  const ContestoLingue& lingue_;
  const DatiLive& dati_;
  const RegistroPagine& pagine_;
  bool marchioB_;
  ScalaControlli scala_;
  int larghezzaApplicata_ = LARGHEZZA_PROGETTO;
  int altezzaApplicata_ = ALTEZZA_PROGETTO;

  // Texts kept from the dictionary: the state words by their entry, the OBD suffix.
  std::array<std::string, 20> parole_;
  std::string suffissoObd_;
};
