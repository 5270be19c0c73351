#pragma once
// Shared by the fuzz targets: a quiet message service (the readers show messages for
// bad input; they are answered with the first button and not printed, which would
// only slow the run), a private folder for the files a reader is given, and the
// check that turns a broken promise into a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Fuzz {

// This run's folder: created on first use, removed when the process ends.
const std::string& Cartella();

// Writes the bytes to <Cartella>/nome (replacing it) and returns the path.
std::string Scrivi(std::string_view nome, std::string_view dati);

// The input as text.
inline std::string_view Testo(const uint8_t* dati, size_t n) { return {reinterpret_cast<const char*>(dati), n}; }

// Stops the run (abort: libFuzzer keeps the input) when the condition does not hold.
void Verifica(bool condizione, const char* cosa);

// The number of messages shown since the start.
size_t MessaggiMostrati();

}  // namespace Fuzz
