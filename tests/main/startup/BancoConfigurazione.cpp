#include "tests/main/startup/BancoConfigurazione.h"

#include "main/session/CaricamentoConfigurazione.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/startup/FileImpostazioni.h"

namespace {

using ModTrasferimento::EsitoScambio;

std::string Richiesta(uint8_t comando, std::string_view dati = {}) { return TramaEcu::Richiesta(comando, dati); }

std::string Pezzo(int offset, int n) {
  return std::string{static_cast<char>(offset & 0xFF), static_cast<char>(offset >> 8), static_cast<char>(n)};
}

bool Scambia(CollegamentoPonte& ponte, std::string_view richiesta, std::string& risposta, int attesi = -1) {
  return ModTrasferimento::ScambiaEcu(ponte, richiesta, risposta, attesi) == EsitoScambio::Ok;
}


}  // namespace

// ---- ServiziProva ----------------------------------------------------------------------

bool ServiziProva::CommutaCarburante(CollegamentoPonte&) {
  ++Commutazioni;
  Chiamate.push_back("CommutaCarburante");
  if (EsitoCommutazione && DopoCommutazione) DopoCommutazione();
  return EsitoCommutazione;
}

int32_t ServiziProva::LeggiCampioni(CollegamentoPonte& ponte, MemorieEcu& m) {
  Chiamate.push_back("LeggiCampioni");
  return reali_.LeggiCampioni(ponte, m);
}
int32_t ServiziProva::CancellaCampioniGas(CollegamentoPonte& ponte, MemorieEcu& m) {
  Chiamate.push_back("CancellaCampioniGas");
  return reali_.CancellaCampioniGas(ponte, m);
}
int32_t ServiziProva::CancellaCampioniBenzina(CollegamentoPonte& ponte, MemorieEcu& m) {
  Chiamate.push_back("CancellaCampioniBenzina");
  return reali_.CancellaCampioniBenzina(ponte, m);
}
int32_t ServiziProva::CancellaIstogramma(CollegamentoPonte& ponte, MemorieEcu& m) {
  Chiamate.push_back("CancellaIstogramma");
  return reali_.CancellaIstogramma(ponte, m);
}
int32_t ServiziProva::AzzeraTabellaAdattiva(CollegamentoPonte& ponte, MemorieEcu& m) {
  Chiamate.push_back("AzzeraTabellaAdattiva");
  return reali_.AzzeraTabellaAdattiva(ponte, m);
}
int32_t ServiziProva::CancellaCampioniBenzinaExt(CollegamentoPonte& ponte, TabelleEstese& t) {
  Chiamate.push_back("CancellaCampioniBenzinaExt");
  return reali_.CancellaCampioniBenzinaExt(ponte, t);
}
int32_t ServiziProva::CancellaCampioniGasExt(CollegamentoPonte& ponte, TabelleEstese& t) {
  Chiamate.push_back("CancellaCampioniGasExt");
  return reali_.CancellaCampioniGasExt(ponte, t);
}
int32_t ServiziProva::CancellaIstogrammaExt(CollegamentoPonte& ponte, TabelleEstese& t) {
  Chiamate.push_back("CancellaIstogrammaExt");
  return reali_.CancellaIstogrammaExt(ponte, t);
}
int32_t ServiziProva::TrasferisciVettoriAssi(CollegamentoPonte& ponte, std::vector<uint8_t>& rpm,
                                             std::vector<uint8_t>& tempo, bool scrivi) {
  Chiamate.push_back("TrasferisciVettoriAssi");
  return reali_.TrasferisciVettoriAssi(ponte, rpm, tempo, scrivi);
}
bool ServiziProva::VerificaOrdineAssi(MemorieEcu& m, bool vettoriInAssi) {
  Chiamate.push_back(vettoriInAssi ? "VettoriInAssi" : "AssiInVettori");
  return reali_.VerificaOrdineAssi(m, vettoriInAssi);
}
void ServiziProva::EstraiTabellaDaMatrice(const MatriceMappa& mappa, TabellaCorrezioni& tabella) {
  Chiamate.push_back("EstraiTabellaDaMatrice");
  reali_.EstraiTabellaDaMatrice(mappa, tabella);
}

bool ServiziProva::VerificaVersioneRichiesta(std::string_view, std::string_view chiave) {
  auto it = Versioni.find(chiave);
  return it != Versioni.end() && it->second;
}

// ---- BancoConfigurazione ---------------------------------------------------------------

