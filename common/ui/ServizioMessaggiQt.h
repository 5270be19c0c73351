/*
 * Implements the ServizioMessaggi interface with Qt boxes, opened over a parent widget that can be
 * changed between calls.
 */
#pragma once
// Message boxes on screen.

#include "common/ServizioMessaggi.h"

class QWidget;

class ServizioMessaggiQt final : public ServizioMessaggi {
 public:
  explicit ServizioMessaggiQt(QWidget* genitore = nullptr) : genitore_(genitore) {}
  void ImpostaGenitore(QWidget* genitore) { genitore_ = genitore; }
  RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio pulsanti, IconaMessaggio icona,
                           const std::string& titolo) override;

 private:
  // Not owned here; null gives a box without a parent.
  QWidget* genitore_;
};
