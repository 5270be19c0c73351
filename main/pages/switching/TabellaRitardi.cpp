#include "main/pages/switching/TabellaRitardi.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTableWidget>
#include <algorithm>

#include "common/ModGlobFunct.h"
#include "common/ui/DisegnoQt.h"
#include "main/link/ComandiPendenti.h"
#include "main/startup/ApplicaFont.h"

namespace {

constexpr int RIGA_TEMPERATURA = 0;
constexpr int RIGA_RITARDO = 1;
constexpr int COLONNE = LogicaRitardi::NUMERO_PAIA + 1;

// The plus and minus keys, main keyboard and keypad (with or without Shift).
bool TastoPiu(int k) { return k == Qt::Key_Plus || k == Qt::Key_Equal; }
bool TastoMeno(int k) { return k == Qt::Key_Minus || k == Qt::Key_Underscore; }

QTableWidgetItem* Cella(QTableWidget& g, int riga, int colonna) {
  QTableWidgetItem* c = g.item(riga, colonna);
  if (!c) {
    c = new QTableWidgetItem;
    c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    g.setItem(riga, colonna, c);
  }
  return c;
}

}  // namespace

TabellaRitardi::TabellaRitardi(const AmbientePagina& ambiente, QWidget* genitore) : QWidget(genitore), amb_(ambiente) {
  setObjectName("TabellaRitardi");
  Attendi = [](double us) { ModGlobFunct::AttendiMicrosecondi(us); };

  GrdTemp = new QTableWidget(2, COLONNE, this);
  GrdTemp->setObjectName("GrdTemp");
  GrdTemp->horizontalHeader()->hide();
  GrdTemp->verticalHeader()->hide();
  GrdTemp->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The row titles take a quarter of the width, the eight pairs share the rest.
  GrdTemp->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  GrdTemp->horizontalHeader()->setMinimumSectionSize(1);
  GrdTemp->verticalHeader()->setMinimumSectionSize(1);
  GrdTemp->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  GrdTemp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GrdTemp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GrdTemp->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdTemp->setSelectionMode(QAbstractItemView::NoSelection);
  GrdTemp->setFont(DisegnoQt::Carattere("Comic Sans MS", 10, true));
  for (int r = 0; r < 2; ++r) {
    // Column 0 holds the row titles: fixed, grey, never the current cell.
    QTableWidgetItem* titolo = Cella(*GrdTemp, r, 0);
    titolo->setFlags(Qt::NoItemFlags);
    titolo->setBackground(QColor(192, 192, 192));
    titolo->setForeground(Qt::black);
    for (int c = 1; c < COLONNE; ++c) {
      QTableWidgetItem* cella = Cella(*GrdTemp, r, c);
      cella->setTextAlignment(Qt::AlignCenter);
      cella->setForeground(Qt::black);
    }
  }
  GrdTemp->installEventFilter(this);
  GrdTemp->viewport()->installEventFilter(this);
  connect(GrdTemp, &QTableWidget::currentCellChanged, this, [this](int riga, int colonna, int rigaPrima, int colonnaPrima) {
    if (QTableWidgetItem* prima = GrdTemp->item(rigaPrima, colonnaPrima); prima && colonnaPrima > 0)
      prima->setBackground(palette().color(QPalette::Base));
    if (riga >= 0 && colonna >= 0) EvidenziaCellaGriglia();
  });

  CmbTempZero = new QComboBox(this);
  CmbTempZero->setObjectName("CmbTempZero");
  CmbTempZero->hide();
  RiempiCmbTempZero();
  CaricaLingua();
}

void TabellaRitardi::CaricaLingua() {
  const ContestoLingue& lingue = amb_.Lingue;
  Cella(*GrdTemp, RIGA_TEMPERATURA, 0)->setText(ModLingue::TestoSchermo(lingue.Font, lingue.Voce(VOCE_TITOLO_TEMPERATURA)));
  Cella(*GrdTemp, RIGA_RITARDO, 0)->setText(ModLingue::TestoSchermo(lingue.Font, lingue.Voce(VOCE_TITOLO_RITARDO)));
  ModMain::ApplicaFontForm(*this, lingue.Font.Charset, lingue.Font.Nome);
}

void TabellaRitardi::RiempiCmbTempZero() {
  CmbTempZero->clear();
  for (int i = 0; i <= COLONNE - 2; ++i) CmbTempZero->addItem(QString::number(i));
  CmbTempZero->setCurrentIndex(LogicaRitardi::ZERO_PREDEFINITO);
}

const RecBloccoEcu* TabellaRitardi::Blocco6() const {
  const auto& t = amb_.Modello.TabellaBlocchi;
  if (t.size() <= static_cast<size_t>(BLOCCO_RITARDO_COMMUTAZIONE)) return nullptr;
  return &t[BLOCCO_RITARDO_COMMUTAZIONE];
}