BancoConfigurazione::BancoConfigurazione() : Contesto(Modello, Memorie, Estese, Servizi, Tabelle, Impostazioni) {
  Trasferimenti.Attendi = [](double) {};
  ModBlck::LeggiFileImpostazioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", Modello, Impostazioni, false);
  ModMain::LeggiRigheFile(std::string(GSK_SOURCE_DIR) + "/data/lng/ConfigScBrm.ini", Tabelle.RigheFileTabelle);
  const std::string radice = Cartella.Percorso();
  Cartella.Cartella("lng");
  Cartella.Cartella("bin");
  Contesto.CartellaRadice = radice;
  Contesto.EstensionePreset = ".xbm";
  Contesto.PercorsoBackupConfigurazione = radice + "\\bin\\bm.tmp";
  Tabelle.PercorsoDefaultLpg = radice + "\\lng\\06 LPG_LVR21-MAPPA.xbm";
  Tabelle.PercorsoDefaultCng = radice + "\\lng\\02 CNG_NVR21.xbm";
  Registro.ImpostaServizi(&Pagine);
  Contesto.Pagine = &Registro;
  Ecu.Collega(Ponte);
}

std::string BancoConfigurazione::Lng(const std::string& nome) const { return Cartella.File("lng/" + nome); }

void BancoConfigurazione::Collega(BancoEcu& ecu) { ecu.Collega(Ponte); }

bool BancoConfigurazione::LeggiTuttoDaEcu() {
  const bool ok = ::LeggiTuttoDaEcu(Contesto, Ponte);
  Servizi.Chiamate.clear();
  return ok;
}

bool LeggiTuttoDaEcu(ContestoConfigurazione& c, CollegamentoPonte& Ponte) {
  ModelloEcu& Modello = c.Modello;
  MemorieEcu& Memorie = c.Memorie;
  TabelleEstese& Estese = c.Estese;
  ServiziConfigurazione& Servizi = c.Servizi;
  for (int32_t b = 0; b < NUMERO_BLOCCHI; ++b) {
    RecBloccoEcu& r = Modello.TabellaBlocchi[static_cast<size_t>(b)];
    std::string risposta;
    if (!Scambia(Ponte, ModGlobFunct::ConvertiEsadecimaleInTesto(r.Richiesta), risposta)) return false;
    ModBlck::DecodificaBlocco(risposta, r, Modello);
    r.UltimaRisposta = b == BLOCCO_IDENTITA ? risposta.substr(5, risposta.size() - 6) : risposta;
  }
  Modello.CostanteGiri = ModBlck::CalcolaCostanteGiri(Modello.Valore(3, 1), Modello.Valore(3, 0));
  std::string memoria;
  for (auto [o, n] : {std::pair{0, 110}, {110, 110}, {220, 110}, {330, 110}, {440, 112}}) {
    std::string r;
    if (!Scambia(Ponte, Richiesta(CMD_READ_TBL_COR, Pezzo(o, n)), r, n)) return false;
    memoria += r.substr(5, static_cast<size_t>(n));
  }
  ModBlck::MemoriaInMappa(memoria, Memorie.MappaGas);
  std::string z5;
  if (!Scambia(Ponte, Richiesta(CMD_READ_MEM5), z5, 16)) return false;
  std::copy(z5.begin() + 5, z5.begin() + 21, Modello.ByteConfig.begin());
  if (Servizi.TrasferisciVettoriAssi(Ponte, Memorie.VettoreRpm, Memorie.VettoreTempoInj, false) != 0) return false;
  Servizi.VerificaOrdineAssi(Memorie, true);
  if (Servizi.LeggiCampioni(Ponte, Memorie) != 0) return false;
  auto tabella = [&](uint8_t comando, std::string& testo) {
    std::string a, b;
    if (!Scambia(Ponte, Richiesta(comando, std::string(1, '\0')), a, 121) ||
        !Scambia(Ponte, Richiesta(comando, std::string(1, '\1')), b, 121))
      return false;
    testo = a.substr(6, 120) + b.substr(6, 120);
    return true;
  };
  std::string bit;
  if (!tabella(CMD_READ_CAMP_GAS, Estese.CampioniGasExt) || !tabella(CMD_READ_CAMP_BEN, Estese.CampioniBenzinaExt) ||
      !tabella(CMD_READ_CAMP_IST, Estese.CampioniIstogrammaExt) ||
      !tabella(CMD_READ_CAMP_RIS, Estese.CampioniRisultatoExt) || !Scambia(Ponte, Richiesta(0x85), bit))
    return false;
  Estese.BitBloccaMappa = bit.substr(5, bit.size() - 6);
  return true;
}

// ---- Filling and comparing simulated ECUs ---------------------------------------------

