#pragma once
// The ECU's memory layout, learnt from the same settings file the main tool reads
// (the "[MSG]" entries of SetBrm.ini, plain or scrambled): for every block the read
// command (byte 4 of its request frame), its variables and so its data length, and
// the identities the file lists under "[FIRMWARE]" and "[VersioneEcuFault]".
//
// The simulator finds elements by offset and type only; it does not use the main
// tool's block codec, so a fault in the codec cannot hide behind the same fault here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SimEcu {

enum class TipoVariabile { UB, SB, UW, SW, SL, Sconosciuto };

struct Variabile {
  std::string Tipo;  // as written ("UB", ...)
  TipoVariabile Genere = TipoVariabile::Sconosciuto;
  int Offset = 0;    // 1-based position in the reply frame (6 = first data byte)
  int Moltiplicatore = 0;
};

struct DefinizioneBlocco {
  int Numero = 0;  // place in the file: the block number
  int Id = 0;
  std::string Nome;
  std::string Richiesta;  // request frame bytes
  std::optional<uint8_t> ComandoLettura;
  std::vector<Variabile> Variabili;
  int LunghezzaDati = 0;  // reply data bytes the variables cover
};

struct VoceIdentita {
  std::string Identita;  // bytes of the reply frame the entry gives
  int Famiglia = 0;
};

struct Definizioni {
  std::vector<DefinizioneBlocco> Blocchi;
  std::vector<VoceIdentita> Firmware;
  std::vector<VoceIdentita> EcuFault;
};

// Reads the file through the suite's settings reader. Nothing, with the reason in
// errore, when the file cannot be read or a definition cannot describe an ECU block
// (data longer than a reply carries, a variable before the data, two blocks read by
// the same command).
std::optional<Definizioni> CaricaDefinizioni(const std::string& percorso, std::string& errore);

// The same on lines already read.
std::optional<Definizioni> AnalizzaDefinizioni(const std::vector<std::string>& righe, std::string& errore);

// Data bytes a variable reaches: an "SL" at offset P spans P+1..P+4, the others span
// their own width from P. 0 for an unknown type.
int FineVariabile(const Variabile& v);

// The raw value of a variable in a block's data bytes (the reply frame without its
// five head bytes and its checksum), read as the main tool's decoder reads it: "UW"
// and "SW" low byte first, "SL" as two high-byte-first words, less significant word
// first. Nothing when the data are too short or the type is unknown.
std::optional<int64_t> LeggiElemento(std::string_view dati, const Variabile& v);

// Stores a raw value so that LeggiElemento gives it back (truncated to the width).
// False when the data are too short or the type is unknown.
bool ScriviElemento(std::string& dati, const Variabile& v, int64_t valore);

}  // namespace SimEcu
