/*
 * Shows which gas output serves each petrol channel and lets the user reassign, acquire or reset
 * the sequence. AggiornaSelezioni copies the service block of ModelloEcu into the boxes and
 * labels, and BloccoAggiornato repeats that when the block is refreshed. User actions store a
 * block-15 write list where one is needed and then call RichiediComando; they are ignored while
 * another command is pending. Texts come from Voce, which depends on the marker found by
 * CaricaLingua, so that has to run before any message or refresh.
 */
#include "main/pages/injection/FrmSeqInj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHideEvent>
#include <QShowEvent>

#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Sfondo.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/Twips.h"
#include "main/pages/injection/LogicaSequenza.h"
#include "main/startup/ApplicaFont.h"

namespace {

constexpr const char* TESTO_FUORI_TABELLA = " - - ";

}  // namespace

// Shape2 is created first because later siblings stack above it, and it is the background of the
// channel column. Form_Load comes last, once the widgets it writes to exist.
FrmSeqInj::FrmSeqInj(const AmbientePagina& ambiente, QWidget* genitore)
    : FinestraFlottante(ambiente, genitore, "FrmSeqInj", COLORE_SFONDO), amb_(ambiente) {
  QWidget& a = Area();
  const QFont comic = DisegnoQt::Carattere("Comic Sans MS", 12, true);
  const QFont courier = DisegnoQt::Carattere("Courier New", 12, true);

  Shape2 = new QWidget(&a);
  Shape2->setObjectName("Shape2");
  Sfondo::Imposta(*Shape2, COLORE_COLONNA);
  Twips::Posiziona(*Shape2, 3960, 60, 2175, 4395);

  chkanticipato = new QCheckBox(&a);
  chkanticipato->setObjectName("chkanticipato");
  chkanticipato->setFont(comic);
  Sfondo::Imposta(*chkanticipato, COLORE_SFONDO);
  Twips::Posiziona(*chkanticipato, 120, 120, 3615, 675);
  connect(chkanticipato, &QCheckBox::clicked, this, &FrmSeqInj::chkanticipato_Click);

  LblSequenza = new QLabel(&a);
  LblSequenza->setObjectName("LblSequenza");
  LblSequenza->setFont(courier);
  LblSequenza->setAlignment(Qt::AlignCenter);
  LblSequenza->setFrameShape(QFrame::Box);
  Sfondo::Imposta(*LblSequenza, 0x00FFFF);
  Twips::Posiziona(*LblSequenza, 120, 900, 3615, 795);

  LblOutGas = new QLabel(&a);
  LblOutGas->setObjectName("LblOutGas");
  LblOutGas->setFont(courier);
  LblOutGas->setAlignment(Qt::AlignCenter);
  LblOutGas->setFrameShape(QFrame::Box);
  Sfondo::Imposta(*LblOutGas, COLORE_COLONNA);
  Twips::Posiziona(*LblOutGas, 120, 1740, 3615, 795);

  CmdAcquire = new QPushButton(&a);
  CmdAcquire->setObjectName("CmdAcquire");
  CmdAcquire->setFont(comic);
  Twips::Posiziona(*CmdAcquire, 120, 2640, 3615, 855);
  connect(CmdAcquire, &QPushButton::clicked, this, &FrmSeqInj::CmdAcquire_Click);

  CmdResetSeq = new QPushButton(&a);
  CmdResetSeq->setObjectName("CmdResetSeq");
  CmdResetSeq->setFont(comic);
  Twips::Posiziona(*CmdResetSeq, 120, 3600, 3615, 855);
  connect(CmdResetSeq, &QPushButton::clicked, this, &FrmSeqInj::CmdResetSeq_Click);

  LblOutGasTitolo = new QLabel(&a);
  LblOutGasTitolo->setObjectName("LblOutGasTitolo");
  LblOutGasTitolo->setFont(comic);
  LblOutGasTitolo->setAlignment(Qt::AlignCenter);
  LblOutGasTitolo->setAttribute(Qt::WA_TranslucentBackground);
  Twips::Posiziona(*LblOutGasTitolo, 4380, 120, 1335, 400);

  const QFont piccolo = DisegnoQt::Carattere("Comic Sans MS", 9.75, true);
  for (int c = 0; c < LogicaSequenza::CANALI; ++c) {
    QLabel* l = new QLabel(&a);
    l->setObjectName(QStringLiteral("LblNOut_%1").arg(c));
    l->setFont(piccolo);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setText(QStringLiteral("CH%1").arg(c + 1));
    Twips::Posiziona(*l, 4020, 653 + 480 * c, 495, 315);
    LblNOut[static_cast<size_t>(c)] = l;

    QComboBox* cmb = new QComboBox(&a);
    cmb->setObjectName(QStringLiteral("CmbNInj_%1").arg(c));
    cmb->setFont(comic);
    // Editable so that AggiornaSelezioni can show a text that is not one of the items, as it does
    // for a value outside the table.
    cmb->setEditable(true);
    // A typed text never becomes an output of its own.
    cmb->setInsertPolicy(QComboBox::NoInsert);
    Twips::Posiziona(*cmb, 4740, 600 + 480 * c, 1215, 465);
    // activated is emitted for a choice by the user, not for setCurrentIndex, so filling the boxes
    // from the model does not cause a write.
    connect(cmb, &QComboBox::activated, this, [this, c](int) { CmbNInj_Click(c); });
    CmbNInj[static_cast<size_t>(c)] = cmb;
  }

  DimensioniArea(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  Form_Load();
  hide();
}

void FrmSeqInj::Form_Load() {
  if (!amb_.Principale()->windowIcon().isNull()) setWindowIcon(amb_.Principale()->windowIcon());
  ImpostaCaption();
  CaricaLingua();
}

void FrmSeqInj::ImpostaCaption() {
  const ContestoLingue& l = amb_.Lingue;
  Caption(ModLingue::TestoSchermo(l.Font, l.Dizionario.VoceDizionario(0, 0) + VERSIONE));
}

// Returns the raw dictionary text; labels and buttons still need TestoSchermo for the display
// font.
std::string FrmSeqInj::Voce(int k) const {
  return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, marcatore_, k);
}

