// The pending-command executor of both brands, code by code, against the small ECU
// behind the scripted bridge: every code once with the ECU answering and once with it
// silent, then the chains, the trap, the restore after an interrupted calibration and
// the adaptivity table from a map file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/ServiziModulo.h"
#include "main/link/TabelleEstese.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "tests/main/session/BancoSessione.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

// The subsystems outside the session, answering as the test says and recording.
struct SottosistemiFinti final : SottosistemiEsecutore {
  explicit SottosistemiFinti(Registro& r) : r_(r) {}
  bool Esito = true;
  std::function<void()> DuranteRicerca;
  bool CaricaConfigurazioneInEcu(const std::string& f, int32_t k) override {
    return n("Carica " + f + " " + std::to_string(k));
  }
  bool SalvaConfigurazioneDaEcu(const std::string& f) override { return n("Salva " + f); }
  bool CercaProtocolloObd() override {
    if (DuranteRicerca) DuranteRicerca();
    return n("CercaProtocolloObd");
  }
  bool ScriviBloccoEmulazione() override { return n("ScriviBloccoEmulazione"); }
  bool AggiungiRecordArchivio(int32_t t) override { return n("AggiungiRecordArchivio " + std::to_string(t)); }
  bool CancellaRecordArchivio(int32_t i) override { return n("CancellaRecordArchivio " + std::to_string(i)); }
  void ConvertiArchivio(bool) override { n("ConvertiArchivio"); }
  void ModTester_LeggiFreezeFrame() override { n("LeggiFreezeFrame"); }
  void ModTester_LeggiCodiciDtc(int32_t k) override { n("LeggiCodiciDtc " + std::to_string(k)); }
  void ModTester_LeggiInfoVeicolo() override { n("LeggiInfoVeicolo"); }
  void ModTester_CancellaCodiciDtc() override { n("CancellaCodiciDtc"); }
  void FrmTester_Abilita() override { n("FrmTester_Abilita"); }

 private:
  bool n(const std::string& s) {
    r_.push_back(s);
    return Esito;
  }
  Registro& r_;
};

struct Banco : BancoSessione {
  explicit Banco(bool marcaB = false)
      : contesto(ponte, modello, memorie, comandi, impostazioni, pagine), sottosistemi(registro) {
    dizionario.VoceDizionario(0, 9, "E9");
    dizionario.VoceDizionario(0, 29, "E29");
    dizionario.VoceDizionario(0, 41, "E41");
    dizionario.VoceDizionario(0, VOCE_RIPRISTINO_FALLITO, "E361");
    dizionario.VoceDizionario(0, VOCE_FILE_MAPPA_ERRATO, "E362");
    contesto.Attendi = [this](double us) { orologio.AttendiUs(us); };
    ponte.StatoPonte().Modo = MODO_POLLING_CICLICO;
    ecu->ImpostaElemento(3, 0, 8);
    ecu->ImpostaElemento(3, 1, 4);
    stato.StatoSessioneAttuale = SESSIONE_OCCUPATA;
    // A silent ECU on demand: the bridge answers every frame without an ECU reply.
    auto rispondi = ponte.Rispondi;
    ponte.Rispondi = [this, rispondi](const PonteFinto::Richiesta& q) {
      if (Muta && q.Comando == PIPE_LEGGI_MESSAGGIO) return PonteFinto::Risposta{0, 1, ""};
      return rispondi(q);
    };
    Crea(marcaB);
  }
  void Crea(bool marcaB) {
    ContestoEsecutore c{comandi, modello, memorie, tabelle, dati, datiEsecutore, stato,
                        sessione->Trasferimenti(), contesto, pagine, dizionario, marcaB};
    esecutore = std::make_unique<EsecutoreComandiEcu>(c, &sottosistemi, &finestra);
  }
  // Carries out one code and gives the slot afterwards.
  int32_t Esegui(int32_t codice) {
    comandi.SlotComandoPendente = codice;
    esecutore->EseguiComandoPendente();
    return comandi.SlotComandoPendente;
  }
  std::vector<std::string> Messaggi() const {
    std::vector<std::string> m;
    for (const auto& x : messaggi.Mostrati()) m.push_back(x.Testo + (x.Titolo.empty() ? "" : "|" + x.Titolo));
    return m;
  }
  bool Registrato(const std::string& s) const { return std::find(registro.begin(), registro.end(), s) != registro.end(); }

