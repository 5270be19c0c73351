// The firmware update through the tool's own link against the simulated second-line
// ECU on a pseudo-terminal, with made-up images over the installation's Flash.ini:
// whole updates with images older, equal and newer than the ECU's firmware; what is
// refused before anything is erased; each fault of the ECU ending in the failure
// state, and the retry that finishes the update; the time of the writing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "secondline/dialogs/LogicaFrmUpdate.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"
#include "tests/secondline/dialogs/FinteFrmUpdate.h"
#include "tests/secondline/support/BancoFirmware.h"
#include "tests/secondline/support/DizionariInstallati.h"
#include "tests/support/LimitiTempo.h"

using SimEcu::Guasto;

namespace {

std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

constexpr const char* DATA_ORA = "20240102_030405";

// What the ECU keeps beside its program: the update must give it back as it was.
struct MemoriaEcu {
  std::string Collaudo, Blocco2, Blocco3, Blocco7;
  bool operator==(const MemoriaEcu&) const = default;
};

struct BancoAggiornamento : BancoFirmware {
  VistaFinta vista;
  ConfigurazioneFinta configurazione;
  std::unique_ptr<LogicaFrmUpdate> f;
  MemoriaEcu prima;

  explicit BancoAggiornamento(const char* setCom = SETCOM_VELOCE) : BancoFirmware(setCom) {}

  // The ECU connected and read as the main window has it when the window opens: its
  // identity and the image's, blocks 2, 3 and 7, the commissioning data.
  void Apri() {
    ASSERT_TRUE(Connetti());
    ModComm::LeggiFirmwareEcu(*c);
    ModZU315::VerificaVersioneBlocco7(*c);
    for (uint8_t tipo : {2, 3, 6, 8}) ASSERT_TRUE(ModZU315::RichiediLetturaBlocco(*c, tipo)) << int(tipo);
    prima = Memoria();
    // Sending the configuration back writes the blocks as the tool holds them.
    configurazione.Invio = [this](const std::string&) {
      auto scrivi = [&](uint8_t comando, const std::string& dati) {
        return ModComm::InviaEAttendiRisposta(*c, ModBlck::CostruisciTramaEcu(0x41, 0x02, comando, dati));
      };
      return scrivi(CMD_WRT_MEM2, ModComm::EstraiDatiRisposta(c->Dati.Blocco2.Risposta)) &&
             scrivi(CMD_WRT_MEM3, ModComm::EstraiDatiRisposta(c->Dati.Blocco3.Risposta)) &&
             scrivi(CMD_WRT_MEM7, c->Dati.Blocco7) && ModZU315::InviaSalvaFlash(*c);
    };
    OpzioniFrmUpdate o;
    o.PassiRiavvio = 8;  // 0.8 s; the ECU is silent for 0.3 s
    o.DataOra = [] { return std::string(DATA_ORA); };
    f = std::make_unique<LogicaFrmUpdate>(*c, vista, configurazione, VoceFinta, o);
    f->Carica();
  }
  MemoriaEcu Memoria() {
    MemoriaEcu m;
    Ecu([&](SimEcu::ModelloSecondaLinea& s) { m = {s.Collaudo(), s.Blocco2(), s.Blocco3(), s.Blocco7()}; });
    return m;
  }
  // Next twice: the engine check, then the update.
  void Aggiorna() {
    f->Avanti();
    ASSERT_EQ(f->StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO) << vista.Messaggio;
    f->Avanti();
  }
  int Cancellazioni() {
    int n = 0;
    Ecu([&](SimEcu::ModelloSecondaLinea& s) { n = s.FlashProgramma()->Cancellazioni; });
    return n;
  }
  std::string IdentitaSimulata() {
    std::string id;
    Ecu([&](SimEcu::ModelloSecondaLinea& s) { id = s.Identita(); });
    return id;
  }
  // The position of the first frame of that command in the transcript (-1 none).
  long Posizione(uint8_t comando) const {
    const auto s = sim->Scambi();
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i].Richiesta.size() >= 4 && static_cast<uint8_t>(s[i].Richiesta[3]) == comando) return static_cast<long>(i);
    return -1;
  }
  std::string Radice(const char* relativo) const { return c->CartellaRadice + relativo; }
};

