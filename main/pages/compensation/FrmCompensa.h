#pragma once
// The compensation tables page (SCHEDA_COMPENSAZIONI): five two-row grids with
// their enable boxes and the lean-out threshold combo over LogicaCompensazioni.
// Edits never change the block table: they rebuild the pending write frames and
// post the compensation write for the edited table.
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <array>
#include <cstdint>

#include "main/pages/compensation/LogicaCompensazioni.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"


class FrmCompensa final : public FormPagina {
  Q_OBJECT

 public:
  FrmCompensa(const AmbientePagina& ambiente, QWidget* genitore);

  // Blocks to page (the page's AggiornaSelezioni role); posts nothing.
  void AggiornaTabelledaVettori();
  // Page to pending frames; posts nothing.
  void AggiornaVettoridaTabelle();
  // Caption and colours of an enable box, each set only when it differs.
  void AggiornaCheckBox(QCheckBox* box);

  // Enable-box captions and grid headers from the "[FrmCompensaTbl]" section.
  void CaricaLingua() override;
  void AggiornaSelezioni() override { AggiornaTabelledaVettori(); }
  void AggiornaRealTime() override;

  // The enable box of table n (1..5) clicked: the box already shows its new state.
  void ChkGriglia_Click(int32_t numero);
  // A plus/minus key on the current cell of table n's grid: one step, then the
  // table write request. False when nothing was done.
  bool TastoGriglia(int32_t numero, int codiceTasto, int shift);

  std::array<QTableWidget*, 5> Griglie{};
  std::array<QCheckBox*, 5> Abilitazioni{};
  QComboBox* CmbSmagAcc = nullptr;
  std::string TestoAbilitato = "ON";
  std::string TestoDisabilitato = "OFF";
  int16_t AggiornamentoInCorso = 0;

 private:
  Compensazioni::StatoCompensazioni LeggiPagina() const;
  bool Rifiutato();

  AmbientePagina amb_;
};