void FrmSeqInj::CaricaLingua() {
  const ContestoLingue& l = amb_.Lingue;
  marcatore_ = ModLingue::TrovaMarcatore(l.Dizionario, MARCATORE);
  // When the marker is not found, SeqOffsetLingua keeps its former value, while marcatore_ does
  // take the negative result.
  if (marcatore_ >= 0) SeqOffsetLingua = marcatore_;
  auto testo = [&](const std::string& s) { return ModLingue::TestoSchermo(l.Font, s); };
  LblOutGasTitolo->setText(testo(Voce(1)));
  CmdAcquire->setText(testo(Voce(3)));
  CmdResetSeq->setText(testo(Voce(8)));
  chkanticipato->setText(testo(Voce(9)));
  STR_IMPOSSIBILE = Voce(17);
  ModMain::ApplicaFontForm(*this, l.Font.Charset, l.Font.Nome);
  // Sized to its text once the program's font is on it.
  LblOutGasTitolo->adjustSize();
}

bool FrmSeqInj::ComandoInAttesa() const { return amb_.Comandi.SlotComandoPendente != 0; }

void FrmSeqInj::MostraMessaggio(const std::string& testo) {
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Nessuna, amb_.Titolo());
}

void FrmSeqInj::BloccoAggiornato(int32_t blocco) {
  if (blocco == BLOCCO_SERVIZIO) AggiornaSelezioni(true);
}

// With tutto the items are rebuilt for the current cylinder count; without it only values and
// texts change, so the boxes keep the items of the last full refresh. InAggiornamento makes
// CmbNInj_Click return while the boxes are being changed.
void FrmSeqInj::AggiornaSelezioni(bool tutto) {
  const ModelloEcu& m = amb_.Modello;
  const ContestoLingue& l = amb_.Lingue;
  InAggiornamento = true;
  LblSequenza->setText(QStringLiteral("-"));
  // The window always shows the channel column.
  DimensioniArea(3960 + 2175 + 180, ALTEZZA_PROGETTO);
  const int32_t n = LogicaSequenza::NumeroCilindri(m);
  for (int32_t c = 0; c < LogicaSequenza::CANALI; ++c) {
    QComboBox& cmb = *CmbNInj[static_cast<size_t>(c)];
    if (tutto) {
      cmb.clear();
      for (int32_t i = 1; i <= n; ++i) cmb.addItem(QString::number(i));
      cmb.setVisible(c < n);
    }
    LblNOut[static_cast<size_t>(c)]->setVisible(c < n);
    // The stored value is zero-based while the items start at "1": 2 shows "3". With four
    // cylinders the valid range is 0 to 3, so 4 or a negative value shows the dashes instead.
    const int32_t v = m.Valore(BLOCCO_SERVIZIO, LogicaSequenza::ELEMENTO_TABELLA + c);
    if (v < 0 || v > cmb.count() - 1) {
      // The index is cleared before the text is set, because changing the index rewrites the edit
      // field and would wipe the dashes.
      cmb.setCurrentIndex(-1);
      cmb.setEditText(QString::fromLatin1(TESTO_FUORI_TABELLA));
    } else {
      cmb.setCurrentIndex(v);
    }
  }
  const LogicaSequenza::TestiSequenza t = LogicaSequenza::Testi(m, Voce(2), Voce(5), Voce(6), Voce(7));
  LblOutGas->setText(ModLingue::TestoSchermo(l.Font, t.Uscite));
  LblSequenza->setText(ModLingue::TestoSchermo(l.Font, t.Sequenza));
  chkanticipato->setChecked(LogicaSequenza::SequenzaAnticipata(m));
  SonoAnticipato();
  InAggiornamento = false;
}

