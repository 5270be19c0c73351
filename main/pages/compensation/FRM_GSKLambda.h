#pragma once
// FRM_GSKLambda: the lambda page (page 14). The installer picks the lambda probe type
// and sets up the lambda emulation the gas ECU drives in place of the probe signals:
// the switch, start delay, filter, kinds of the two probes, the four emulation levels
// and the 4 x 12 threshold map with its rpm and MAP axes (block 11). The 100 ms
// refresh shows the two live lambda outputs and moves the working-point cursor over
// the threshold map.
//
// It never talks to the ECU: an edit fills ListaScritturaLambda (and for the probe
// type ListaScritturaBlocco3, for the switch ListaScritturaBlocco2) and posts code 40,
// 41 or 27; the executor's refresh then shows what the ECU holds. The rules are
// LogicaLambda's, LogicaSoglie's, LogicaLivelli's and LogicaPaginaLambda's.
//
// A grid write carries the whole grid as the page shows it: it is built only from a
// page filled from the current block 11. When the block was re-read with other values
// since the last fill (a reconnect, a configuration load), the edit refills the page
// instead and writes nothing; the 100 ms refresh also refills a page whose blocks
// changed, unless an edit is under way.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/ElementiDisegno.h"
#include "main/pages/compensation/GrigliaFlex.h"
#include "main/pages/compensation/LogicaPaginaLambda.h"
#include "main/pages/compensation/LogicaSoglie.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class FRM_GSKLambda final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr uint32_t COLORE_SFONDO = 0xE0E0E0;
  static constexpr uint32_t COLORE_CONTORNO = 0x999999;
  static constexpr uint32_t COLORE_CAMPO = 0xFAD5C7;  // combos, level boxes, threshold cells
  static constexpr uint32_t COLORE_ASSE = 0xCAA597;   // axis cells, corner, output boxes
  static constexpr uint32_t COLORE_EVIDENZA = 0x00FFFF;
  static constexpr int ATTESA_ASSE_US = 250000;
  static constexpr int ATTESA_SOGLIE_US = 150000;

  FRM_GSKLambda(const AmbientePagina& ambiente, QWidget* genitore);
  ~FRM_GSKLambda() override;

  // ---- Page role
  void CaricaLingua() override;
  void RiempiCmbSwtch() override { RiempiCmbSwtch(amb_.Tabelle.RigheFileTabelle); }
  void RiempiCmbSwtch(const std::vector<std::string>& righe);
  void AggiornaSelezioni() override;
  // Entry: the page's controls shown (the small probe panel hidden), then the fill.
  void PreparaPagina() override;
  // A block the page is filled from (2, 3, 11, 12) brought up to date: the fill.
  void BloccoAggiornato(int32_t blocco) override;
  void AggiornaRealTime() override { AggiornaVisualizzazioniLambda(); }
  void AggiornaVisualizzazioniLambda();
  void DimensionaGriglie();

  // ---- Events
  void CmbSondaSel_Click();
  void CmbAbilEmula_Click();
  void CmbRitardo_Click();
  void CmbFiltro_Click();
  void CmbSonda1_Click();
  void CmbSonda2_Click();
  void Griglia_KeyDown(GrigliaFlex* griglia, int codice, int shift);
  void Griglia_KeyUp(GrigliaFlex* griglia, int codice, int shift);
  // The level boxes by index: 0 high front, 1 low front, 2 high rear, 3 low rear.
  void Livello_Change(int box);
  void Livello_GotFocus(int box);
  void Livello_KeyUp(int box, int codice);
  void Livello_LostFocus(int box);

  // ---- Page state
  int16_t AggiornamentoInCorso = 0;
  int16_t ColorazioneInCorso = 0;
  int16_t TastoPremuto = 0;
  double ValoreLivelloSalvato = 0.0;
  int32_t RigheEmulazione = 4;
  int32_t ColonneEmulazione = 12;
  // The message-flowing wait of the stepping loops.
  std::function<void(double)> Attendi;

  // ---- Controls, by their design names
  Disegno::Forma SHP_Contorno;
  std::array<Disegno::Forma, 5> SHP{};
  QLineEdit* LblTipoSonda = nullptr;
  QComboBox *CmbSondaSel = nullptr, *CmbSonda1 = nullptr, *CmbSonda2 = nullptr, *CmbAbilEmula = nullptr,
            *CmbRitardo = nullptr, *CmbFiltro = nullptr;
  QLabel *LblSonda1 = nullptr, *LblSonda2 = nullptr, *LblAbilEmula = nullptr, *LblAdatAttiva = nullptr,
         *LblRitardo = nullptr, *LblFiltro = nullptr;
  QLabel *LblLambdaOut1 = nullptr, *TxtLambdaOut1 = nullptr, *LblLambdaOut2 = nullptr, *TxtLambdaOut2 = nullptr;
  QLabel *LblAnte = nullptr, *LblPost = nullptr, *LblEmulLevAlto = nullptr, *LblEmulLevBasso = nullptr;
  QLineEdit *TxtEmulLevAltoAnte = nullptr, *TxtEmulLevBassoAnte = nullptr, *TxtEmulLevAltoPost = nullptr,
            *TxtEmulLevBassoPost = nullptr;
  std::array<QLineEdit*, 4> Livelli{};  // the four boxes in block order (elements 65..68)
  QFrame* FrmEmulation = nullptr;
  QLabel* LblTabSoglie = nullptr;
  GrigliaFlex *GrdTitolo = nullptr, *GrdRpm = nullptr, *GrdBar = nullptr, *GrdEmul = nullptr;
  QLabel* PctGrdLambda = nullptr;

 protected:
  void Sincronizza() override;
  void paintEvent(QPaintEvent* evento) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  // The time of the key release that last cleared TastoPremuto (GrigliaFlex::TempoRilascio).
  uint64_t tempoRilascio_ = 0;
  void CreaControlli();
  QLabel* Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h);
  QComboBox* Combo(const char* nome, int l, int t, int w, void (FRM_GSKLambda::*gestore)());
  GrigliaFlex* Griglia(const char* nome, int righe, int colonne, bool eventi = true);
  void Testo(QWidget* controllo, const std::string& testo);
  std::optional<int32_t> Valore(int32_t blocco, int32_t elemento) const;
  std::vector<std::string> Voci(const QComboBox* combo) const;
  bool Occupato() const;
  void Posta(ListaScrittura& lista, ListaScrittura nuova, int32_t codice);
  // Block 11 and the settings of other blocks the page shows, as the table holds them.
  std::optional<std::vector<int32_t>> Istantanea() const;
  // True when the page holds the current blocks; otherwise the page is refilled.
  bool PaginaAttuale();
  void EvidenziaCellaGriglia(GrigliaFlex* g);
  void RipristinaCellaGriglia(GrigliaFlex* g, int riga, int colonna);
  void RegolaAsse(GrigliaFlex* g, LogicaSoglie::Asse asse, int codice, int shift);
  void RegolaCelleEmulazione(int codice, int shift);
  void ValoreDaDialogo();
  bool LeggiSoglie(LogicaSoglie::GrigliaSoglie& celle) const;
  void ScriviSoglie(const LogicaSoglie::GrigliaSoglie& celle, int rigaDa, int rigaA, int colonnaDa, int colonnaA);
  void PostaSoglie();
  bool ModoOffset() const;
  int32_t PosizioneSonda() const;
  void EvidenziaModifica(QLineEdit* box);
  void RipristinaColori(QLineEdit* box);
  void Sfondo(QWidget& w, uint32_t colore);
  void CommitLivello(int box, int cursore);

  AmbientePagina amb_;
  ScalaControlli scala_;
  std::vector<std::pair<QComboBox*, int>> altezzeCombo_;
  int larghezzaRiferimento_ = LARGHEZZA_PROGETTO;
  int altezzaRiferimento_ = ALTEZZA_PROGETTO;
  LogicaPaginaLambda::Geometria geometria_;
  // The blocks as the last fill showed them; empty before the first fill.
  std::optional<std::vector<int32_t>> riempimento_;
};