size_t BlocchiNonVuoti(const std::string& immagine) {
  size_t n = 0;
  for (size_t k = 0; k < immagine.size(); k += 128)
    n += immagine.substr(k, 128).find_first_not_of('\xFF') != std::string::npos;
  return n;
}

}  // namespace

// A whole update leaves the image in every zone of the ECU's flash; restarted, the ECU
// tells the image's identity and has its commissioning data and configuration as
// before. With equal versions the configuration goes through Upda.Xar; otherwise a
// dated copy is kept and the fuel's default is sent.
namespace {

struct CasoImmagine {
  const char* Nome;
  const char* Versione;
  int Giorno, Mese, Anno;
  bool Uguale;
  bool Metano;  // the ECU is set up for CNG
};

class AggiornamentoCompleto : public testing::TestWithParam<CasoImmagine> {};

void PrintTo(const CasoImmagine& k, std::ostream* os) { *os << k.Nome; }

}  // namespace

INSTANTIATE_TEST_SUITE_P(Immagini, AggiornamentoCompleto,
                         testing::Values(CasoImmagine{"Vecchia", "02.04", 3, 3, 2009, false, true},
                                         CasoImmagine{"UgualeCostruitaDopo", "02.05", 1, 2, 2011, true, false},
                                         CasoImmagine{"Nuova", "02.06", 1, 2, 2011, false, false}),
                         [](const auto& i) { return std::string(i.param.Nome); });

