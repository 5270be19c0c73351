#include "tests/main/startup/BancoConfigurazione.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/startup/FileImpostazioni.h"

namespace {

using ModTrasferimento::EsitoScambio;

std::string Richiesta(uint8_t comando, std::string_view dati = {}) {
  return ModBlck::CostruisciTramaEcu(0x41, 0x02, comando, dati);
}

std::string Pezzo(int offset, int n) {
  return std::string{static_cast<char>(offset & 0xFF), static_cast<char>(offset >> 8), static_cast<char>(n)};
}

bool Scambia(CollegamentoPonte& ponte, std::string_view richiesta, std::string& risposta, int attesi = -1) {
  return ModTrasferimento::ScambiaEcu(ponte, richiesta, risposta, attesi) == EsitoScambio::Ok;
}

int32_t Comando(CollegamentoPonte& ponte, std::string_view richiesta) {
  std::string r;
  return Scambia(ponte, richiesta, r) ? 0 : 4;
}

}  // namespace

// ---- ServiziProva ----------------------------------------------------------------------

bool ServiziProva::CommutaCarburante(CollegamentoPonte&) {
  ++Commutazioni;
  Chiamate.push_back("CommutaCarburante");
  if (EsitoCommutazione && DopoCommutazione) DopoCommutazione();
  return EsitoCommutazione;
}

int32_t ServiziProva::LeggiCampioni(CollegamentoPonte& ponte, MemorieConfigurazione& m) {
  Chiamate.push_back("LeggiCampioni");
  ModTrasferimento::ModoDiretto modo(ponte);
  std::string b, g, r, i;
  if (!modo.Attivo() || !Scambia(ponte, Richiesta(CMD_READ_SMPL_BNZ), b) ||
      !Scambia(ponte, Richiesta(CMD_READ_SMPL_GAS), g) || !Scambia(ponte, Richiesta(CMD_READ_SMPL_GAS1), r) ||
      !Scambia(ponte, Richiesta(CMD_READ_SMPL_BNZ1), i))
    return 4;
  m.CampioniBenzina = b;
  m.CampioniGas = g;
  m.CampioniRisultato = r;
  m.CampioniIstogramma = i;
  return 0;
}

int32_t ServiziProva::CancellaCampioniGas(CollegamentoPonte& ponte, MemorieConfigurazione& m) {
  Chiamate.push_back("CancellaCampioniGas");
  int32_t e = Comando(ponte, Richiesta(CMD_CANC_SMPL_GAS));
  if (e == 0) m.CampioniGas.clear();
  return e;
}

int32_t ServiziProva::CancellaCampioniBenzina(CollegamentoPonte& ponte, MemorieConfigurazione& m) {
  Chiamate.push_back("CancellaCampioniBenzina");
  int32_t e = Comando(ponte, Richiesta(CMD_CANC_SMPL_BNZ));
  if (e == 0) m.CampioniBenzina.clear();
  return e;
}

int32_t ServiziProva::CancellaIstogramma(CollegamentoPonte& ponte, MemorieConfigurazione& m) {
  Chiamate.push_back("CancellaIstogramma");
  int32_t e = Comando(ponte, Richiesta(CMD_CANC_ISTO));
  if (e == 0) m.CampioniIstogramma.clear();
  return e;
}

int32_t ServiziProva::AzzeraTabellaAdattiva(CollegamentoPonte& ponte, MemorieConfigurazione& m) {
  Chiamate.push_back("AzzeraTabellaAdattiva");
  int32_t e = Comando(ponte, Richiesta(CMD_WRIT_ADAT, std::string(120, '\0')));
  if (e == 0) m.CampioniRisultato.clear();
  return e;
}

int32_t ServiziProva::CancellaCampioniBenzinaExt(CollegamentoPonte& ponte, TabelleEsteseConfigurazione& t) {
  Chiamate.push_back("CancellaCampioniBenzinaExt");
  int32_t e = Comando(ponte, Richiesta(0x87));
  if (e == 0) t.CampioniBenzinaExt.clear();
  return e;
}

int32_t ServiziProva::CancellaCampioniGasExt(CollegamentoPonte& ponte, TabelleEsteseConfigurazione& t) {
  Chiamate.push_back("CancellaCampioniGasExt");
  int32_t e = Comando(ponte, Richiesta(0x86));
  if (e == 0) t.CampioniGasExt.clear();
  return e;
}

int32_t ServiziProva::CancellaIstogrammaExt(CollegamentoPonte& ponte, TabelleEsteseConfigurazione& t) {
  Chiamate.push_back("CancellaIstogrammaExt");
  int32_t e = Comando(ponte, Richiesta(0x88));
  if (e == 0) t.CampioniIstogrammaExt.clear();
  return e;
}

int32_t ServiziProva::TrasferisciVettoriAssi(CollegamentoPonte& ponte, std::vector<uint8_t>& rpm,
                                             std::vector<uint8_t>& tempo, bool scrivi) {
  Chiamate.push_back("TrasferisciVettoriAssi");
  if (scrivi) return 4;  // the configuration files only read the vectors back
  ModTrasferimento::ModoDiretto modo(ponte);
  std::string a, b, c, d;
  if (!modo.Attivo() || !Scambia(ponte, Richiesta(CMD_READ_RPML, Pezzo(0, 64)), a, 64) ||
      !Scambia(ponte, Richiesta(CMD_READ_RPML, Pezzo(64, 64)), b, 64) ||
      !Scambia(ponte, Richiesta(CMD_READ_TINJL, Pezzo(0, 90)), c, 90) ||
      !Scambia(ponte, Richiesta(CMD_READ_TINJL, Pezzo(90, 90)), d, 90))
    return 4;
  std::string r = a.substr(5, 64) + b.substr(5, 64), t = c.substr(5, 90) + d.substr(5, 90);
  rpm.assign(r.begin(), r.end());
  tempo.assign(t.begin(), t.end());
  return 0;
}