LogicaRitardi::Celle TabellaRitardi::CelleMostrate() const {
  LogicaRitardi::Celle celle;
  for (int c = 1; c < COLONNE; ++c) {
    const size_t i = static_cast<size_t>(c - 1);
    if (const QTableWidgetItem* t = GrdTemp->item(RIGA_TEMPERATURA, c)) celle.Temperature[i] = t->text().toStdString();
    if (const QTableWidgetItem* r = GrdTemp->item(RIGA_RITARDO, c)) celle.Ritardi[i] = r->text().toStdString();
  }
  return celle;
}

void TabellaRitardi::MostraCelle(const LogicaRitardi::Celle& celle) {
  for (int c = 1; c < COLONNE; ++c) {
    const size_t i = static_cast<size_t>(c - 1);
    Cella(*GrdTemp, RIGA_TEMPERATURA, c)->setText(QString::fromStdString(celle.Temperature[i]));
    Cella(*GrdTemp, RIGA_RITARDO, c)->setText(QString::fromStdString(celle.Ritardi[i]));
  }
}

void TabellaRitardi::AggiornaDaBlocco(QComboBox* cmbSwtchRitardo) {
  const RecBloccoEcu* b = Blocco6();
  if (!b) return;
  LogicaRitardi::Celle celle = CelleMostrate();
  const bool uniforme = LogicaRitardi::CelleDaBlocco(*b, celle);
  MostraCelle(celle);
  if (cmbSwtchRitardo) {
    if (uniforme) {
      std::vector<std::string> voci;
      for (int i = 0; i < cmbSwtchRitardo->count(); ++i) voci.push_back(cmbSwtchRitardo->itemText(i).toStdString());
      if (const std::optional<int> scelta = LogicaRitardi::VoceRitardoUniforme(voci, celle.Ritardi[0]))
        cmbSwtchRitardo->setCurrentIndex(*scelta);
    } else {
      cmbSwtchRitardo->setCurrentIndex(-1);
    }
  }
  RipristinaCellaGriglia();
}

void TabellaRitardi::AggiornaCelle() {
  const RecBloccoEcu* b = Blocco6();
  if (!b) return;
  LogicaRitardi::Celle celle = CelleMostrate();
  LogicaRitardi::CelleDaBlocco(*b, celle);
  MostraCelle(celle);
  RipristinaCellaGriglia();
}

void TabellaRitardi::CmbSwtchRitardo_Click(const std::string& voce) {
  for (int c = 1; c < COLONNE; ++c) Cella(*GrdTemp, RIGA_RITARDO, c)->setText(QString::fromStdString(voce));
  ScriviRitardi();
}

void TabellaRitardi::TraslaTabellaTemperature(int32_t t, RecBloccoEcu& blocco) {
  const int z = CmbTempZero->currentIndex() >= 0 ? CmbTempZero->currentIndex() : LogicaRitardi::ZERO_PREDEFINITO;
  LogicaRitardi::TraslaTabellaTemperature(t, blocco, z);
}

bool TabellaRitardi::ScriviRitardi() {
  const RecBloccoEcu* b = Blocco6();
  if (!b) return false;
  const std::string trama = LogicaRitardi::TramaRitardi(*b, CelleMostrate());
  if (trama.empty()) return false;
  ComandiPendenti& comandi = amb_.Comandi;
  comandi.TramaScritturaBlocco6 = trama;
  return comandi.RichiediComando(CP_SCRIVI_RITARDI_COMMUTAZIONE, true);
}

// ---- Highlight --------------------------------------------------------------------------

void TabellaRitardi::EvidenziaCellaGriglia() {
  if (GrdTemp->currentColumn() <= 0) return;
  if (QTableWidgetItem* c = GrdTemp->currentItem()) {
    c->setBackground(QColor(255, 255, 0));
    c->setForeground(Qt::black);
  }
}

void TabellaRitardi::RipristinaCellaGriglia() {
  if (GrdTemp->currentColumn() <= 0) return;
  if (QTableWidgetItem* c = GrdTemp->currentItem()) {
    c->setBackground(palette().color(QPalette::Base));
    c->setForeground(Qt::black);
  }
}

// ---- Keys -------------------------------------------------------------------------------

