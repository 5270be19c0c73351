/*
 * Joins the simulated ECU and the tool's own link over one temporary folder, so a test can write
 * an image, run an update and compare bytes. The zones read from Flash.ini are shared by the ECU's
 * flash, the image generator and both readers, which walk them in the same order so their strings
 * compare directly. The constructor leaves the port to be opened while Connetti runs the pump.
 */
#include "tests/secondline/support/BancoFirmware.h"

#include <gtest/gtest.h>

#include "common/ModCript.h"
#include "common/platform/Orologio.h"
#include "tests/secondline/support/RinviiEcu.h"
#include "tools/ecusim/ModelloEcu.h"

BancoFirmware::BancoFirmware(const char* setCom, int64_t riavvioUs) {
  Piattaforma::ImpostaAtteseFini(true);
  const std::string zoneIni = LeggiTutto(std::string(GSK_SOURCE_DIR) + "/data/ZU740/BIN/Flash.ini");
  cartella.Scrivi("BIN/Flash.ini", zoneIni);
  // The start address comes from characters 1 to 8 and the end from the last 8. In an 18-character
  // line that is 1 to 8 and 10 to 17; shorter lines are skipped.
  for (const std::string& r : ModCript::DividiRighe(zoneIni))
    if (r.size() >= 18)
      zone.push_back({static_cast<uint32_t>(std::stoul(r.substr(1, 8), nullptr, 16)),
                      static_cast<uint32_t>(std::stoul(r.substr(r.size() - 8), nullptr, 16))});
  EXPECT_FALSE(zone.empty());
  if (setCom) cartella.Scrivi("BIN/SetCom.ini", setCom);

  SimEcu::OpzioniSimulatore o;
  o.Famiglia = SimEcu::FamigliaEcu::SecondaLinea;
  o.RitardoRiavvioUs = riavvioUs;
  sim = std::make_unique<SimEcu::SimulatoreEcu>(o);
  std::string e;
  EXPECT_TRUE(sim->Avvia(&e)) << e;
  EXPECT_TRUE(sim->CollegaCom(porte.Com, 3, &e)) << e;
  std::vector<SimEcu::ZonaFlashSecondaLinea> z;
  for (const auto& s : zone) z.push_back({s.Inizio, s.Fine});
  Ecu([&](SimEcu::ModelloSecondaLinea& m) { m.AbilitaFlash(z); });

  c = std::make_unique<ContestoSecondaLinea>(cartella.Percorso());
  c->Comm.ReadSetCom("\\BIN\\SetCom.ini");
  timer = std::make_unique<TimerCollegamento>(*c);
  pompa = std::make_unique<PompaCollegamento>(*timer);
}

// The pump goes while the timer and context it runs on still exist. The waits setting is global,
// so it is put back for later tests.
BancoFirmware::~BancoFirmware() {
  c->Comm.ComState = COM_OFFLINE;
  c->Comm.CloseComPort();
  pompa.reset();
  sim->Ferma();
  Piattaforma::ImpostaAtteseFini(false);
}

void BancoFirmware::IdentitaEcu(const char* versione, int giorno, int mese, int anno, const char* descrizione) {
  bool ok = false;
  Ecu([&](SimEcu::ModelloSecondaLinea& m) { ok = m.ImpostaIdentita(versione, giorno, mese, anno, descrizione); });
  EXPECT_TRUE(ok) << versione;
}

std::string BancoFirmware::ScriviImmagine(const char* versione, int giorno, int mese, int anno, const char* descrizione,
                                          uint32_t seme) {
  // Both parts are read as hexadecimal: "02.10" gives 2 and 16.
  unsigned v1 = 0, v2 = 0;
  EXPECT_EQ(std::sscanf(versione, "%x.%x", &v1, &v2), 2) << versione;
  const std::string id = GeneraFirmware::Identita(static_cast<uint8_t>(v1), static_cast<uint8_t>(v2), giorno, mese,
                                                  anno, descrizione);
  immagine = GeneraFirmware::ImmaginePiena(zone, id, 0xFFE000, seme);
  immagine.IndirizzoInFondo = true;
  cartella.Scrivi("BIN/EcuInj905.frh", GeneraFirmware::TestoInChiaro(GeneraFirmware::Righe(immagine)));
  return id;
}

bool BancoFirmware::Connetti(int64_t massimoUs) {
  return pompa->EseguiFinche(
      [&] { return c->Comm.ComState == COM_LIBERA && c->Comm.IsOpen() && !c->Comm.WDogPresente; }, massimoUs);
}

std::string BancoFirmware::ImmagineAttesa() const {
  std::string t;
  for (const auto& z : zone) t += GeneraFirmware::ImmagineAttesa(immagine, z.Inizio, z.Fine);
  return t;
}

std::string BancoFirmware::FlashEcu() {
  std::string t;
  Ecu([&](SimEcu::ModelloSecondaLinea& m) {
    // Fine is the zone's last byte, hence the + 1: 0xFF0000 to 0xFF00FF is 0x100 bytes.
    for (const auto& z : zone) t += m.FlashProgramma()->Leggi(z.Inizio, z.Fine - z.Inizio + 1);
  });
  return t;
}

std::vector<SimEcu::Scambio> BancoFirmware::Di(uint8_t comando) const {
  std::vector<SimEcu::Scambio> v;
  // The command is the fourth byte, so shorter frames are passed over. The cast keeps commands
  // from 0x80 up from comparing as negative.
  for (const auto& s : sim->Scambi())
    if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == comando) v.push_back(s);
  return v;
}

std::vector<SimEcu::Scambio> BancoFirmware::Distinte(uint8_t comando) const {
  std::vector<SimEcu::Scambio> v;
  // Repeats are dropped from the whole log before the command filter, so frames of other commands
  // in between still count.
  for (const auto& s : RinviiEcu::SenzaRinvii(sim->Scambi()))
    if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == comando) v.push_back(s);
  return v;
}
