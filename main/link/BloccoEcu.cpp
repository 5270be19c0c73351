#include "main/link/BloccoEcu.h"

#include <array>
#include <utility>

namespace TipoVariabile {

int Larghezza(std::string_view tipo) {
  if (tipo == UB || tipo == SB) return 1;
  if (tipo == UW || tipo == SW) return 2;
  if (tipo == SL) return 4;
  return 0;
}

}  // namespace TipoVariabile

namespace {

struct VoceBlocco {
  std::string_view Nome;
  std::string_view Sezione;
};

constexpr std::array<VoceBlocco, NUMERO_BLOCCHI> kBlocchi = {{
    {"BLOCCO_IDENTITA", "[FW]"},
    {"BLOCCO_TEMPO_REALE", "[BLK_1]"},
    {"BLOCCO_STATO", "[BLK_2]"},
    {"BLOCCO_CONFIGURAZIONE", "[BLK_3]"},
    {"BLOCCO_ERRORI", "[ERROR_ECU]"},
    {"BLOCCO_COLLAUDO", "[COLL]"},
    {"BLOCCO_RITARDO_COMMUTAZIONE", "[RIT_COM]"},
    {"BLOCCO_COMP_RIDUTTORE", "[COM_RID]"},
    {"BLOCCO_COMP_GAS", "[COM_GAS]"},
    {"BLOCCO_COMP_PRESSIONE", "[COM_PRESS]"},
    {"BLOCCO_FREEZE_FRAME", "[FREEZE_FRAME]"},
    {"BLOCCO_EMULA_LAMBDA", "[EMULA_LAMBDA]"},
    {"BLOCCO_OBD_DATA", "[OBD_DATA]"},
    {"BLOCCO_COMP_SMAGRIMENTO", "[COM_SMAG]"},
    {"BLOCCO_OBD_TEMPI", "[OBD_DATA_DAT2]"},
    {"BLOCCO_SERVIZIO", "[BLK_6]"},
    {"BLOCCO_COMP_MULTIAIR", "[COM_MULTIAIR]"},
    {"BLOCCO_ARCHIVIO_INSTALLATORE", "[BLK_DINST]"},
    {"BLOCCO_OBD_DATA_VAR", "[OBD_DATA_VAR]"},
    {"BLOCCO_OBD_DAT3", "[OBD_DATA_DAT3]"},
    {"BLOCCO_OBD_ERR", "[OBD_ERR]"},
    {"BLOCCO_OBD_INFO_ERR", "[OBD_INFO_ERR]"},
}};

}  // namespace

std::string_view NomeBlocco(int32_t blocco) {
  return blocco >= 0 && blocco < NUMERO_BLOCCHI ? kBlocchi[static_cast<size_t>(blocco)].Nome : std::string_view{};
}

std::string_view SezioneBlocco(int32_t blocco) {
  return blocco >= 0 && blocco < NUMERO_BLOCCHI ? kBlocchi[static_cast<size_t>(blocco)].Sezione : std::string_view{};
}

int32_t RecBloccoEcu::Valore(int32_t elemento) const {
  return elemento >= 0 && elemento < NumeroVariabili() ? Valori[static_cast<size_t>(elemento)] : 0;
}

bool RecBloccoEcu::ImpostaValore(int32_t elemento, int32_t valore) {
  if (elemento < 0 || elemento >= NumeroVariabili()) return false;
  Valori[static_cast<size_t>(elemento)] = valore;
  return true;
}

void RecBloccoEcu::AggiungiVariabile(std::string tipo, int32_t offset, int32_t moltiplicatore) {
  Tipi.push_back(std::move(tipo));
  Offset.push_back(offset);
  Moltiplicatori.push_back(moltiplicatore);
  Valori.push_back(0);
}