TEST_P(AggiornamentoCompleto, FlashIdentitaCollaudoEConfigurazione) {
  const CasoImmagine& k = GetParam();
  BancoAggiornamento b;
  const std::string id = b.ScriviImmagine(k.Versione, k.Giorno, k.Mese, k.Anno);
  if (k.Metano)
    b.Ecu([](SimEcu::ModelloSecondaLinea& s) {
      s.Blocco3()[CampiSecondaLinea::Blocco3::OPZIONI] |= CampiSecondaLinea::Blocco3::BIT_METANO;
    });
  b.Apri();
  EXPECT_TRUE(b.vista.Avanti);
  EXPECT_EQ(b.vista.RilascioEcu, "02.05 - 14/12/2010");
  b.sim->AzzeraScambi();
  b.Aggiorna();
  ASSERT_EQ(b.f->StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << b.f->Errore();
  EXPECT_FALSE(b.vista.Avanti);
  EXPECT_TRUE(b.vista.EscVisibile);
  EXPECT_FALSE(b.vista.PassoVisibile || b.vista.BarraVisibile_);

  const std::string attesa = b.ImmagineAttesa();
  EXPECT_TRUE(b.FlashEcu() == attesa) << "the flash differs from the image";
  EXPECT_EQ(b.IdentitaSimulata(), id);
  EXPECT_EQ(b.c->Comm.FirmwareEcu, b.c->Comm.FirmwareFle);
  EXPECT_EQ(b.vista.RilascioEcu, b.vista.RilascioFile);
  EXPECT_TRUE(b.Memoria() == b.prima) << "commissioning data or configuration not as before";

  // The frames on the wire, in their order.
  ASSERT_EQ(b.Distinte(CMD_READ_DCOL_FL).size(), 1u);
  EXPECT_EQ(Hex(b.Distinte(CMD_READ_DCOL_FL)[0].Richiesta), "4102033070");
  ASSERT_EQ(b.Distinte(CMD_SET_ECU_PRG).size(), 1u);
  EXPECT_EQ(Hex(b.Distinte(CMD_SET_ECU_PRG)[0].Richiesta), "410204060041");
  ASSERT_EQ(b.Distinte(CMD_ERASE_FLASH).size(), 1u);
  EXPECT_EQ(Hex(b.Distinte(CMD_ERASE_FLASH)[0].Richiesta), "410204070040");
  ASSERT_EQ(b.Distinte(CMD_WRT_FLASH_END).size(), 1u);
  EXPECT_EQ(Hex(b.Distinte(CMD_WRT_FLASH_END)[0].Richiesta), "4102030A4A");
  const auto scritture = b.Distinte(CMD_WRT_FLASH_ZONE);
  EXPECT_EQ(scritture.size(), BlocchiNonVuoti(attesa));
  for (const auto& s : scritture) {
    ASSERT_EQ(s.Richiesta.size(), 137u);
    EXPECT_EQ(static_cast<uint8_t>(s.Richiesta[2]), 0x87);
  }
  const auto ritorno = b.Distinte(CMD_WRIT_DCOL);
  ASSERT_EQ(ritorno.size(), 1u);
  EXPECT_EQ(ritorno[0].Richiesta.size(), 21u);
  EXPECT_EQ(ritorno[0].Richiesta.substr(4, 16), b.prima.Collaudo);
  EXPECT_LT(b.Posizione(CMD_READ_DCOL_FL), b.Posizione(CMD_SET_ECU_PRG));
  EXPECT_LT(b.Posizione(CMD_SET_ECU_PRG), b.Posizione(CMD_ERASE_FLASH));
  EXPECT_LT(b.Posizione(CMD_ERASE_FLASH), b.Posizione(CMD_WRT_FLASH_ZONE));
  EXPECT_LT(b.Posizione(CMD_WRT_FLASH_ZONE), b.Posizione(CMD_WRT_FLASH_END));
  EXPECT_LT(b.Posizione(CMD_WRT_FLASH_END), b.Posizione(CMD_WRIT_DCOL));

  if (k.Uguale) {
    EXPECT_EQ(b.configurazione.Salvati, std::vector<std::string>{b.Radice("\\LNG\\Upda.Xar")});
    EXPECT_EQ(b.configurazione.Inviati, std::vector<std::string>{b.Radice("\\LNG\\Upda.Xar")});
    EXPECT_EQ(b.vista.Messaggio, "<40>\r\n\r\n<41>");
  } else {
    const std::string copia = b.Radice("\\LNG\\Upda_20240102_030405.Xar");
    EXPECT_EQ(b.configurazione.Salvati, std::vector<std::string>{copia});
    EXPECT_EQ(b.configurazione.Inviati,
              std::vector<std::string>{b.Radice(k.Metano ? "\\LNG\\DefaultCng.Xar" : "\\LNG\\Default.Xar")});
    EXPECT_NE(b.vista.Messaggio.find("LNG/Upda_20240102_030405.Xar"), std::string::npos) << b.vista.Messaggio;
  }
  EXPECT_EQ(b.vista.Passi.front(), "Inizialization (max 0.5 s)");
  EXPECT_EQ(b.vista.Passi.back(), "End UpGrade ");
  EXPECT_EQ(b.vista.LarghezzaMassima, 6090 - 90);

  // Esc: closed, and every block to be read again.
  b.c->Richieste.EcuVerificata = false;
  b.f->Esc();
  EXPECT_EQ(b.f->UscitaFinestra(), LogicaFrmUpdate::Uscita::RileggiEcu);
  EXPECT_EQ(b.vista.Chiusure, 1);
  const RichiesteEcu& r = b.c->Richieste;
  EXPECT_TRUE(r.EcuVerificata);
  EXPECT_TRUE(r.RICH_LEGGI_MEM1 && r.RICH_LEGGI_BLOCCO2 && r.RICH_LEGGI_BLOCCO3 && r.RICH_LEGGI_TABELLA_COR &&
              r.RICH_LEGGI_COMPENSAZIONI && r.RICH_LEGGI_COLLAUDO && r.RICH_LEGGI_BLOCCO7);
  EXPECT_TRUE(b.c->Dati.Blocco7.empty());
  EXPECT_TRUE(b.c->Dati.RicaricaPagineBlocco3);
}

// What stops the update before anything is erased, each leaving the ECU untouched.
TEST(AggiornamentoEcu, RifiutiPrimaDellaCancellazione) {
  const struct {
    const char* Caso;
    std::function<void(BancoAggiornamento&)> Prepara;
    int16_t Stato;      // after Next
    const char* Testo;  // in the window's message
    bool NienteSalvato = false;  // not even the configuration file was written
  } casi[] = {
      {"the engine turns",
       [](BancoAggiornamento& b) {
         b.Ecu([](SimEcu::ModelloSecondaLinea& s) { s.AvviaMotore([] { return int64_t{0}; }); });
       },
       LogicaFrmUpdate::STATO_ATTESA, "<46>"},
      {"the live data are not read",
       [](BancoAggiornamento& b) { b.sim->GuastoComando(CMD_READ_MEM1, Guasto::Silenzioso(), -1); },
       LogicaFrmUpdate::STATO_ATTESA, "<43>"},
      {"a short commissioning reply",
       [](BancoAggiornamento& b) {
         b.Ecu([](SimEcu::ModelloSecondaLinea& s) { s.Collaudo() = std::string(10, '\x11'); });
       },
       LogicaFrmUpdate::STATO_PRONTO, "could not be read whole"},
      {"the configuration not saved", [](BancoAggiornamento& b) { b.configurazione.SalvaRiesce = false; },
       LogicaFrmUpdate::STATO_PRONTO, "could not be saved"},
      {"an image of another project",
       [](BancoAggiornamento& b) { b.ScriviImmagine("02.06", 1, 2, 2011, "P905 CUSTA C0002"); },
       LogicaFrmUpdate::STATO_PRONTO, "for project C0002, the ECU for project C0001"},
      {"an image without a project code", [](BancoAggiornamento& b) { b.ScriviImmagine("02.06", 1, 2, 2011, "P905"); },
       LogicaFrmUpdate::STATO_PRONTO, "names no project"},
      // The configuration kept is the ECU's, read now: one that cannot be read whole
      // is not saved.
      {"block 3 not read",
       [](BancoAggiornamento& b) { b.sim->GuastoComando(CMD_READ_MEM3, Guasto::ConEsito(254), -1); },
       LogicaFrmUpdate::STATO_PRONTO, "The ECU's block 3 could not be read: its configuration was not saved", true},
      {"the correction table not read",
       [](BancoAggiornamento& b) { b.sim->GuastoComando(CMD_READ_TBL_COR, Guasto::Silenzioso(), -1); },
       LogicaFrmUpdate::STATO_PRONTO, "The ECU's correction table could not be read", true},
      {"block 3 not read, in Italian",
       [](BancoAggiornamento& b) {
         b.c->Dizionario.TestiDizionario = DizionariInstallati::Voci("Italiano.diz");
         b.sim->GuastoComando(CMD_READ_MEM3, Guasto::ConEsito(254), -1);
       },
       LogicaFrmUpdate::STATO_PRONTO,
       "Non si \xE8 potuto leggere il blocco 3 della centralina: la sua configurazione non \xE8 stata salvata e non "
       "\xE8 stato cancellato niente.",
       true},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Caso);
    BancoAggiornamento b;
    b.ScriviImmagine("02.06", 1, 2, 2011);
    b.Apri();
    k.Prepara(b);
    b.sim->AzzeraScambi();
    b.f->Avanti();
    if (k.Stato == LogicaFrmUpdate::STATO_PRONTO) {
      ASSERT_EQ(b.f->StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO) << b.vista.Messaggio;
      b.f->Avanti();
    }
    EXPECT_EQ(b.f->StatoAggiornamento(), k.Stato);
    EXPECT_NE(b.vista.Messaggio.find(k.Testo), std::string::npos) << b.vista.Messaggio;
    EXPECT_TRUE(b.vista.Avanti);
    if (k.NienteSalvato) EXPECT_TRUE(b.configurazione.Salvati.empty());
    EXPECT_TRUE(b.Di(CMD_SET_ECU_PRG).empty());
    EXPECT_TRUE(b.Di(CMD_ERASE_FLASH).empty());
    EXPECT_EQ(b.Cancellazioni(), 0);
  }
}

