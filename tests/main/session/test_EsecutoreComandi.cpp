// The pending-command executor of both brands, code by code, against the small ECU
// behind the scripted bridge: every code once with the ECU answering and once with it
// silent, then the chains, the trap, the restore after an interrupted calibration and
// the adaptivity table from a map file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "common/ComandoEcu.h"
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
  bool AggiungiRecordArchivio(int32_t t) override { return n("AggiungiRecordArchivio " + std::to_string(t)); }
  bool CancellaRecordArchivio(int32_t i) override { return n("CancellaRecordArchivio " + std::to_string(i)); }
  void ConvertiArchivio(bool) override { n("ConvertiArchivio"); }
  void ArchivioInstallatoreCambiato() override { n("ArchivioInstallatoreCambiato"); }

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
    ContestoEsecutore c{comandi, modello, memorie, tabelle, dati, globali, datiEsecutore, stato,
                        sessione->Trasferimenti(), contesto, pagine, dizionario, marcaB, &parametriObd};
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
  std::array<int32_t, 20> parametriObd{};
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
  return TramaEcu::Richiesta(comando, ModBlck::CodificaBlocco(b.modello.TabellaBlocchi[static_cast<size_t>(blocco)]));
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
    case 103: b.globali.ErroriSelettiviSupportati = true; break;
    default: break;
  }
}