// Puts the box in line with the model as well as answering the question, so calling it has a
// visible effect.
bool FrmSeqInj::SonoAnticipato() {
  const bool anticipato = LogicaSequenza::SequenzaAnticipata(amb_.Modello);
  chkanticipato->setChecked(anticipato);
  return anticipato;
}

// A click writes nothing: the refresh sets the box back to what the model says, so it serves as an
// indicator.
void FrmSeqInj::chkanticipato_Click() { AggiornaSelezioni(true); }

// Only the changed channel is written. The box holds a zero-based index, so choosing "3" on CH1
// leads to ListaCanale(0, 2).
void FrmSeqInj::CmbNInj_Click(int index) {
  if (InAggiornamento || ComandoInAttesa()) return;
  if (index < 0 || index >= LogicaSequenza::CANALI) return;
  QComboBox& scelta = *CmbNInj[static_cast<size_t>(index)];
  const int uscita = scelta.currentIndex();
  // A typed text that names no item is no output: nothing to write.
  if (uscita < 0 || scelta.currentText() != scelta.itemText(uscita)) return;
  // Repeated outputs are allowed (two petrol channels on one gas output); only told.
  bool ripetuta = false;
  // Compares each visible pair once and stops at the first match; boxes beyond the cylinder count
  // are hidden and must not count as repeats.
  for (size_t i = 0; i < CmbNInj.size() && !ripetuta; ++i) {
    if (CmbNInj[i]->isHidden()) continue;
    for (size_t j = i + 1; j < CmbNInj.size(); ++j) {
      if (!CmbNInj[j]->isHidden() && CmbNInj[i]->currentText() == CmbNInj[j]->currentText()) {
        ripetuta = true;
        break;
      }
    }
  }
  if (ripetuta) MostraMessaggio(Voce(18) + "\r\n\r\n" + Voce(19));
  ComandiPendenti& comandi = amb_.Comandi;
  // The box may have let a command in: an edit never overwrites a waiting list.
  if (comandi.SlotComandoPendente != 0) return;
  comandi.ListaScritturaBlocco15 = LogicaSequenza::ListaCanale(index, uscita);
  comandi.RichiediComando(CP_SCRIVI_BLOCCO15, true);
}

// The two refusals come in order, each with its own message, and either one ends the attempt. The
// switch-over warning that follows only informs: the acquisition is requested even when it is
// shown.
void FrmSeqInj::CmdAcquire_Click() {
  if (ComandoInAttesa()) return;
  const ModelloEcu& m = amb_.Modello;
  if (LogicaSequenza::CilindroNonAcquisibile(m)) {
    MostraMessaggio(Voce(12));
    return;
  }
  if (!LogicaSequenza::CondizioneMarcia(m)) {
    MostraMessaggio(Voce(4));
    return;
  }
  const std::string avviso = LogicaSequenza::AvvisoCommutazione(m, amb_.Lingue.Dizionario);
  if (!avviso.empty()) MostraMessaggio(Voce(16) + "\r\n\r\n" + avviso);
  amb_.Comandi.RichiediComando(CP_ACQUISISCI_SEQUENZA, true);
}

// Needs the same running condition as the acquisition, then sends a ready-made list through the
// same block-15 command used for a single channel.
void FrmSeqInj::CmdResetSeq_Click() {
  if (ComandoInAttesa()) return;
  if (!LogicaSequenza::CondizioneMarcia(amb_.Modello)) {
    MostraMessaggio(Voce(4));
    return;
  }
  ComandiPendenti& comandi = amb_.Comandi;
  comandi.ListaScritturaBlocco15 = LogicaSequenza::ListaSequenzaNormale();
  comandi.RichiediComando(CP_SCRIVI_BLOCCO15, true);
}

void FrmSeqInj::Form_Activate() {
  ImpostaCaption();
  amb_.AbilitaDisabilitaForm(false);
}

void FrmSeqInj::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
  if (UnloadMode == UNLOAD_UTENTE) {
    // The pause and the page change belong to a close by the user alone. That close is cancelled
    // and becomes a hide, so the window is reused; the final AbilitaDisabilitaForm(true) runs for
    // every kind of unload and undoes the call in Form_Activate.
    ModLingue::AttendiMicrosecondi(10000);
    amb_.SelezioneScheda(SCHEDA_GESTIONE);
    Cancel = 1;
    hide();
  }
  amb_.AbilitaDisabilitaForm(true);
}

