/*
 * Turns a one-byte command code into its name for display or logging by position in a constant
 * table. The table has no codes of its own: an entry's place is its code, so the order of the
 * entries is the whole mapping. Nothing is stored between calls and no code makes the lookup fail,
 * since those outside the table get a fixed filler text.
 */
#include "common/ComandoEcu.h"

#include <array>

namespace ModComandi {
namespace {

// Names of the codes 0x01 to 0x84, in code order.
constexpr std::array<const char*, 132> kNomi = {
    "CMD_GET_ADR_VAR",        "CMD_WRT_MEM_ZONE",        "CMD_READ_MEM_ZONE",      "CMD_SET_ECU_SLAVE",
    "CMD_SET_ECU_RUN",        "CMD_SET_ECU_PRG",         "CMD_ERASE_FLASH",        "CMD_WRT_FLASH_ZONE",
    "CMD_GET_ECO",            "CMD_WRT_FLASH_END",       "CMD_EOBD",               "CMD_READ_MEM1",
    "CMD_READ_MEM2",          "CMD_READ_MEM3",           "CMD_WRT_MEM1",           "CMD_WRT_MEM2",
    "CMD_WRT_MEM3",           "CMD_READ_TBL_COR",        "CMD_WRT_TBL_COR",        "CMD_CANC_ERR",
    "CMD_SAVE_FLASH",         "CMD_READ_TBL_ADT",        "CMD_WRT_TBL_ADT",        "CMD_READ_MEM4",
    "CMD_WRT_MEM4",           "CMD_READ_ERR",            "CMD_READ_SMPL_BNZ",      "CMD_READ_SMPL_GAS",
    "CMD_CANC_SMPL_BNZ",      "CMD_CANC_SMPL_GAS",       "CMD_READ_SMPL_BNZ1",     "CMD_READ_SMPL_GAS1",
    "CMD_READ_FIRMWARE",      "CMD_TEST_GO",             "CMD_TEST_KEY",           "CMD_TEST_INJX",
    "CMD_TEST_LEV",           "CMD_TEST_MAP",            "CMD_TEST_EVG",           "CMD_TEST_TMPGM",
    "CMD_TEST_TMP1",          "CMD_TEST_SW",             "CMD_READ_DCOL",          "CMD_WRIT_DCOL",
    "CMD_SAVE_RAM_COM",       "CMD_READ_MEM3_FL",        "CMD_READ_MEMT_FL",       "CMD_READ_DCOL_FL",
    "CMD_READ_MEM5",          "CMD_WRIT_MEM5",           "CMD_READ_MEM5_FL",       "CMD_TEST_CRT_INJ",
    "CMD_TEST_CAP_INJ",       "CMD_READ_COMP_RID_TEMP",  "CMD_READ_COMP_GAS_TEMP", "CMD_READ_COMP_PRES_GAS",
    "CMD_WRITE_COMP_RID_TEMP", "CMD_WRITE_COMP_GAS_TEMP", "CMD_WRITE_COMP_PRES_GAS", "CMD_READ_RIT_COMM",
    "CMD_WRIT_RIT_COMM",      "CMD_READ_FREEZE",         "CMD_CANC_ISTO",          "CMD_WRIT_ADAT",
    "CMD_READ_EMUS",          "CMD_WRIT_EMUS",           "CMD_READ_EMUS_FL",       "CMD_READ_OBD_DATA",
    "CMD_WRIT_OBD_DATA",      "CMD_READ_CMP_RID_FL",     "CMD_READ_CMP_GAS_FL",    "CMD_READ_CMP_PRES_FL",
    "CMD_READ_RIT_COMM_FL",   "CMD_READ_OBD_DATA_FL",    "CMD_READ_RPML",          "CMD_WRIT_RPML",
    "CMD_READ_RPML_FL",       "CMD_READ_TINJL",          "CMD_WRIT_TINJL",         "CMD_READ_TINJL_FL",
    "CMD_READ_DINST",         "CMD_WRIT_DINST",          "CMD_READ_DINST_FL",      "CMD_TEST_CAN_ISOL",
    "CMD_READ_SOH_COLL",      "CMD_WRIT_SOH_COLL",       "CMD_READ_TARB2",         "CMD_READ_TARG2",
    "CMD_READ_TARB3",         "CMD_READ_TARG3",          "CMD_READ_PERC_FL",       "CMD_DIAG_ATT",
    "CMD_READ_CMP_SMAG",      "CMD_WRIT_CMP_SMAG",       "CMD_READ_CMP_SMAG_FL",   "CMD_READ_MEDIAB",
    "CMD_READ_MEDIAG",        "CMD_READ_OBD_DAT2",       "CMD_WRIT_OBD_DAT2",      "CMD_READ_CAMP_GAS",
    "CMD_READ_CAMP_BEN",      "CMD_READ_CAMP_IST",       "CMD_READ_CAMP_RIS",      "CMD_WRIT_CAMP_RIS",
    "CMD_ERAS_SERVICE",       "CMD_READ_CAMPII_GAS",     "CMD_READ_CAMPII_BEN",    "CMD_WRIT_CAMPII_GAS",
    "CMD_WRIT_CAMPII_BEN",    "CMD_READ_MEM6",           "CMD_WRIT_MEM6",          "CMD_READ_MEM7",
    "CMD_WRT_MEM7",           "CMD_READ_CMP_VBAT",       "CMD_WRIT_CMP_VBAT",      "CMD_READ_MEM8",
    "CMD_WRIT_MEM8",          "CMD_READ_COMP_MULTIAIR",  "CMD_WRITE_COMP_MULTIAIR", "CMD_READ_EMUMAP",
    "CMD_WRIT_EMUMAP",        "CMD_READ_CMPX_RID",       "CMD_WRIT_CMPX_RID",      "CMD_READ_CMPX_GAS",
    "CMD_WRIT_CMPX_GAS",      "CMD_READ_CMPX_PRES_G",    "CMD_WRIT_CMPX_PRES_G",   "CMD_READ_CMPX_PRES_B",
    "CMD_WRIT_CMPX_PRES_B",   "CMD_WRIT_TAB_DAC",        "CMD_READ_TAB_DAC",       "CMD_ECUM_GEN",
};

}  // namespace

// The result is a new string, so the caller owns it and the table stays untouched. A name put in
// or taken out in the middle of the table would shift the name of every later code. The array
// size, the upper bound here and the table must change together: with fewer names than the size,
// the last entries would be null pointers, from which no string may be built.
std::string NomeComando(uint8_t codice) {
  // Codes start at 1 and the array at 0: 0x0C reads kNomi[11], "CMD_READ_MEM1", and 0x84 reads
  // kNomi[131], the last one. The lower bound matters as much as the upper, because code 0 would
  // give index -1.
  if (codice >= 0x01 && codice <= 0x84) return kNomi[codice - 1];
  // Reached by 0x00 and by 0x85 to 0xFF. The filler is not empty, so a caller cannot detect an
  // unknown code with an empty test.
  return " XXXXXXXXXX ";
}

}  // namespace ModComandi