// Each fault of the ECU ends in the failure state: the reason told, Next offered
// again, never "update ended". Where the flash was written, a retry without the fault
// finishes the update with the commissioning data of the first run.
namespace {

struct CasoGuasto {
  const char* Nome;
  std::function<void(BancoAggiornamento&)> Guasto;
  const char* Testo;
  bool Cancellata;         // the flash was erased
  uint8_t ComandoAssente;  // a command the update never got to (0: none)
  bool Riprova;            // a retry without the fault finishes the update
};

class GuastoAggiornamento : public testing::TestWithParam<CasoGuasto> {};

void PrintTo(const CasoGuasto& k, std::ostream* os) { *os << k.Nome; }

const CasoGuasto CASI_GUASTO[] = {
    {"ModoProgrammazioneRifiutato",
     [](BancoAggiornamento& b) { b.sim->GuastoComando(CMD_SET_ECU_PRG, Guasto::ConEsito(254), -1); },
     "did not enter programming mode", false, CMD_ERASE_FLASH, false},
    {"ModoProgrammazioneRifiutatoInItaliano",
     [](BancoAggiornamento& b) {
       b.c->Dizionario.TestiDizionario = DizionariInstallati::Voci("Italiano.diz");
       b.sim->GuastoComando(CMD_SET_ECU_PRG, Guasto::ConEsito(254), -1);
     },
     "Inizialization: la centralina non \xE8 entrata nel modo di programmazione; non \xE8 stato cancellato niente.",
     false, CMD_ERASE_FLASH, false},
    {"CancellazioneRifiutata",
     [](BancoAggiornamento& b) { b.sim->GuastoComando(CMD_ERASE_FLASH, Guasto::ConEsito(254), -1); },
     "erase of the flash was not confirmed", false, CMD_WRT_FLASH_ZONE, false},
    {"BloccoRifiutatoTreVolteSi",
     [](BancoAggiornamento& b) {
       b.Ecu([](SimEcu::ModelloSecondaLinea& s) { s.FlashProgramma()->IndirizzoRifiutato = 0xFF4000; });
     },
     "block at address FF4000 was not written", true, CMD_WRT_FLASH_END, true},
    {"EcuFuoriDalModoFlash",
     [](BancoAggiornamento& b) {
       // The tool learns of it after the fifth block the ECU took.
       auto n = std::make_shared<int>(0);
       b.timer->DopoTick = [&b, n](uint8_t prima) {
         ClsComm& p = b.c->Comm;
         if (prima == COM_ATTESA && p.ComState == COM_LIBERA && p.EcuState == ECU_FLASH && ++*n == 5)
           p.EcuState = ECU_RUN;
       };
     },
     "left flash mode", true, CMD_WRT_FLASH_END, true},
    {"FineScritturaRifiutata",
     [](BancoAggiornamento& b) { b.sim->GuastoComando(CMD_WRT_FLASH_END, Guasto::ConEsito(254), -1); },
     "did not confirm the end of the writing", true, CMD_WRIT_DCOL, true},
    {"IdentitaDiversaDopoIlRiavvio",
     [](BancoAggiornamento& b) {
       // This ECU keeps its identity elsewhere than the image puts it.
       b.Ecu([&b](SimEcu::ModelloSecondaLinea& s) {
         std::vector<SimEcu::ZonaFlashSecondaLinea> z;
         for (const auto& k : b.zone) z.push_back({k.Inizio, k.Fine});
         s.AbilitaFlash(z, 0xFFE100);
       });
     },
     "After the restart the ECU reports", true, CMD_WRIT_DCOL, false},
    {"CollaudoNonRiscritto",
     [](BancoAggiornamento& b) { b.sim->GuastoComando(CMD_WRIT_DCOL, Guasto::ConEsito(254), -1); },
     "commissioning data were not written back", true, 0, true},
    {"ConfigurazioneNonRiscritta", [](BancoAggiornamento& b) { b.configurazione.InviaRiesce = false; },
     "Default.Xar was not written to the ECU", true, 0, true},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Guasti, GuastoAggiornamento, testing::ValuesIn(CASI_GUASTO),
                         [](const auto& i) { return std::string(i.param.Nome); });

TEST_P(GuastoAggiornamento, FinisceNelloStatoDiErrore) {
  const CasoGuasto& k = GetParam();
  BancoAggiornamento b;
  b.ScriviImmagine("02.06", 1, 2, 2011);
  b.Apri();
  k.Guasto(b);
  b.sim->AzzeraScambi();
  b.Aggiorna();
  EXPECT_EQ(b.f->StatoAggiornamento(), LogicaFrmUpdate::STATO_PRONTO);
  EXPECT_NE(b.vista.Messaggio.find("<43>"), std::string::npos) << b.vista.Messaggio;
  EXPECT_NE(b.f->Errore().find(k.Testo), std::string::npos) << b.f->Errore();
  EXPECT_TRUE(b.vista.Avanti && b.vista.AvantiAbilitato && b.vista.EscVisibile);
  EXPECT_FALSE(b.vista.PassoVisibile || b.vista.BarraVisibile_);
  EXPECT_EQ(b.Cancellazioni(), k.Cancellata ? 1 : 0);
  if (k.ComandoAssente) {
    EXPECT_TRUE(b.Di(k.ComandoAssente).empty());
  }
  EXPECT_EQ(b.configurazione.Inviati.size(), b.configurazione.InviaRiesce ? 0u : 1u);
  if (!k.Riprova) return;

  b.sim->RimuoviGuasti();
  b.timer->DopoTick = nullptr;
  b.configurazione.InviaRiesce = true;
  b.Ecu([](SimEcu::ModelloSecondaLinea& s) { s.FlashProgramma()->IndirizzoRifiutato.reset(); });
  b.sim->AzzeraScambi();
  b.f->Avanti();
  ASSERT_EQ(b.f->StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << b.f->Errore();
  EXPECT_TRUE(b.FlashEcu() == b.ImmagineAttesa());
  EXPECT_TRUE(b.Memoria() == b.prima);
  // What the first run kept is used: the ECU's wiped commissioning data are not read.
  EXPECT_TRUE(b.Di(CMD_READ_DCOL_FL).empty());
  EXPECT_EQ(b.configurazione.Salvati.size(), 1u);
}

// No to the question after a block failed three times: the window closes and the ECU
// is read again; the writing was not ended.
TEST(AggiornamentoEcu, BloccoRifiutatoNoChiudeLaFinestra) {
  BancoAggiornamento b;
  b.ScriviImmagine("02.06", 1, 2, 2011);
  b.Apri();
  b.Ecu([](SimEcu::ModelloSecondaLinea& s) { s.FlashProgramma()->IndirizzoRifiutato = 0xFF0100; });
  b.messaggi.Rispondi(RispostaMessaggio::No);
  b.Aggiorna();
  EXPECT_EQ(b.f->StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO);
  EXPECT_EQ(b.f->UscitaFinestra(), LogicaFrmUpdate::Uscita::RileggiEcu);
  EXPECT_EQ(b.vista.Chiusure, 1);
  ASSERT_FALSE(b.messaggi.Mostrati().empty());
  EXPECT_EQ(b.messaggi.Mostrati().back().Testo, "\r\nCOMUNICATION ERROR, SEND MESSAGE\r\nYES TO CONTINUE!");
  EXPECT_EQ(b.messaggi.Mostrati().back().Titolo, "FrmUpdate - ScaricaFirmwareDefaultParametri ");
  EXPECT_TRUE(b.Di(CMD_WRT_FLASH_END).empty());
  // Three tries at the refused block, then nothing more was written.
  size_t alRifiutato = 0;
  for (const auto& s : b.Di(CMD_WRT_FLASH_ZONE)) alRifiutato += Hex(s.Richiesta.substr(4, 4)) == "00FF0100";
  EXPECT_GE(alRifiutato, 3u);
  EXPECT_EQ(Hex(b.Di(CMD_WRT_FLASH_ZONE).back().Richiesta.substr(4, 4)), "00FF0100");
}

// The 64 KB of the installation's zones, no block all 0xFF: from the first block's
// arrival to the last reply's end no longer than the frames' time on the wire + 10 %.
TEST(AggiornamentoEcu, TempoDiScrittura64KB) {
  BancoAggiornamento b;
  b.ScriviImmagine("02.06", 1, 2, 2011);
  b.Apri();
  b.sim->AzzeraScambi();
  b.Aggiorna();
  ASSERT_EQ(b.f->StatoAggiornamento(), LogicaFrmUpdate::STATO_FINITO) << b.f->Errore();
  const auto scritture = b.Distinte(CMD_WRT_FLASH_ZONE);
  ASSERT_EQ(scritture.size(), 512u);
  const double misurato = static_cast<double>(scritture.back().TempiRisposta.back() -
                                              scritture.front().TempiRichiesta.front());
  const double filo = 512 * (137.0 + 6.0) * 10.0 / 38400.0 * 1e6;  // request and reply on the wire
  std::printf("64 KB: %.2f s for 512 blocks (%.2f ms a block; on the wire %.2f ms a block)\n", misurato / 1e6,
              misurato / 512 / 1000, filo / 512 / 1000);
  EXPECT_LE(misurato, filo * 1.1 * LimitiTempo::LENTEZZA);
}
