#pragma once
// FRM_GSKPortSearch: the strip the main window shows below the page while the
// connect searches the ports. A STOP button, the message of the search (port tried,
// ECU found, ECU connected) over a progress bar that runs while the strip's timer
// is enabled, on a rounded panel.
//
// The connect drives it through StrisciaRicercaPorte; STOP only raises
// RichiestaStop, which the connect reads between its steps. The main window creates
// it hidden and places it (its band covers the compact live strip and the fuel
// switch, both hidden during a search).

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "common/ui/ElementiDisegno.h"
#include "main/session/ConnessioneEcu.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class BarraProgresso;
class PulsanteGsk;
class QLabel;
class QTimer;
struct ContestoLingue;
struct StatoSessioneCondiviso;

class FRM_GSKPortSearch final : public FormPagina, public StrisciaRicercaPorte {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 11835;  // twips
  static constexpr int ALTEZZA_PROGETTO = 1755;
  static constexpr int PERIODO_TMR_MS = 100;
  static constexpr uint32_t COLORE_SFONDO = 0xDDDDDD;
  static constexpr uint32_t COLORE_CONTORNO = 0x999999;
  static constexpr uint32_t COLORE_BARRA = 0x40C0;
  static constexpr uint32_t COLORE_SFONDO_BARRA = 0x80FF;
  static constexpr const char* CAPTION_STOP = "STOP";
  static constexpr const char* CAPTION_MESSAGGIO = "...RICERCA PORTA IN CORSO...";

  // stato: the session flags STOP raises; lingue: the dictionary and program font
  // of CaricaLingua and of the messages. Both must outlive the strip.
  FRM_GSKPortSearch(StatoSessioneCondiviso& stato, const ContestoLingue& lingue, QWidget* parent = nullptr);
  ~FRM_GSKPortSearch() override;

  // BUT_STOP caption := entry 50, LAB_MSG := entry 48 of the current language, then
  // the program font. An empty entry keeps the design caption: a STOP button must
  // never go blank.
  void CaricaLingua() override;
  void Form_Unload() override;

  // ---- StrisciaRicercaPorte
  void Mostra(bool visibile) override;
  // Enabling a running timer leaves it running on its own beat: the connect enables
  // it at every attempt, and a restart each time would keep the bar still.
  void AbilitaTimer(bool attivo) override;
  // testo: dictionary bytes.
  void ImpostaMessaggio(const std::string& testo) override;
  void BarraAlMassimo() override;
  // Flips the bar's own visibility flag, also while the strip itself is hidden.
  void InvertiVisibilitaBarra() override;

  // Width ratio of the last resize against the size recorded before it (1 at load).
  float Zoom() const { return zoom_; }
  // Width and height recorded at the load or the last resize, in whole twips.
  int LarghezzaRicordata() const { return larghezza_; }
  int AltezzaRicordata() const { return altezza_; }

  // ---- Controls, by their design names.
  PulsanteGsk* BUT_STOP = nullptr;
  std::array<BarraProgresso*, 1> PRG{};
  QLabel* LAB_MSG = nullptr;
  QTimer* TMR = nullptr;
  // Painted shapes at their design places (twips): the panel behind the message and
  // the bar, the frame around the bar, the outline of the strip.
  Disegno::Forma SHP_Evidenz;
  Disegno::Forma SHP_ABB;
  Disegno::Forma SHP_Contorno;
  uint32_t BackColor = COLORE_SFONDO;

 public slots:
  void BUT_STOP_Click();
  void TMR_Timer();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  // The strip's resize handler (run on every resize and show).
  void Sincronizza() override;

 private:
  void Form_Load();

  StatoSessioneCondiviso& stato_;
  const ContestoLingue& lingue_;
  ScalaControlli scala_;
  float zoom_ = 1.0f;
  int larghezza_ = LARGHEZZA_PROGETTO;
  int altezza_ = ALTEZZA_PROGETTO;
};
