#include <gtest/gtest.h>

#include <set>

#include "common/ComandoEcu.h"

TEST(ComandoEcu, Nomi) {
  EXPECT_EQ(ModComandi::NomeComando(0x01), "CMD_GET_ADR_VAR");
  EXPECT_EQ(ModComandi::NomeComando(CMD_READ_FIRMWARE), "CMD_READ_FIRMWARE");
  EXPECT_EQ(ModComandi::NomeComando(0x84), "CMD_ECUM_GEN");
  EXPECT_EQ(ModComandi::NomeComando(0x00), " XXXXXXXXXX ");
  EXPECT_EQ(ModComandi::NomeComando(0x85), " XXXXXXXXXX ");
  // The enumeration and the names agree where other code relies on them.
  EXPECT_EQ(CMD_READ_MEM1, 0x0C);
  EXPECT_EQ(CMD_WRT_MEM3, 0x11);
  EXPECT_EQ(CMD_SAVE_FLASH, 0x15);
  EXPECT_EQ(CMD_READ_MEM5, 0x31);
  EXPECT_EQ(CMD_READ_OBD_DATA, 0x44);
  EXPECT_EQ(CMD_DIAG_ATT, 0x5C);
  EXPECT_EQ(CMD_WRIT_CAMP_RIS, 0x68);
  EXPECT_EQ(CMD_READ_MEM7, 0x70);
  EXPECT_EQ(CMD_WRITE_COMP_MULTIAIR, 0x77);
  EXPECT_EQ(CMD_ECUM_GEN, 0x84);
  std::set<std::string> nomi;
  for (int c = 1; c <= 0x84; ++c) {
    std::string n = ModComandi::NomeComando(static_cast<uint8_t>(c));
    EXPECT_EQ(n.rfind("CMD_", 0), 0u) << c;
    nomi.insert(n);
  }
  EXPECT_EQ(nomi.size(), 132u);
}