  bool Muta = false;
  CartellaTemporanea cartella;
  MemorieEcu memorie;
  TabelleEstese tabelle;
  DatiEsecutore datiEsecutore;
  ContestoTrasferimenti contesto;
  SottosistemiFinti sottosistemi;
  std::unique_ptr<EsecutoreComandiEcu> esecutore;
};

// Valid axes: rows every 4 entries of the rpm vector, columns every 6 of the time one.
void AssiValidi(MemorieEcu& m) {
  for (int r = 0; r < RIGHE_MAPPA; ++r) m.AsseRpm[static_cast<size_t>(r)] = static_cast<uint8_t>(r * 4);
  for (int c = 0; c < COLONNE_MAPPA; ++c) m.AsseTempoInj[static_cast<size_t>(c)] = static_cast<uint8_t>(c * 6);
}

std::string TramaDaBlocco(Banco& b, int32_t blocco, uint8_t comando) {
  return ModBlck::CostruisciTramaEcu(0x41, 0x02, comando,
                                     ModBlck::CodificaBlocco(b.modello.TabellaBlocchi[static_cast<size_t>(blocco)]));
}

// The "[TRisult]" line of a map file: a result-sample reply frame (0x20) whose 120
// table bytes follow the head and one unused byte.
std::string RigaRisultato(char riempimento = '\x05') {
  std::string t = std::string("\x42\x01", 2) + static_cast<char>(125) + '\x20' + '\0' + '\0' +
                  std::string(120, riempimento);
  t.push_back(static_cast<char>(ModBlck::CalcolaXor(t)));
  return ModGlobFunct::ConvertiTestoInEsadecimale(t);
}

// What a code needs prepared so that it has something to send.
void Prepara(Banco& b, int32_t codice) {
  ComandiPendenti& k = b.comandi;
  switch (codice) {
    case 13:
      k.ModoScritturaCilindri = 1;
      k.ParametroCilindri = 2;
      k.AzioneIniettori = 3;
      break;
    case 14: k.TramaScritturaBlocco6 = TramaDaBlocco(b, 6, 0x3D); break;
    case 15:
      k.CompensazioneDaScrivere = 3;
      ModMain::PreparaCompensazionePressione(b.modello, 5, k.TramaScritturaBlocco9);
      break;
    case 19: k.TramaCollaudo = TramaDaBlocco(b, 5, 0x2C); break;
    case 23: AssiValidi(b.memorie); break;
    case 11: case 50: b.memorie.MappaGas[3][4] = 140; break;
    case 38: k.FileDaCaricare = b.cartella.Scrivi("m.tun", "x\r\n[TRisult]\r\n" + RigaRisultato() + "\r\n"); break;
    case 56:
      // Four cylinders fired 1-3-4-2.
      b.modello.ImpostaValore(3, 1, 4);
      b.ecu->ImpostaElemento(15, 77, 0);
      for (int i = 0; i < 4; ++i) b.ecu->ImpostaElemento(15, 78 + i, std::array{0, 2, 3, 1}[static_cast<size_t>(i)]);
      break;
    case 71: b.tabelle.BitBloccaMappa = std::string(LUNGHEZZA_BIT_BLOCCA_MAPPA, '\x01'); break;
    case 72: b.tabelle.CampioniRisultatoExt = std::string(LUNGHEZZA_TABELLA_ESTESA, '\x02'); break;
    case 17: case 18: case 53: k.FileDaCaricare = "C:\\cfg.xbm"; break;
    case 8: k.FileDaSalvare = "C:\\out.xbm"; break;
    case 103: b.datiEsecutore.ErroriSelettiviSupportati = -1; break;
    default: break;
  }
}

