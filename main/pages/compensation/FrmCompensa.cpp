#include "main/pages/compensation/FrmCompensa.h"

#include <QGridLayout>
#include <QPalette>

#include "common/ModGlobFunct.h"
#include "common/ui/TestoQt.h"
#include "main/link/ServiziModulo.h"
#include "main/startup/ModLingue.h"

using namespace Compensazioni;

namespace {
QColor Colore(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
}  // namespace

FrmCompensa::FrmCompensa(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FrmCompensa"), amb_(ambiente) {
  auto* layout = new QGridLayout(this);
  for (int i = 0; i < 5; ++i) {
    auto* g = new QTableWidget(2, COLONNE_GRIGLIA, this);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < COLONNE_GRIGLIA; ++col) g->setItem(r, col, new QTableWidgetItem);
    Griglie[static_cast<size_t>(i)] = g;
    auto* box = new QCheckBox(this);
    Abilitazioni[static_cast<size_t>(i)] = box;
    const int32_t numero = i + 1;
    connect(box, &QCheckBox::clicked, this, [this, numero] { ChkGriglia_Click(numero); });
    layout->addWidget(box, i, 0);
    layout->addWidget(g, i, 1);
  }
  CmbSmagAcc = new QComboBox(this);
  for (int32_t v : VociSogliaSmagrimento()) CmbSmagAcc->addItem(QString::number(v));
  layout->addWidget(CmbSmagAcc, 5, 1);
}

void FrmCompensa::CaricaLingua() {
  const int16_t m = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, "[FrmCompensaTbl]");
  auto voce = [&](int k) { return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, m, k); };
  TestoAbilitato = voce(5);
  TestoDisabilitato = voce(19);
  const std::array<int, 5> assi{15, 15, 17, 18, 17};
  for (size_t i = 0; i < 5; ++i) {
    Griglie[i]->item(0, 0)->setText(TestoQt::DaByte(voce(assi[i])));
    Griglie[i]->item(1, 0)->setText(TestoQt::DaByte(voce(16)));
  }
}

void FrmCompensa::AggiornaTabelledaVettori() {
  StatoCompensazioni stato;
  RiempiDaBlocchi(amb_.Modello, ModGlobFunct::SeparatoreDecimale(), stato);
  AggiornamentoInCorso = -1;
  for (size_t i = 0; i < 5; ++i) {
    for (int r = 0; r < 2; ++r)
      for (int col = 1; col < COLONNE_GRIGLIA; ++col)
        Griglie[i]->item(r, col)->setText(
            TestoQt::DaByte(stato.Griglie[i].Celle[static_cast<size_t>(r)][static_cast<size_t>(col)]));
    Abilitazioni[i]->setChecked(stato.Abilitata[i]);
  }
  CmbSmagAcc->setCurrentIndex(stato.SogliaSmagrimento ? CmbSmagAcc->findText(QString::number(*stato.SogliaSmagrimento))
                                                      : -1);
  AggiornamentoInCorso = 0;
}

StatoCompensazioni FrmCompensa::LeggiPagina() const {
  StatoCompensazioni stato;
  for (size_t i = 0; i < 5; ++i) {
    for (int r = 0; r < 2; ++r)
      for (int col = 1; col < COLONNE_GRIGLIA; ++col)
        stato.Griglie[i].Celle[static_cast<size_t>(r)][static_cast<size_t>(col)] =
            TestoQt::AByte(Griglie[i]->item(r, col)->text());
    stato.Abilitata[i] = Abilitazioni[i]->isChecked();
  }
  if (CmbSmagAcc->currentIndex() >= 0) stato.SogliaSmagrimento = CmbSmagAcc->currentText().toInt();
  return stato;
}

void FrmCompensa::AggiornaVettoridaTabelle() {
  CostruisciTrame(amb_.Modello, LeggiPagina(), ModGlobFunct::SeparatoreDecimale(), amb_.Globali.FwNuovoHw3,
                  amb_.Comandi);
}

void FrmCompensa::AggiornaCheckBox(QCheckBox* box) {
  const bool on = box->isChecked();
  const QString testo = TestoQt::DaByte(on ? TestoAbilitato : TestoDisabilitato);
  if (box->text() != testo) box->setText(testo);
  const QColor sfondo = Colore(on ? 0xFF00 : 0xFF);
  const QColor penna = Colore(on ? 0 : 0xFFFFFF);
  QPalette p = box->palette();
  if (p.color(QPalette::Window) != sfondo || p.color(QPalette::WindowText) != penna) {
    p.setColor(QPalette::Window, sfondo);
    p.setColor(QPalette::WindowText, penna);
    box->setAutoFillBackground(true);
    box->setPalette(p);
  }
}

void FrmCompensa::AggiornaRealTime() {
  for (QCheckBox* box : Abilitazioni) AggiornaCheckBox(box);
}

bool FrmCompensa::Rifiutato() {
  ComandiPendenti& comandi = amb_.Comandi;
  return ModMain::VerificaSospensioneAdattivita(
      amb_.Modello, amb_.ServiziModulo, amb_.Pagine, amb_.Tabelle.ChiediSospensioneAdattivita, [&comandi] {
        ModMain::PreparaSospensioneAdattivita(comandi.ListaScritturaBlocco2);
        comandi.RichiediComando(CP_SCRIVI_BLOCCO2, true);
      });
}

void FrmCompensa::ChkGriglia_Click(int32_t numero) {
  if (AggiornamentoInCorso == -1) return;
  QCheckBox* box = Abilitazioni[static_cast<size_t>(numero - 1)];
  if (Rifiutato()) {
    AggiornamentoInCorso = -1;
    box->setChecked(!box->isChecked());
    AggiornamentoInCorso = 0;
    return;
  }
  AggiornaVettoridaTabelle();
  RichiediScritturaTabella(amb_.Comandi, numero);
}

bool FrmCompensa::TastoGriglia(int32_t numero, int codiceTasto, int shift) {
  if (!TastoPasso(codiceTasto)) return false;
  QTableWidget* g = Griglie[static_cast<size_t>(numero - 1)];
  const int riga = g->currentRow();
  const int colonna = g->currentColumn();
  if (riga < 0 || riga > 1 || colonna < 1) return false;
  if (Rifiutato()) return false;
  const auto& t = Tabella(numero);
  const std::string sep = ModGlobFunct::SeparatoreDecimale();
  const StatoCompensazioni stato = LeggiPagina();
  const auto& griglia = stato.Griglie[static_cast<size_t>(numero - 1)];
  const bool mill = riga == 0 && t.AsseInMillesimi;
  const int32_t v = LeggiCella(TestoQt::AByte(g->item(riga, colonna)->text()), mill, sep);
  const int32_t nuovo = PassoCella(t, griglia, riga, colonna, v, codiceTasto, shift, sep);
  g->item(riga, colonna)->setText(TestoQt::DaByte(TestoCella(nuovo, mill, t.DecimaliAsse, sep)));
  AggiornaVettoridaTabelle();
  RichiediScritturaTabella(amb_.Comandi, numero);
  return true;
}
