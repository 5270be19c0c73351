#pragma once
// The module services of the main tool that need the start-up's tables, dictionary
// or widgets: the combo fillers of the level-sensor and injector-type tables, the
// coefficient record applied to a map, and the error texts of the installation wizard.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "main/link/ServiziModulo.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/FileCoefficienti.h"
#include "main/startup/FileTabelle.h"

class QComboBox;

namespace ModMain {

// Clears the combo, then adds the name of every record in table order, so that an
// item's list index is its table index: a record with an empty name is passed over,
// and so is every record after it (its place would lie past the end of the list).
void RiempiComboDaTabella(QComboBox& combo, std::span<const RecSensLevel> tabella);

// One item of the injector-type combos and the type id behind it.
struct VoceTipoIniettore {
  std::string Testo;  // bytes, as the dictionary and the table file hold them
  int32_t Id = 0;
};

// The items of the injector-type combos, one per record in table order: the name,
// then " - " and dictionary entry 20 (LPG) for fuel 1 or entry 21 (CNG) for fuel 2,
// in the current language; any other fuel value, the name alone.
std::vector<VoceTipoIniettore> VociTipoIniettore(std::span<const RecTipoInj> tabella, const ClsLingue& dizionario);

// Fills the injector-type combo of the switching page and then that of the
// auto-calibration page with the same items (a null combo is passed over), and
// ElencoIdTipoIniettore with the ids, item by item.
void RiempiCmbTipoIniettore(const TabelleFile& tabelle, const ClsLingue& dizionario, DatiServiziModulo& dati,
                            QComboBox* cmbCommutazione, QComboBox* cmbAutoTaratura);

// The map resolution from block 3 (LeggiRisoluzioneMappa), then the record applied
// to the 24 x 23 map (main/startup's ApplicaCoefficientiMappa). False, the map
// unchanged, for a record without a divisor.
bool ApplicaCoefficientiMappa(const ModelloEcu& modello, DatiServiziModulo& dati,
                              std::span<int32_t, CELLE_MAPPA> mappa, const RecCoefficienti& record);

}  // namespace ModMain

namespace ModGsk {

// OffsetTestiErrore = the index after the language-0 entry "[GSK_Err2]", or -1 when
// the dictionary lacks it.
void TrovaTestiErrore(const ClsLingue& dizionario, DatiServiziModulo& dati);

// The wizard's text for an ECU error code, in the current language, from base =
// OffsetTestiErrore (looked up again at every call):
//   255 base; 254 base+1; 253 base+2, CR LF, base+3 (a = 0) or base+4;
//   252 base+5, CR LF, base+6 (b = 0) or base+7; 251 base+8;
//   250 base+9, CR LF, base+10 (c = 0) or base+11.
// Any other code, or a dictionary without the marker: an empty text.
std::string LeggiTestoErrore(const ClsLingue& dizionario, DatiServiziModulo& dati, uint8_t codice, int32_t a,
                             int32_t b, int32_t c);

}  // namespace ModGsk