bool TabellaRitardi::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == GrdTemp) {
    switch (evento->type()) {
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(evento);
        TastoGiu(k->key(), k->modifiers(), k->isAutoRepeat());
        // Esc and the other keys go on to the page.
        if (TastoPiu(k->key()) || TastoMeno(k->key()) || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
          return true;
        break;
      }
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(evento);
        TastoSu(k->key(), k->isAutoRepeat());
        if (TastoPiu(k->key()) || TastoMeno(k->key()) || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
          return true;
        break;
      }
      case QEvent::FocusIn: EvidenziaCellaGriglia(); break;
      case QEvent::FocusOut: RipristinaCellaGriglia(); break;
      default: break;
    }
  } else if (oggetto == GrdTemp->viewport() && evento->type() == QEvent::MouseButtonPress) {
    EvidenziaCellaGriglia();
  }
  return QWidget::eventFilter(oggetto, evento);
}

void TabellaRitardi::TastoGiu(int tasto, Qt::KeyboardModifiers modificatori, bool ripetuto) {
  // The keyboard's own repeat while a key is held: the stepping loop is running.
  if (tasto == Qt::Key_Shift || RegolazioneInCorso || ripetuto) return;
  if (!TastoPiu(tasto) && !TastoMeno(tasto)) return;
  if (InAggiornamento && InAggiornamento()) return;
  const Qt::KeyboardModifiers stato = modificatori & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  RegolaCella(TastoPiu(tasto), stato == Qt::ShiftModifier);
}

void TabellaRitardi::TastoSu(int tasto, bool ripetuto) {
  // Qt pairs every repeated press with a release; only the real release ends the loop.
  if (ripetuto) return;
  RegolazioneInCorso = false;
  if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
    if (InAggiornamento && InAggiornamento()) return;
    ValoreDaDialogo();
  }
}

void TabellaRitardi::RegolaCella(bool piu, bool soloShift) {
  const int riga = GrdTemp->currentRow();
  const int colonna = GrdTemp->currentColumn();
  if (riga < 0 || colonna <= 0) return;
  const bool rigaRitardo = riga == RIGA_RITARDO;
  QPointer<TabellaRitardi> vivo(this);
  RegolazioneInCorso = true;
  QTableWidgetItem* cella = Cella(*GrdTemp, riga, colonna);
  int32_t n = LogicaRitardi::Intero(cella->text().toStdString()).value_or(0);
  do {
    n = LogicaRitardi::Passo(n, piu, soloShift, rigaRitardo);
    cella->setText(QString::number(n));
    if (Attendi) Attendi(ATTESA_PASSO_US);
    if (!vivo) return;
  } while (RegolazioneInCorso);
  ScriviRitardi();
}

void TabellaRitardi::ValoreDaDialogo() {
  if (!ChiediValore) return;
  const int riga = GrdTemp->currentRow();
  const int colonna = GrdTemp->currentColumn();
  if (riga < 0 || colonna <= 0) return;
  const SoglieDialogoRitardi soglie{255, -255, 100, -100, 127, -127};
  QPointer<TabellaRitardi> vivo(this);
  const RispostaDialogoRitardi risposta = ChiediValore(soglie);
  if (!vivo) return;
  QTableWidgetItem* cella = Cella(*GrdTemp, riga, colonna);
  const double attuale = LogicaRitardi::Intero(cella->text().toStdString()).value_or(0);
  const std::optional<int32_t> v =
      LogicaRitardi::ValoreDaDialogo(risposta.Operazione, risposta.Valore, attuale, riga == RIGA_RITARDO);
  if (!v) return;
  cella->setText(QString::number(*v));
  ScriviRitardi();
}

// ---- Size -------------------------------------------------------------------------------

void TabellaRitardi::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  GrdTemp->setGeometry(rect());
  GrdTemp->setColumnWidth(0, std::max(1, width() / 4));
}

void TabellaRitardi::ResizaGriglia() {
  // Fits when both rows are as high as the font and the row titles fit their column.
  const QSize lato = GrdTemp->size();
  const int colonnaTitoli = GrdTemp->columnWidth(0);
  auto entra = [&](int punti) {
    QFont f = GrdTemp->font();
    f.setPointSize(punti);
    const QFontMetrics m(f);
    int titolo = 0;
    for (int r = 0; r < 2; ++r)
      if (const QTableWidgetItem* t = GrdTemp->item(r, 0)) titolo = std::max(titolo, m.horizontalAdvance(t->text()));
    const int altezzaRiga = m.height() + 4;
    return lato.height() >= altezzaRiga * 2 && colonnaTitoli >= titolo + 6;
  };
  GrdTemp->setUpdatesEnabled(false);
  int punti = std::max(1, GrdTemp->font().pointSize());
  if (entra(punti)) {
    while (punti < FONT_MAX && entra(punti + 1)) ++punti;
  } else {
    while (punti > FONT_MIN && !entra(punti)) --punti;
  }
  QFont f = GrdTemp->font();
  f.setPointSize(punti);
  GrdTemp->setFont(f);
  GrdTemp->setUpdatesEnabled(true);
}
