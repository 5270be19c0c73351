#pragma once
// The connect's notice that no firmware image is shipped for the ECU family, as the
// shipped dictionaries word it in Italian and in English (or the connect's own
// English text when the dictionary lacks it). Tests that let every other box fail
// them pass over this one.

#include <string>

inline bool AvvisoSenzaImmagine(const std::string& testo) {
  return testo.find("There is no firmware image for this ECU family") != std::string::npos ||
         testo.find("Non c'\xE8 alcuna immagine del firmware per questa famiglia di centraline") != std::string::npos;
}