void RiempiEcu(SimEcu::ModelloEcu& sim, uint32_t seme) {
  std::mt19937 g(seme);
  auto casuali = [&](size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(g() & 0xFF);
    return s;
  };
  for (int b = 1; b < NUMERO_BLOCCHI; ++b) {
    std::string d = casuali(sim.DatiBlocco(b).size());
    if (b == BLOCCO_STATO) d[0] = d[1] = 0;  // no fuel request, on petrol
    if (b == BLOCCO_CONFIGURAZIONE) {
      for (size_t i = 14; i <= 20; ++i) d[i] = static_cast<char>(g() & 1);  // injector start states
      d[21] = 1;
      d[71] = static_cast<char>(d[71] | 0x10);  // second MultiAir option: the ECU's own table is saved
    }
    if (b == BLOCCO_OBD_DATA) d[24] = 0;
    if (b == BLOCCO_OBD_DAT3) d[6] = 0;  // the same memory as block 12 byte 24
    if (!sim.ImpostaDatiBlocco(b, d)) throw std::runtime_error("RiempiEcu: block " + std::to_string(b));
  }
  // Block 2 as an ECU holds it: a restart request (65535 hours) or a new-interval bit is
  // carried out on a write, so it is never read back.
  namespace S = ElementiBlocchi::Stato;
  for (int k : {S::ORE_GAS, S::ORE_BENZINA})
    if (sim.Elemento(BLOCCO_STATO, k) == 65535) sim.ImpostaElemento(BLOCCO_STATO, k, 65534);
  if (const auto v = sim.Elemento(BLOCCO_STATO, S::INTERVALLO_SERVICE))
    sim.ImpostaElemento(BLOCCO_STATO, S::INTERVALLO_SERVICE, *v & ~int64_t{S::BIT_NUOVO_INTERVALLO});
  sim.ImpostaDatiZona(SimEcu::Zona::MappaGas, 0, casuali(552));
  sim.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, casuali(16));
  // Vectors from strictly ascending axes.
  auto vettore = [&](size_t righe, size_t voci) {
    std::vector<size_t> punti{0};
    while (punti.size() < righe) {
      size_t p = punti.back() + 1 + g() % ((voci - punti.back() - 1) / (righe - punti.size() + 1));
      punti.push_back(p);
    }
    std::string v(voci, '\0');
    for (size_t k = 0; k < righe; ++k)
      for (size_t i = punti[k]; i < (k + 1 < righe ? punti[k + 1] : voci); ++i) v[i] = static_cast<char>(k);
    return v;
  };
  sim.ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 0, vettore(24, 128));
  sim.ImpostaDatiZona(SimEcu::Zona::VettoreTempoInj, 0, vettore(23, 180));
  for (SimEcu::Zona z : {SimEcu::Zona::CampioniBenzina, SimEcu::Zona::CampioniGas, SimEcu::Zona::CampioniStorico,
                         SimEcu::Zona::CampioniRisultato})
    sim.ImpostaDatiZona(z, 0, casuali(121));
  for (SimEcu::Zona z : {SimEcu::Zona::ExtGas, SimEcu::Zona::ExtBenzina, SimEcu::Zona::ExtStorico,
                         SimEcu::Zona::ExtRisultato})
    sim.ImpostaDatiZona(z, 0, casuali(240));
  sim.ImpostaDatiZona(SimEcu::Zona::BitBloccaMappa, 0, casuali(30));
}

std::map<std::string, std::string> MemorieCaricate(const SimEcu::ModelloEcu& sim, bool archivio) {
  std::map<std::string, std::string> m;
  for (int32_t b : {BLOCCO_STATO, BLOCCO_CONFIGURAZIONE, BLOCCO_RITARDO_COMMUTAZIONE, BLOCCO_COMP_RIDUTTORE,
                    BLOCCO_COMP_GAS, BLOCCO_COMP_PRESSIONE, BLOCCO_EMULA_LAMBDA, BLOCCO_OBD_DATA,
                    BLOCCO_COMP_SMAGRIMENTO, BLOCCO_OBD_TEMPI, BLOCCO_SERVIZIO, BLOCCO_COMP_MULTIAIR, BLOCCO_OBD_DAT3,
                    BLOCCO_OBD_ERR})
    m[std::string(NomeBlocco(b))] = sim.DatiBlocco(b);
  if (archivio) m[std::string(NomeBlocco(BLOCCO_ARCHIVIO_INSTALLATORE))] = sim.DatiBlocco(BLOCCO_ARCHIVIO_INSTALLATORE);
  m["map"] = sim.DatiZona(SimEcu::Zona::MappaGas);
  m["zone 5"] = sim.DatiZona(SimEcu::Zona::Zona5);
  m["rpm vector"] = sim.DatiZona(SimEcu::Zona::VettoreRpm);
  m["time vector"] = sim.DatiZona(SimEcu::Zona::VettoreTempoInj);
  m["result table"] = sim.DatiZona(SimEcu::Zona::ExtRisultato);
  m["lock bits"] = sim.DatiZona(SimEcu::Zona::BitBloccaMappa);
  return m;
}

bool BancoConfigurazione::CaricaFuoriLinea(const std::string& percorso) {
  ClsLingue dizionario;
  CaricamentoOfflineEcu offline(Modello, Memorie, Estese, Registro, dizionario);
  return offline.Carica(CP_CARICA_CONFIGURAZIONE, percorso);
}
