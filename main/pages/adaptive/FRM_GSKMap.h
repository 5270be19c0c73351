#pragma once
// FRM_GSKMap: the adaptive MAP-sensor map page (page 6). The grid shows one of the
// ECU's four 240-cell tables (petrol samples, gas samples, the learnt result map,
// the histogram) as 15 MAP rows by 16 rpm columns; around it the adaptivity settings
// (blocks 2, 3, 9, 14 and the stability time and target bytes of zone 5), the cell
// locks, the coverage bar, the flag lamps, the live cursors and the sampling sounds.
//
// The page never talks to the ECU. A click only marks its control's Tag "1"; the
// 100 ms cycle (GestioneMAP, the page's AggiornaRealTime) takes one marked request
// per tick while the command slot is free, fills the write list and posts the code,
// and otherwise posts the next table read (result, petrol, gas, histogram, every
// 0.5 s in turn). While the page fills its own controls (AggiornamentoInCorso) the
// click handlers mark nothing.
//
// The result map is edited only in edit mode: nudge, smooth, write or drop. A write
// sends the grid as it stands, each cell held to -128..127; a grid cell that holds no
// number refuses the write and names the cell.

#include <QTableWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/pages/adaptive/LogicaMappaAdattativa.h"
#include "main/pages/adaptive/ModMappette.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class PulsanteGsk;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
struct ModelloMappaGas;

// The grid of the page seen through the model's grid operations.
class GrigliaQt final : public ModMappette::GrigliaMappa {
 public:
  explicit GrigliaQt(QTableWidget& tabella) : t_(tabella) {}
  int Rows() const override { return t_.rowCount(); }
  int Cols() const override { return t_.columnCount(); }
  std::string Testo(int riga, int colonna) const override;
  void ImpostaTesto(int riga, int colonna, const std::string& testo) override;
  int Row() const override;
  int Col() const override;
  int RowSel() const override;
  int ColSel() const override;
  void ImpostaCella(int riga, int colonna) override;
  void ImpostaFineSelezione(int riga, int colonna) override;
  bool FocusLeggero() const override { return focusLeggero_; }
  bool Redraw() const override { return t_.updatesEnabled(); }
  void ImpostaRedraw(bool ridisegna) override { t_.setUpdatesEnabled(ridisegna); }
  void ImmagineBlocco(int riga, int colonna, bool bloccata) override;

  void ImpostaFocusLeggero(bool leggero) { focusLeggero_ = leggero; }
  bool Bloccata(int riga, int colonna) const;
  void Colore(int riga, int colonna, uint32_t sfondo);
  uint32_t ColoreCella(int riga, int colonna) const;

 private:
  QTableWidgetItem& Voce(int riga, int colonna) const;
  QTableWidget& t_;
  bool focusLeggero_ = true;
};