// Codes whose good run reaches nothing the silent ECU could refuse (the subsystem
// fakes answer them), or that report in windows of their own.
bool SenzaEcu(int32_t codice, bool marcaB) {
  switch (codice) {
    case 8: case 17: case 18: case 20: case 48: case 53: case 63: case 90: case 91: case 92: case 93:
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
      EXPECT_EQ(b.globali.ParametriScritti, r.Parametri);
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
  if (caso.Codice == 103) b.globali.ErroriSelettiviSupportati = true;
  EXPECT_EQ(b.Esegui(caso.Codice), 0);
  const auto m = b.Messaggi();
  // Silent ends: the search that reports in its own dialog, the scan tool, and the
  // codes with nothing to send. (An archive that cannot build its image says so.)
  const bool silenzioso = caso.Codice == 20 ||
                          (caso.Codice >= 90 && caso.Codice <= 95) || caso.Codice == 104 ||
                          (caso.MarcaB && (caso.Codice == 32 || caso.Codice == 33 || caso.Codice == 38 ||
                                           caso.Codice == 96));
  if (silenzioso) {
    EXPECT_TRUE(m.empty()) << m.front();
    return;
  }
  ASSERT_EQ(m.size(), 1u) << (m.empty() ? "" : m.front());
  std::string atteso = "E29";
  if (caso.Codice == 23 || caso.Codice == 57 || caso.Codice == 48 || caso.Codice == 63) atteso = "E9";
  if (caso.Codice == 99 || caso.Codice == 102 || caso.Codice == 103) atteso = "E41|Brimora";
  if (caso.Codice == 87) atteso = "E29|Brimora";
  EXPECT_EQ(m[0], atteso);
}

INSTANTIATE_TEST_SUITE_P(Esecutore, OgniCodice, ::testing::ValuesIn(TuttiICodici()), Nome);

namespace {

// Services that throw on demand, for the trap around the executor.
struct ServiziGuasti final : ServiziPagine {
  void AssiMappaCambiati() override { throw std::runtime_error("grid"); }
};

int Conta(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

TEST(Esecutore, CatenaSoloDopoPassiRiusciti) {
  // 23 whose axis transfer fails: box 9, the editors' headings told, no map write follows.
  {
    Banco b;
    AssiValidi(b.memorie);
    b.ecu->Guasta(0x4C, BancoEcu::GuastoPonte::Rifiuto, -1);  // the rpm-vector write
    b.ecu->Guasta(0x4D, BancoEcu::GuastoPonte::Rifiuto, -1);
    b.ecu->Guasta(0x4F, BancoEcu::GuastoPonte::Rifiuto, -1);
    b.ecu->Guasta(0x50, BancoEcu::GuastoPonte::Rifiuto, -1);
    b.Muta = true;
    EXPECT_EQ(b.Esegui(CP_SCRIVI_ASSI), 0);
    EXPECT_EQ(b.Messaggi(), std::vector<std::string>{"E9"});
    EXPECT_TRUE(b.Registrato("AssiMappaCambiati"));
  }
  // 23 with axes out of order: the order box, nothing sent, no map write.
  {
    Banco b;
    AssiValidi(b.memorie);
    b.memorie.AsseRpm[5] = 2;
    b.dizionario.VoceDizionario(0, 68, "E68");
    EXPECT_EQ(b.Esegui(CP_SCRIVI_ASSI), 0);
    EXPECT_EQ(b.Messaggi(), std::vector<std::string>{"E68|Brimora"});
    EXPECT_TRUE(b.ecu->NessunaRichiesta());
  }
  // 86 whose second block-14 write fails: box, no code 7.
  {
    Banco b;
    b.ecu->Guasta(CMD_WRIT_OBD_DAT2, BancoEcu::GuastoPonte::Rifiuto, 1, 1);
    b.Richieste();
    EXPECT_EQ(b.Esegui(CP_SCRIVI_TEMPI_OBD_BLOCCO3), 0);
    EXPECT_EQ(b.Messaggi(), std::vector<std::string>{"E29"});
  }
  // 56 whose long command fails: box 29, no code 54.
  {
    Banco b;
    b.Muta = true;
    EXPECT_EQ(b.Esegui(CP_ACQUISISCI_SEQUENZA), 0);
    EXPECT_EQ(b.Messaggi(), std::vector<std::string>{"E29"});
  }
}

TEST(Esecutore, RicercaObdPreparaIParametriPredefiniti) {
  Banco b;
  for (size_t i = 0; i < 20; ++i) b.parametriObd[i] = static_cast<int32_t>(100 + i);
  b.comandi.ListaScritturaBlocco2 = {{1, 2, 4}};
  b.modello.ByteConfig[0] = 9;
  EXPECT_EQ(b.Esegui(CP_RICERCA_PROTOCOLLO_OBD), CP_SCRIVI_CONFIG_OBD);
  EXPECT_TRUE(ListaSenzaModifiche(b.comandi.ListaScritturaBlocco2));
  EXPECT_EQ(b.comandi.ListaScritturaBlocco3, (ListaScrittura{{119, 49, 0}, {117, 51, 0}}));
  EXPECT_EQ(b.comandi.ListaScritturaObd.size(), 16u);
  EXPECT_EQ(b.modello.ByteConfigModificati[0], 9);
  EXPECT_EQ(b.modello.ByteConfigModificati[12], 118);
  EXPECT_EQ(b.modello.ByteConfigModificati[13], 116);
  // The next tick writes them: block 2, zone 5, block 14, block 3.
  b.Richieste();
  EXPECT_EQ(b.Esegui(CP_SCRIVI_CONFIG_OBD), 0);
  EXPECT_TRUE(b.Messaggi().empty());
  EXPECT_EQ(b.ecu->Conteggio(0x32), 1);
  EXPECT_EQ(b.modello.Valore(3, 49), 119);

  // A search that found nothing reports in its own dialog: no defaults, no code 1.
  Banco f;
  f.sottosistemi.Esito = false;
  EXPECT_EQ(f.Esegui(CP_RICERCA_PROTOCOLLO_OBD), 0);
  EXPECT_TRUE(ListaSenzaModifiche(f.comandi.ListaScritturaBlocco3));
  EXPECT_TRUE(f.Messaggi().empty());

  // Brand B: the search alone.
  Banco m(true);
  EXPECT_EQ(m.Esegui(CP_RICERCA_PROTOCOLLO_OBD), 0);
  EXPECT_TRUE(ListaSenzaModifiche(m.comandi.ListaScritturaBlocco3));
}

TEST(Esecutore, Codice16TieneIlCodice15DuranteLaCompensazione) {
  Banco b;
  b.ecu->ImpostaElemento(3, 2, 40);
  int32_t durante = -1;
  b.ecu->DopoScrittura = [&](int32_t blocco) {
    if (blocco == 9) durante = b.comandi.SlotComandoPendente;
  };
  EXPECT_EQ(b.Esegui(CP_SCRIVI_TEMPERATURA_COMMUTAZIONE), 0);
  EXPECT_EQ(durante, CP_SCRIVI_COMPENSAZIONI);
  EXPECT_EQ(b.comandi.CompensazioneDaScrivere, 3);
  EXPECT_EQ(b.ecu->Conteggio(0x3B), 1);
  EXPECT_TRUE(b.Messaggi().empty());
  // A block-3 write the ECU refused: no compensation from it.
  Banco f;
  f.ecu->Guasta(0x11, BancoEcu::GuastoPonte::Rifiuto, -1);
  EXPECT_EQ(f.Esegui(CP_SCRIVI_TEMPERATURA_COMMUTAZIONE), 0);
  EXPECT_EQ(f.ecu->Conteggio(0x3B), 0);
  EXPECT_EQ(f.Messaggi(), std::vector<std::string>{"E29"});
}

TEST(Esecutore, GuastoCodiceSconosciutoEPagine) {
  // A fault inside a code: its box, the slot free, the chain dropped.
  {
    Banco b;
    ServiziGuasti guasti;
    b.pagine.ImpostaServizi(&guasti);
    AssiValidi(b.memorie);
    EXPECT_EQ(b.Esegui(CP_SCRIVI_ASSI), 0);
    EXPECT_EQ(b.Messaggi(), std::vector<std::string>{"E9"});
  }
  // An unknown code: box 29 once, slot free.
  {
    Banco b;
    EXPECT_FALSE(b.esecutore->CodiceNoto(5));
    EXPECT_EQ(b.Esegui(5), 0);
    EXPECT_EQ(b.Messaggi(), std::vector<std::string>{"E29"});
    EXPECT_TRUE(b.ecu->NessunaRichiesta());
  }
  // Refreshes by the open page (R1 and R2 after a block-2 write).
  {
    Banco b;
    b.pagine.SchedaCorrente = SCHEDA_LAMBDA;
    b.Esegui(CP_SCRIVI_BLOCCO2);
    EXPECT_TRUE(b.Registrato("Pagina14.BloccoAggiornato 2"));
    // The adaptive map page hears block 3, and no other block.
    PaginaRegistrata mappa(b.registro, std::string("mappa"));
    b.pagine.Registra(SCHEDA_MAPPA_ADATTATIVA, &mappa);
    b.pagine.SchedaCorrente = SCHEDA_MAPPA_ADATTATIVA;
    b.registro.clear();
    b.Esegui(CP_SCRIVI_BLOCCO3);
    EXPECT_GE(Conta(b.registro, "mappa.BloccoAggiornato 3"), 1);
    for (const std::string& s : b.registro)
      if (s.rfind("mappa.", 0) == 0) EXPECT_EQ(s, "mappa.BloccoAggiornato 3");
  }
}

TEST(Esecutore, SondaLambdaSpegneLEmulazioneSenzaSonda) {
  for (int32_t sonda : {0, 3}) {
    Banco b;
    b.ecu->ImpostaElemento(2, 2, 0x11);
    b.modello.ImpostaValore(2, 2, 0x11);
    b.ecu->ImpostaElemento(3, 38, sonda);
    b.Esegui(CP_SCRIVI_SONDA_LAMBDA);
    EXPECT_TRUE(b.Messaggi().empty());
    EXPECT_EQ(b.ecu->Elemento(2, 2) & 0x10, sonda == 0 ? 0 : 0x10) << sonda;
    EXPECT_FALSE(b.ecu->UltimaScrittura(11).empty());
  }
}

TEST(Esecutore, CaricaConfigurazioneEArchivio) {
  Banco b;
  b.comandi.FileDaCaricare = "C:\\a.xbm";
  EXPECT_EQ(b.Esegui(CP_CARICA_CONFIGURAZIONE), 0);
  EXPECT_TRUE(b.Registrato("Carica C:\\a.xbm 18"));
  EXPECT_EQ(b.stato.RichiestaConnessione, 1);
  EXPECT_TRUE(b.comandi.FileDaCaricare.empty());

  // 63 after an auto-calibration archives a record of type 1 and clears the request.
  b.datiEsecutore.ArchiviaTaratura = -1;
  b.Esegui(CP_SCRIVI_ARCHIVIO_INSTALLATORE);
  EXPECT_TRUE(b.Registrato("AggiungiRecordArchivio 1"));
  EXPECT_TRUE(b.Registrato("ConvertiArchivio"));
  EXPECT_FALSE(b.Registrato("ArchivioInstallatoreCambiato"));
  EXPECT_EQ(b.datiEsecutore.ArchiviaTaratura, 0);

  // 48 erases the record, decodes block 17 again, then the archive window redraws.
  b.registro.clear();
  b.datiEsecutore.RecordArchivioDaCancellare = 2;
  b.Esegui(CP_CANCELLA_ARCHIVIO_INSTALLATORE);
  const auto cancella = std::find(b.registro.begin(), b.registro.end(), "CancellaRecordArchivio 2");
  const auto converti = std::find(cancella, b.registro.end(), "ConvertiArchivio");
  EXPECT_NE(std::find(converti, b.registro.end(), "ArchivioInstallatoreCambiato"), b.registro.end())
      << ::testing::PrintToString(b.registro);

  // An archive that could not build its image: no block-17 write, no decode, and the
  // installer is told for each code.
  Banco f;
  f.sottosistemi.Esito = false;
  f.Esegui(CP_SCRIVI_ARCHIVIO_INSTALLATORE);
  f.Esegui(CP_CANCELLA_ARCHIVIO_INSTALLATORE);
  EXPECT_EQ(f.ecu->Conteggio(0x8C) + f.ecu->Conteggio(0x8D), 0);
  EXPECT_EQ(f.ecu->Conteggio(0x52), 0);
  EXPECT_EQ(f.Messaggi().size(), 2u);
  EXPECT_FALSE(f.Registrato("ConvertiArchivio"));
  EXPECT_FALSE(f.Registrato("ArchivioInstallatoreCambiato"));
}

// ---- The restore after an interrupted auto-calibration ----------------------------

namespace {

void PreparaCopie(Banco& b) {
  CopieTaratura& t = b.datiEsecutore.Taratura;
  auto copia = [&](int32_t n) {
    RecBloccoEcu r = b.modello.TabellaBlocchi[static_cast<size_t>(n)];
    return r;
  };
  t.CopiaTaraturaBlocco2 = copia(2);
  t.CopiaTaraturaBlocco3 = copia(3);
  t.CopiaTaraturaBlocco9 = copia(9);
  t.CopiaTaraturaBlocco15 = copia(15);
  t.CopiaTaraturaBlocco3.ImpostaValore(0, 8);
  t.CopiaTaraturaBlocco3.ImpostaValore(1, 6);
  t.CopiaTaraturaBlocco2.ImpostaValore(0, 5);
  t.CopiaTaraturaZona5 = std::string(16, '\x07');
}

}  // namespace

TEST(Esecutore, RipristinoDopoTaratura) {
  Banco b;
  PreparaCopie(b);
  b.ecu->ImpostaElemento(2, 1, 3);
  b.ecu->ImpostaElemento(2, 0, 5);
  std::vector<int32_t> elemento0;
  b.ecu->DopoScrittura = [&](int32_t blocco) {
    if (blocco == 2) elemento0.push_back(b.ecu->Elemento(2, 0));
  };
  b.dati.MarcatoreAutoTaratura = 0.0;
  EXPECT_TRUE(b.esecutore->Ripristina());
  // Block 2 first with element 0 cleared, then the saved copy.
  EXPECT_EQ(elemento0, (std::vector<int32_t>{0, 5}));
  EXPECT_EQ(b.modello.ByteConfig[3], 7);
  EXPECT_EQ(b.modello.Valore(3, 1), 6);
  EXPECT_FLOAT_EQ(b.modello.CostanteGiri, ModBlck::CalcolaCostanteGiri(6, 8));
  const auto q = b.Richieste();
  EXPECT_EQ(q.front(), "4:02");
  EXPECT_EQ(q.back(), "4:00");
  // The ECU commands in their order: block 2 read, write, read; the saved 3, 2, 9, 15
  // and zone 5; the re-reads of 2, 3, 15, zone 5 and 9.
  auto leggi = [&](int n) {
    return static_cast<int>(std::stoi(b.modello.TabellaBlocchi[static_cast<size_t>(n)].Richiesta.substr(6, 2),
                                      nullptr, 16));
  };
  std::vector<int> comandi;
  for (const auto& r : q)
    if (r.rfind("6:", 0) == 0) comandi.push_back(std::stoi(r.substr(8, 2), nullptr, 16));
  EXPECT_EQ(comandi, (std::vector<int>{leggi(2), CMD_WRT_MEM2, leggi(2), CMD_WRT_MEM3, CMD_WRT_MEM2,
                                       CMD_WRITE_COMP_PRES_GAS, CMD_WRIT_MEM6, CMD_WRIT_MEM5, leggi(2), leggi(3),
                                       leggi(15), CMD_READ_MEM5, leggi(9)}));
  EXPECT_TRUE(b.Messaggi().empty());
  EXPECT_EQ(b.dati.MarcatoreAutoTaratura, 0.0);
}

TEST(Esecutore, RipristinoFallitoTieneIlMarcatore) {
  // A block-3 re-read that fails: the installer is told, the marker stays for the
  // next connect, the bridge goes back to polling.
  Banco b;
  PreparaCopie(b);
  auto richiestaBlocco3 = b.modello.TabellaBlocchi[3].Richiesta;
  b.ecu->Guasta(static_cast<uint8_t>(std::stoi(richiestaBlocco3.substr(6, 2), nullptr, 16)),
                BancoEcu::GuastoPonte::Silenzio, -1);
  EXPECT_FALSE(b.esecutore->Ripristina());
  EXPECT_EQ(b.dati.MarcatoreAutoTaratura, -1.0);
  EXPECT_EQ(b.Messaggi(), std::vector<std::string>{"E361|Brimora"});
  EXPECT_EQ(b.Richieste().back(), "4:00");

  // The block-15 write fails: zone 5 and the re-reads still follow, but it counts.
  Banco c;
  PreparaCopie(c);
  c.ecu->Guasta(CMD_WRIT_MEM6, BancoEcu::GuastoPonte::Rifiuto, -1);
  EXPECT_FALSE(c.esecutore->Ripristina());
  EXPECT_EQ(c.ecu->Conteggio(CMD_WRIT_MEM5), 1);
  EXPECT_EQ(c.ecu->Conteggio(CMD_READ_MEM5), 1);
  EXPECT_EQ(c.dati.MarcatoreAutoTaratura, -1.0);

  // Nothing saved: nothing sent, the mode untouched.
  Banco v;
  v.Richieste();
  EXPECT_TRUE(v.esecutore->Ripristina());
  EXPECT_TRUE(v.Richieste().empty());
}

// ---- Code 38 -----------------------------------------------------------------------

TEST(Esecutore, TabellaAdattivitaDaFileMappa) {
  Banco b;
  const std::string file = b.cartella.Scrivi("a.tun", "[X]\r\n00\r\n[TRisult]\r\n" + RigaRisultato('\x09') + "\r\n");
  b.Richieste();
  EXPECT_EQ(b.esecutore->LeggiMappeVcmRpmDafileEScarica("", file), 0);
  EXPECT_EQ(b.ecu->UltimaScrittura(2).empty(), false);
  EXPECT_EQ(b.ecu->Conteggio(CMD_CANC_SMPL_GAS), 1);
  EXPECT_EQ(b.ecu->Conteggio(CMD_WRIT_ADAT), 1);
  EXPECT_EQ(b.ecu->Conteggio(CMD_CANC_ISTO), 1);
  EXPECT_EQ(b.ecu->Elemento(2, 2) & 0x28, 0x08);
  const auto q = b.Richieste();
  EXPECT_EQ(q.front(), "4:02");
  EXPECT_EQ(q.back(), "4:01");
  // The 120 table bytes, as the file had them after the head and the unused byte.
  std::string tabella = "6:41027B40";
  for (int i = 0; i < 120; ++i) tabella += "09";
  EXPECT_EQ(std::count_if(q.begin(), q.end(), [&](const std::string& r) { return r.rfind(tabella, 0) == 0; }), 1)
      << ::testing::PrintToString(q);
}

TEST(Esecutore, FileMappaErratoNonScriveNulla) {
  Banco b;
  std::string riga = RigaRisultato();
  std::string xorErrato = riga;
  xorErrato[xorErrato.size() - 1] = xorErrato.back() == '0' ? '1' : '0';
  struct Caso {
    std::string Contenuto;
    int32_t Esito;
  };
  const std::vector<Caso> casi = {
      {"[TGas]\r\n00\r\n", 0},                           // no table: nothing to do
      {"[TRisult]\r\n", 0},                              // section without its line
      {"[TRisult]\r\n" + xorErrato + "\r\n", ESITO_FILE_MAPPA_ERRATO},
      {"[TRisult]\r\n" + riga.substr(0, 40) + "\r\n", ESITO_FILE_MAPPA_ERRATO},
      {"[TRisult]\r\nZZ" + riga.substr(2) + "\r\n", ESITO_FILE_MAPPA_ERRATO},
  };
  for (size_t i = 0; i < casi.size(); ++i) {
    b.Richieste();
    const std::string f = b.cartella.Scrivi("f" + std::to_string(i) + ".tun", casi[i].Contenuto);
    EXPECT_EQ(b.esecutore->LeggiMappeVcmRpmDafileEScarica("", f), casi[i].Esito) << i;
    EXPECT_TRUE(b.Richieste().empty()) << i;  // not even a mode
  }
  EXPECT_EQ(b.esecutore->LeggiMappeVcmRpmDafileEScarica("", b.cartella.File("manca.tun")), ESITO_FILE_MAPPA_ERRATO);
  EXPECT_TRUE(b.ecu->NessunaRichiesta());

  // Through the code: its own box.
  b.comandi.FileDaCaricare = b.cartella.Scrivi("g.tun", "[TRisult]\r\n" + xorErrato + "\r\n");
  EXPECT_EQ(b.Esegui(CP_CARICA_MAPPE_VCM), 0);
  EXPECT_EQ(b.Messaggi(), std::vector<std::string>{"E362"});

  // The block-2 write fails: 4, and neither samples nor table touched; mode back.
  Banco c;
  c.ecu->Guasta(CMD_WRT_MEM2, BancoEcu::GuastoPonte::Rifiuto, -1);
  const std::string f = c.cartella.Scrivi("h.tun", "[TRisult]\r\n" + riga + "\r\n");
  c.Richieste();
  EXPECT_EQ(c.esecutore->LeggiMappeVcmRpmDafileEScarica("", f), ESITO_SCRITTURA_BLOCCO2);
  EXPECT_EQ(c.ecu->Conteggio(CMD_CANC_SMPL_GAS), 0);
  EXPECT_EQ(c.ecu->Conteggio(CMD_WRIT_ADAT), 0);
  EXPECT_EQ(c.Richieste().back(), "4:01");
}

namespace {

// Every page service the executor calls, recorded by name.
struct ServiziEsecutore final : ServiziPagine {
  explicit ServiziEsecutore(Registro& r) : r_(r) {}
  void ByteConfigurazioneCambiati() override { n("ByteConfigurazioneCambiati"); }
  void BitBloccaMappaCambiati() override { n("BitBloccaMappaCambiati"); }
  void MappaGasCambiata() override { n("MappaGasCambiata"); }
  void AssiMappaCambiati() override { n("AssiMappaCambiati"); }
  void RiabilitaTastiMappa() override { n("RiabilitaTastiMappa"); }
  void TabellaRettaCambiata() override { n("TabellaRettaCambiata"); }
  void RegioniCaricoCambiate() override { n("RegioniCaricoCambiate"); }
  void BanchiIniettoriCambiati() override { n("BanchiIniettoriCambiati"); }

 private:
  void n(const char* s) { r_.push_back(s); }
  Registro& r_;
};

}  // namespace

TEST(Esecutore, AggiornamentiDellaPaginaAperta) {
  struct Caso {
    int32_t Codice;
    int32_t Scheda;
    std::vector<std::string> Attesi;  // in this order, among what was recorded
  };
  const std::vector<Caso> casi = {
      {1,
       SCHEDA_OBD,
       {"ByteConfigurazioneCambiati", "Pagina7.BloccoAggiornato 2", "Pagina7.BloccoAggiornato 14",
        "Pagina7.BloccoAggiornato 3"}},
      {4, SCHEDA_ERRORI, {"Pagina11.BloccoAggiornato 4"}},
      {22, SCHEDA_ERRORI, {"Pagina11.BloccoAggiornato 4"}},
      {11, SCHEDA_MATRICE, {"MappaGasCambiata", "RiabilitaTastiMappa", "RegioniCaricoCambiate"}},
      {23, SCHEDA_CARBURAZIONE, {"AssiMappaCambiati"}},
      {24, SCHEDA_RETTA, {"RegioniCaricoCambiate", "TabellaRettaCambiata"}},
      // The switch from a map editor: the line editor hears it before it is shown.
      {51, SCHEDA_CARBURAZIONE, {"RegioniCaricoCambiate", "TabellaRettaCambiata", "SelezioneScheda 2"}},
      {13, SCHEDA_COMMUTAZIONE, {"Pagina17.BloccoAggiornato 3", "Pagina17.AggiornaSelezioni"}},
      {25, SCHEDA_AVANZATE, {"Pagina10.BloccoAggiornato 2"}},
      {27, SCHEDA_ERRORI, {"Pagina11.BloccoAggiornato 2"}},
      {28, SCHEDA_GESTIONE, {"ByteConfigurazioneCambiati", "Pagina20.AggiornaSelezioni"}},
      {39, SCHEDA_DIAGNOSI_INIETTORI, {"BanchiIniettoriCambiati"}},
      {54, SCHEDA_SEQUENZA, {"Pagina15.BloccoAggiornato 15"}},
      {54, SCHEDA_ERRORI, {"Pagina11.BloccoAggiornato 15"}},
      {71, SCHEDA_MAPPA_ADATTATIVA, {"BitBloccaMappaCambiati"}},
      {99, SCHEDA_OBD, {"Pagina7.BloccoAggiornato 20"}},
  };
  for (const auto& k : casi) {
    Banco b;
    ServiziEsecutore servizi(b.registro);
    b.pagine.ImpostaServizi(&servizi);
    PaginaRegistrata avanzate(b.registro, SCHEDA_AVANZATE), errori(b.registro, SCHEDA_ERRORI),
        sequenza(b.registro, SCHEDA_SEQUENZA);
    b.pagine.Registra(SCHEDA_AVANZATE, &avanzate);
    b.pagine.Registra(SCHEDA_ERRORI, &errori);
    PaginaRegistrata obd(b.registro, SCHEDA_OBD), mappa(b.registro, SCHEDA_MAPPA_ADATTATIVA);
    b.pagine.Registra(SCHEDA_OBD, &obd);
    b.pagine.Registra(SCHEDA_MAPPA_ADATTATIVA, &mappa);
    b.pagine.Registra(SCHEDA_SEQUENZA, &sequenza);
    b.pagine.SchedaCorrente = k.Scheda;
    b.dati.MappettaAperta = 1;
    Prepara(b, k.Codice);
    b.Esegui(k.Codice);
    auto it = b.registro.begin();
    for (const auto& a : k.Attesi) {
      it = std::find(it, b.registro.end(), a);
      EXPECT_NE(it, b.registro.end()) << k.Codice << " " << a << " " << ::testing::PrintToString(b.registro);
    }
  }
  // A code the ECU does not answer tells the open page of its block as well, as the
  // redraw always came: the page shows what the table still holds.
  struct Muto {
    int32_t Codice;
    int32_t Scheda;
    const char* Atteso;
  };
  for (const Muto& k : {Muto{CP_LEGGI_ERRORI, SCHEDA_ERRORI, "Pagina11.BloccoAggiornato 4"},
                        Muto{CP_SCRIVI_CILINDRI, SCHEDA_COMMUTAZIONE, "Pagina17.BloccoAggiornato 3"},
                        Muto{CP_SCRIVI_SERVIZI, SCHEDA_LAMBDA, "Pagina14.BloccoAggiornato 2"},
                        Muto{CP_SCRIVI_BLOCCO2, SCHEDA_GESTIONE, "Pagina20.BloccoAggiornato 2"},
                        Muto{CP_SCRIVI_BLOCCO15, SCHEDA_SENSORI, "Pagina18.BloccoAggiornato 15"}}) {
    Banco b;
    PaginaRegistrata errori(b.registro, SCHEDA_ERRORI);
    b.pagine.Registra(SCHEDA_ERRORI, &errori);
    b.pagine.SchedaCorrente = k.Scheda;
    Prepara(b, k.Codice);
    b.Muta = true;
    b.Esegui(k.Codice);
    EXPECT_TRUE(b.Registrato(k.Atteso)) << k.Codice << " " << ::testing::PrintToString(b.registro);
    EXPECT_FALSE(b.Messaggi().empty()) << k.Codice;  // the code failed
  }
  // Code 58 and 50 end in the map editor the configuration names.
  for (uint8_t byte15 : {0x00, 0x08}) {
    Banco b;
    b.modello.ByteConfigModificati[15] = byte15;
    b.Esegui(CP_AGGIORNA_CURSORI_MAPPA);
    EXPECT_TRUE(b.Registrato("SelezioneScheda " + std::to_string(byte15 ? SCHEDA_CARBURAZIONE : SCHEDA_MATRICE)));
  }
}

TEST(Esecutore, MarcaBFaMenoPassi) {
  // Code 1 writes block 2 only; 32, 33 and 96 send nothing; 38 only refreshes.
  struct Caso {
    int32_t Codice;
    uint8_t ComandoA;  // sent by brand A, never by brand B
  };
  for (const Caso k : {Caso{1, CMD_WRIT_MEM5}, Caso{32, CMD_CANC_SMPL_GAS}, Caso{33, CMD_READ_SMPL_GAS},
                       Caso{96, CMD_CANC_SMPL_BNZ}}) {
    Banco a;
    Prepara(a, k.Codice);
    a.Esegui(k.Codice);
    EXPECT_GE(a.ecu->Conteggio(k.ComandoA), 1) << k.Codice;
    Banco b(true);
    Prepara(b, k.Codice);
    b.Esegui(k.Codice);
    EXPECT_EQ(b.ecu->Conteggio(k.ComandoA), 0) << k.Codice;
    EXPECT_TRUE(b.globali.ParametriScritti || k.Codice == 33) << k.Codice;
  }
  Banco b(true);
  PaginaRegistrata obd(b.registro, SCHEDA_OBD);
  b.pagine.Registra(SCHEDA_OBD, &obd);
  b.pagine.SchedaCorrente = SCHEDA_OBD;
  Prepara(b, 38);
  b.Esegui(CP_CARICA_MAPPE_VCM);
  EXPECT_TRUE(b.ecu->NessunaRichiesta());
  EXPECT_TRUE(b.Registrato("Pagina7.BloccoAggiornato 2"));
}

// The open page hears each block the code wrote, whether the ECU took it or not (the
// table then holds what the ECU last gave); the configuration bytes and the map's
// cell locks, which are no block, come through their own services. Silent, the ECU
// takes nothing and the write road tells nothing: what is heard is the code's own.
TEST(Esecutore, LaPaginaApertaSenteIBlocchiCheIlCodiceHaScritto) {
  struct Caso {
    int32_t Codice;
    bool MarcaB;
    std::vector<std::string> Attesi;
  };
  const std::string b = "obd.BloccoAggiornato ";
  const std::vector<Caso> casi = {
      {1, false, {"ByteConfigurazioneCambiati", b + "2", b + "14", b + "3"}},
      {1, true, {b + "2"}},
      {7, false, {b + "3"}},
      {15, false, {b + "9"}},  // the pressure table alone was chosen
      {21, false, {b + "12"}},
      {25, false, {b + "2", b + "3", b + "15"}},
      {27, false, {b + "2"}},
      {28, false, {"ByteConfigurazioneCambiati"}},
      {36, false, {b + "3", b + "2"}},
      {38, false, {b + "2"}},
      {49, false, {b + "14"}},
      {86, false, {b + "14"}},
      {71, false, {"BitBloccaMappaCambiati"}},
      {93, false, {}},  // the car's trouble codes are no block of the ECU
      {99, false, {b + "20"}},
      {102, false, {b + "12", b + "20"}},
  };
  for (bool muta : {true, false})
    for (const Caso& k : casi) {
      Banco banco(k.MarcaB);
      ServiziEsecutore servizi(banco.registro);
      banco.pagine.ImpostaServizi(&servizi);
      PaginaRegistrata obd(banco.registro, std::string("obd"));
      banco.pagine.Registra(SCHEDA_OBD, &obd);
      banco.pagine.SchedaCorrente = SCHEDA_OBD;
      Prepara(banco, k.Codice);
      banco.Muta = muta;
      banco.Esegui(k.Codice);
      std::vector<std::string> sentiti;
      for (const std::string& s : banco.registro)
        if (s.rfind("obd.", 0) == 0 || s == "ByteConfigurazioneCambiati" || s == "BitBloccaMappaCambiati")
          sentiti.push_back(s);
      if (muta) {
        EXPECT_EQ(sentiti, k.Attesi) << k.Codice << (k.MarcaB ? " B" : "");
      } else {
        // The write road tells each block the ECU took as well; the code's own come
        // after, in its order.
        auto it = sentiti.begin();
        for (const auto& a : k.Attesi) {
          it = std::find(it, sentiti.end(), a);
          EXPECT_NE(it, sentiti.end()) << k.Codice << " " << a << " " << ::testing::PrintToString(sentiti);
        }
      }
    }
}
