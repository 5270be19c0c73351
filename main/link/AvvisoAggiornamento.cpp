#include "main/link/AvvisoAggiornamento.h"

void AvvisoAggiornamento::Avvia(double adessoUs) {
  timerAttivo_ = true;
  if (oraNascondi_ < adessoUs + DURATA_DOPO_US) oraNascondi_ = adessoUs + DURATA_DOPO_US;
}

void AvvisoAggiornamento::Tick(double adessoUs, bool slotOccupato) {
  if (!timerAttivo_) return;
  visibile_ = true;
  etichettaOpaca_ = !etichettaOpaca_;
  if (slotOccupato) oraNascondi_ = adessoUs + DURATA_DOPO_US;
  if (adessoUs > oraNascondi_) {
    visibile_ = false;
    timerAttivo_ = false;
    oraNascondi_ = 0;
  }
}
