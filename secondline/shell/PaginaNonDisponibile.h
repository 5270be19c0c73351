#pragma once
// The placeholder of a page the program has not built: it says so in the middle of
// its tab.

#include <QString>

#include "secondline/shell/PaginaZU740.h"

class QLabel;

class PaginaNonDisponibile final : public PaginaZU740 {
  Q_OBJECT

 public:
  PaginaNonDisponibile(IdPagina id, QWidget* genitore);
  bool Segnaposto() const override { return true; }
  QString Testo() const;

 private:
  QLabel* testo_ = nullptr;
};