class FRM_GSKMap final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr const char* MARCATORE = "[FrmMapAdat]";
  static constexpr const char* MARCATORE_TUNING = "[Frm_Tuning]";
  static constexpr double FONDO_SCALA_X_RETTA = 20.0;  // ms of petrol time
  static constexpr double FONDO_SCALA_Y_RETTA = 31.0;  // ms of gas time

  FRM_GSKMap(const AmbientePagina& ambiente, QWidget* genitore, ModelloMappaGas* mappa = nullptr);
  ~FRM_GSKMap() override;

  // ---- The page role.
  void CaricaLingua() override;
  void RiempiCmbSwtch() override;
  void RiempiCmbSwtch(const std::vector<std::string>& righe);
  void AggiornaSelezioni() override { AggiornaSelezioniUnaTantum(); }
  // The page entry: status boxes, settings, headings, normal view with the target.
  void PreparaPagina() override;
  // Blocks 2, 3, 9, 14 and 15, told while the page is open: its settings
  // (AggiornaSelezioniUnaTantum).
  void BloccoAggiornato(int32_t blocco) override;
  void AggiornaRealTime() override { GestioneMAP(); }
  // The configuration bytes and the cell locks changed: the open page's settings.
  void ByteConfigurazioneCambiati();
  void BitBloccaMappaCambiati();

  // ---- The cycle and what it calls.
  void GestioneMAP();
  void AggiornaSelezioniUnaTantum();
  void AggiornaSelezioniCicliche();
  void AggiornaFlag();
  void SaltiMaxeVelAgente(bool soloGrafica);
  void DisegnaRettaSmall();
  void DisegnaGrigliaMappaSmall();
  void ImpostaAssiMappetta();
  void AggiornaValoriMappettaMAP(std::string& memo, const std::string& testo, bool colSegno, bool& aggiornati);
  void ColorazioneMappa();
  void ColoraMatricecCampioni(const std::string& benzina, const std::string& gas);
  void ColoraMatriceGradiente();
  void AggiornaCursoreMappaAdattativa();
  void AggiornaCursoreMappaSmall();
  void AggiornaCursoreRettaSmall();
  void RiempiBarra();
  void Suona();
  void VisualizzaTarget(bool siNo);
  void VisualizzaExperz(bool siNo);
  void ImpostaBarretta();
  void ImpostaLepreELumaca();
  void Form_Load();
  void Form_Resize();
  void ResizeAss();

  // ---- Clicks (public for the tests and the main window's keys).
  void Marca(QWidget& controllo);  // the plain "Tag 1" click
  void cmdattivaadattativita_Click();
  void cmdabilmodificazione_Click();
  void CHK_Audio_Click();
  void cmdbloccarisult_Click();
  void cmdliberarisult_Click();
  void cmdescirisult_Click();
  void txtjumper_Change(int indice);
  void GrdMapAdat_MouseDown(int pulsante, int x, int y);  // twips within the grid

  static std::string Tag(const QWidget& controllo);
  static void ImpostaTag(QWidget& controllo, const std::string& valore);

  // ---- State.
  bool AggiornamentoInCorso = false;
  bool MappaModificata = false;
  int32_t TargetMin = -100, TargetMax = 100;
  int32_t TempoStabilitaMin = 0, TempoStabilitaMax = 5;
  int32_t VistaCorrente = -1;
  std::string CampioniBenzinaMostrati, CampioniGasMostrati, RisultatoMostrato, IstogrammaMostrato;
  int32_t TurnoLetturaExt = 3;
  double ProssimaLetturaExt = 0, ProssimoSuono = 0;
  ModMappette::BloccoCelle BloccoCelle{};
  ModMappette::Rettangolo SelezioneSalvata;
  LogicaMappaAdattativa::StatoSuono StatoSuoni;
  int32_t RigheCoperteBarra = -1;  // the covered rows the bar was last drawn for
  std::string PrimaVoceOreAdat;
  std::string TestoAdattivitaOff, TestoAdattivitaOn, TestoColoriCampioni, TestoColoriGradiente, TestoAudioOff,
      TestoAudioOn, TestoModificaOff, TestoModificaOn, MsgModificaConAdattivita, MsgAdattivitaObdAttiva;
  double RapportoLarghezza = 1.0;
  int32_t LarghezzaPrecedente = LARGHEZZA_PROGETTO, AltezzaPrecedente = ALTEZZA_PROGETTO;
  // The sound files last asked for (sample_ok.wav / sampling_run.wav), newest last.
  std::vector<std::string> SuoniRichiesti;
  // Back colours of the lamps as set ("&HBBGGRR").
  std::array<uint32_t, 4> ColoreFlag{};
  uint32_t ColoreStabilita = 0;
  uint32_t ColoreBarra = 0;
  uint32_t ColoreCursore = 0xC0C0FF;

  // ---- Controls.
  QTableWidget* GrdMapAdat = nullptr;
  GrigliaQt* Griglia = nullptr;
  PulsanteGsk *cmdattivaadattativita, *cmdbloccapetrolio, *cmdliberapetrolio, *cmdtempostabilitadown,
      *cmdtempostabilitaup, *cmtargetdown, *cmtargetup, *CMD_Experz, *CMD_Close, *cmdabilmodificazione, *cmdmapup,
      *cmdmapdw, *cmdadattaviasw, *cmdscrivivalori, *cmdreload, *cmdresetcampbenz, *cmdresetcampgas,
      *cmdazzeraresult, *cmdcambiacolorazione, *CHK_Audio, *cmdbloccarisult, *cmdliberarisult, *cmdescirisult;
  std::array<PulsanteGsk*, 2> TxtMat{};
  QPushButton *cmdresetistogram, *cmddownloadscala;
  QComboBox *cmbadaptivemode, *cmbmaptolleranza, *cmbmapvalmax, *cmbmaptemperatura, *cmbmapopenloopdelay,
      *cmbmaporeadat, *cmbagentecorrettivotiming, *cmbmaxdeltainterpolazione, *cmbvisselect;
  QCheckBox *chkabiladatmap, *chkmaptmode, *chkmapmon, *chkdurobdacq, *chkdurmapacq;
  QLabel *lblriempimento, *lblmaptempostabilita, *lblmaptarget, *lblmaptolleranza, *lblmapvalmax, *lblmaptemperatura,
      *lblmapopenloopdelay, *lblmaporeadat, *lblagentecorrettivotiming, *lblmaxdeltainterpolazione, *lblpicmappa;
  QLabel *imagelumaca, *imglepre, *imggradientestabilita, *imgpuntatoretstab, *imgorologio, *imggradientetarget,
      *imgpuntatoretarget;
  QLineEdit* lbltitlemap = nullptr;
  std::array<QLineEdit*, 15> txtjumper{};
  QFrame *SHP_Contorno, *shpriempito, *shpriempimento, *shpgradientecontrorno, *shptolleranza, *shpstabilita,
      *frmexperz, *frmmenumobile, *ShpCursMap, *shpcursorretta;
  std::array<QFrame*, 8> SHP{};
  std::array<QFrame*, 4> shpflagmon{};
  QWidget *PicMappa, *pctretta;
  // The small pictures' lines, in the picture's twips: LinV/LinO (12 x 12 raster) and
  // the 8 segments of the line.
  std::array<int32_t, 13> LinV{}, LinO{};
  std::array<std::array<int32_t, 4>, 8> LineRMod{};

 protected:
  void Sincronizza() override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void CreaControlli();
  bool Richieste();
  void PollingExt();
  void Posta(int32_t codice, bool avviso);
  void ScriviMappa();
  void Messaggio(const std::string& testo);
  std::string Voce(int k) const;
  std::string VoceTuning(int k) const;
  int32_t V(int32_t blocco, int32_t elemento) const;  // throws for a missing element
  bool AccesoBit(const LogicaMappaAdattativa::BitStato& bit) const;  // block 2's bit; throws like V
  int32_t UltimoElementoBlocco9() const;
  double NumeroScelto(const QComboBox& combo) const;  // throws when none
  void ScegliVoce(QComboBox& combo, int indice);
  void Colora(QWidget& w, uint32_t colore);
  void PulsanteTesti(PulsanteGsk& p, const std::string& caption, const std::string& tooltip);
  static bool Marcato(const QWidget& controllo);
  void ModalitaModifica(bool attiva);

  PulsanteGsk* Kit(const char* nome, int l, int t, int w, int h, bool toggle = false);
  QComboBox* Combo(const char* nome, int l, int t, int w, QWidget* in = nullptr);
  QLabel* Etichetta(const char* nome, int l, int t, int w, int h, QWidget* in = nullptr);
  QCheckBox* Casella(const char* nome, int l, int t, int w, int h, QWidget* in);
  QFrame* Forma(const char* nome, int l, int t, int w, int h, uint32_t colore, QWidget* in = nullptr);

  AmbientePagina amb_;
  ModelloMappaGas* mappa_;
  ScalaControlli scala_;
  int16_t marcatore_ = -1;
  int16_t marcatoreTuning_ = -1;
  int32_t colonnaGriglia_ = 378, rigaGriglia_ = 331;
};