namespace {

template <size_t N>
bool VettoreInAsse(const std::vector<uint8_t>& v, std::array<uint8_t, N>& asse) {
  std::array<uint8_t, N> a{};
  int corrente = -1;
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    if (v[i] == corrente) continue;
    if (v[i] != corrente + 1 || corrente + 1 >= static_cast<int>(N)) return false;
    ++corrente;
    a[static_cast<size_t>(corrente)] = static_cast<uint8_t>(i);
  }
  asse = a;
  return true;
}

template <size_t N>
bool AsseInVettore(const std::array<uint8_t, N>& asse, size_t voci, std::vector<uint8_t>& v) {
  if (asse[0] != 0) return false;
  for (size_t k = 1; k < N; ++k)
    if (asse[k] <= asse[k - 1] || asse[k] >= voci) return false;
  std::vector<uint8_t> r(voci);
  for (size_t k = 0; k < N; ++k)
    for (size_t i = asse[k]; i < (k + 1 < N ? asse[k + 1] : voci); ++i) r[i] = static_cast<uint8_t>(k);
  v = r;
  return true;
}

}  // namespace

bool ServiziProva::VerificaOrdineAssi(MemorieConfigurazione& m, bool vettoriInAssi) {
  Chiamate.push_back(vettoriInAssi ? "VettoriInAssi" : "AssiInVettori");
  if (vettoriInAssi) {
    std::array<uint8_t, 24> r{};
    std::array<uint8_t, 23> t{};
    if (!VettoreInAsse(m.VettoreRpm, r) || !VettoreInAsse(m.VettoreTempoInj, t)) return false;
    m.AsseRpm = r;
    m.AsseTempoInj = t;
    return true;
  }
  std::vector<uint8_t> r, t;
  if (!AsseInVettore(m.AsseRpm, 128, r) || !AsseInVettore(m.AsseTempoInj, 180, t)) return false;
  m.VettoreRpm = r;
  m.VettoreTempoInj = t;
  return true;
}

void ServiziProva::EstraiTabellaDaMatrice(const MappaConfigurazione& mappa, RettaConfigurazione& tabella) {
  Chiamate.push_back("EstraiTabellaDaMatrice");
  std::string m = FileConfigurazione::MappaInMemoria(mappa);
  for (size_t k = 0; k < tabella.size(); ++k) {
    float basso = static_cast<uint8_t>(m[2 * k]), alto = static_cast<uint8_t>(m[2 * k + 1]);
    tabella[k] = k <= 156 ? basso : basso + 256 * alto;
  }
}

bool ServiziProva::VerificaVersioneRichiesta(std::string_view, std::string_view chiave) {
  auto it = Versioni.find(chiave);
  return it != Versioni.end() && it->second;
}

// ---- BancoConfigurazione ---------------------------------------------------------------

BancoConfigurazione::BancoConfigurazione() : Contesto(Modello, Memorie, Estese, Servizi, Tabelle, Impostazioni) {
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

void BancoConfigurazione::Collega(EcuFinta& ecu) { ecu.Collega(Ponte); }

bool BancoConfigurazione::LeggiTuttoDaEcu() {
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
  FileConfigurazione::MemoriaInMappa(memoria, Memorie.MappaGas);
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
  Servizi.Chiamate.clear();
  return true;
}

// ---- Filling and comparing simulated ECUs ---------------------------------------------

void RiempiEcu(EcuFinta& ecu, uint32_t seme) {
  std::mt19937 g(seme);
  auto casuali = [&](size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(g() & 0xFF);
    return s;
  };
  SimEcu::ModelloEcu& sim = ecu.Simulatore();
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

std::map<std::string, std::string> MemorieCaricate(EcuFinta& ecu, bool archivio) {
  std::map<std::string, std::string> m;
  for (int32_t b : {BLOCCO_STATO, BLOCCO_CONFIGURAZIONE, BLOCCO_RITARDO_COMMUTAZIONE, BLOCCO_COMP_RIDUTTORE,
                    BLOCCO_COMP_GAS, BLOCCO_COMP_PRESSIONE, BLOCCO_EMULA_LAMBDA, BLOCCO_OBD_DATA,
                    BLOCCO_COMP_SMAGRIMENTO, BLOCCO_OBD_TEMPI, BLOCCO_SERVIZIO, BLOCCO_COMP_MULTIAIR, BLOCCO_OBD_DAT3,
                    BLOCCO_OBD_ERR})
    m[std::string(NomeBlocco(b))] = ecu.Dati(b);
  if (archivio) m[std::string(NomeBlocco(BLOCCO_ARCHIVIO_INSTALLATORE))] = ecu.Dati(BLOCCO_ARCHIVIO_INSTALLATORE);
  SimEcu::ModelloEcu& sim = ecu.Simulatore();
  m["map"] = sim.DatiZona(SimEcu::Zona::MappaGas);
  m["zone 5"] = sim.DatiZona(SimEcu::Zona::Zona5);
  m["rpm vector"] = sim.DatiZona(SimEcu::Zona::VettoreRpm);
  m["time vector"] = sim.DatiZona(SimEcu::Zona::VettoreTempoInj);
  m["result table"] = sim.DatiZona(SimEcu::Zona::ExtRisultato);
  m["lock bits"] = sim.DatiZona(SimEcu::Zona::BitBloccaMappa);
  return m;
}
