#pragma once
// The rules of the installer archive window (FrmArchivioDatiInstallatore), free of
// widgets: the order of its eight rows (newest first, empty records last) and the
// texts of a row.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/startup/ClsLingue.h"
#include "main/startup/ModArchivioDatiInstallatore.h"

namespace LogicaArchivio {

inline constexpr std::string_view MARCATORE = "[FrmDatiInst]";
// What an empty row shows in its code, date and time columns.
inline constexpr std::string_view TESTO_RIGA_VUOTA = " --- ";

// The text padded on the left with the first character of riempi up to lunghezza
// characters; a longer text, or an empty riempi, leaves it as it is.
std::string LeadingChar(std::string_view testo, int32_t lunghezza, std::string_view riempi);

// Archive index shown in each row: the greatest stamp first (empty records count 0),
// the first index on equal keys.
using OrdineRighe = std::array<int32_t, ModArchivioDatiInstallatore::NUMERO_RECORD>;
OrdineRighe Ordina(const ModArchivioDatiInstallatore::ArchivioInstallatore& a);

// The window's texts after its marker (entries +1 .. +10).
struct TestiFinestra {
  std::string TipoTaratura, TipoParametri, TipoVuoto, TipoAltro;
  std::string TitoloId, TitoloCodice, TitoloData, TitoloOra, TitoloTipo;
  std::string Didascalia;
};
TestiFinestra CaricaTesti(const ClsLingue& dizionario);

struct TestiRiga {
  std::string Id, CodicePc, Data, Ora, Tipo;
};
// Row riga (0..7) showing record r.
TestiRiga Riga(int32_t riga, const ModArchivioDatiInstallatore::RecArchivioInstallatore& r, const TestiFinestra& t);

}  // namespace LogicaArchivio