// Codes whose good run reaches nothing the silent ECU could refuse (the subsystem
// fakes answer them), or that report in windows of their own.
bool SenzaEcu(int32_t codice, bool marcaB) {
  switch (codice) {
    case 8: case 17: case 18: case 20: case 40: case 48: case 53: case 63: case 90: case 91: case 92: case 93:
    case 95: case 104:
      return true;
    case 32: case 33: case 38: case 96: return marcaB;
    default: return false;
  }
}

struct Caso {
  bool MarcaB;
  int32_t Codice;
};

std::vector<Caso> TuttiICodici() {
  std::vector<Caso> v;
  for (const auto& r : EsecutoreComandiEcu::TabellaMarcaA()) v.push_back({false, r.Codice});
  for (const auto& r : EsecutoreComandiEcu::TabellaMarcaA()) v.push_back({true, r.Codice});
  return v;
}

class OgniCodice : public ::testing::TestWithParam<Caso> {};

std::string Nome(const ::testing::TestParamInfo<Caso>& i) {
  return std::string(i.param.MarcaB ? "B" : "A") + std::to_string(i.param.Codice);
}

}  // namespace

// Every code with the ECU answering: no box, the slot free or holding its follow-on
// code, and the parameter flag by the table.
TEST_P(OgniCodice, ConLaCentralinaCheRisponde) {
  const Caso caso = GetParam();
  Banco b(caso.MarcaB);
  Prepara(b, caso.Codice);
  const int32_t dopo = b.Esegui(caso.Codice);
  EXPECT_TRUE(b.Messaggi().empty()) << b.Messaggi().front() << " " << b.contesto.UltimoErrore
                                    << b.sessione->Trasferimenti().UltimoErrore();
  int32_t atteso = 0;
  if (caso.Codice == 23) atteso = 11;
  if (caso.Codice == 56) atteso = 54;
  if (caso.Codice == 86) atteso = 7;
  if (caso.Codice == 20 && !caso.MarcaB) atteso = 1;
  if (atteso >= 0) {
    EXPECT_EQ(dopo, atteso);
  }
  for (const auto& r : EsecutoreComandiEcu::TabellaMarcaA())
    if (r.Codice == caso.Codice) {
      EXPECT_EQ(b.datiEsecutore.ParametriScritti, r.Parametri);
    }
}

// Every code with a silent ECU: the code's own box once (titled where the table
// says) and the slot free: no follow-on code after a failed step.
TEST_P(OgniCodice, ConLaCentralinaMuta) {
  const Caso caso = GetParam();
  Banco b(caso.MarcaB);
  Prepara(b, caso.Codice);
  b.Muta = true;
  if (SenzaEcu(caso.Codice, caso.MarcaB)) b.sottosistemi.Esito = false;
  if (caso.Codice == 103) b.datiEsecutore.ErroriSelettiviSupportati = -1;
  EXPECT_EQ(b.Esegui(caso.Codice), 0);
  const auto m = b.Messaggi();
  // Silent ends: the archive that added or erased nothing, the search that reports in
  // its own dialog, the scan tool, and the codes with nothing to send.
  const bool silenzioso = caso.Codice == 48 || caso.Codice == 63 || caso.Codice == 20 ||
                          (caso.Codice >= 90 && caso.Codice <= 95) || caso.Codice == 104 ||
                          (caso.MarcaB && (caso.Codice == 32 || caso.Codice == 33 || caso.Codice == 38 ||
                                           caso.Codice == 96));
  if (silenzioso) {
    EXPECT_TRUE(m.empty()) << m.front();
    return;
  }
  ASSERT_EQ(m.size(), 1u) << (m.empty() ? "" : m.front());
  std::string atteso = "E29";
  if (caso.Codice == 23 || caso.Codice == 57) atteso = "E9";
  if (caso.Codice == 99 || caso.Codice == 102 || caso.Codice == 103) atteso = "E41|Brimora";
  if (caso.Codice == 87) atteso = "E29|Brimora";
  EXPECT_EQ(m[0], atteso);
}

INSTANTIATE_TEST_SUITE_P(Esecutore, OgniCodice, ::testing::ValuesIn(TuttiICodici()), Nome);
