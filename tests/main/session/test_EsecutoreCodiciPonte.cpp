// The map, cylinder, compensation, axis, sample, sequence and extended-table codes of
// the executor through the real bridge executable against the simulated ECU. Every
// code once with the ECU taking every step, and once with the ECU refusing one step:
// then nothing of a later step may reach the ECU, the code's box shows once, the slot
// is free and the bridge polls again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentiEcu.h"
#include "tests/support/BancoPonteVero.h"

using SimEcu::Guasto;
using SimEcu::Zona;

namespace {

// Bytes that differ from cell to cell and from table to table.
std::string Motivo(size_t n, int seme) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((seme + 7 * static_cast<int>(i)) & 0xFF);
  return s;
}

std::string Hex(const std::string& b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

uint8_t Comando(const SimEcu::Scambio& s) {
  return s.Richiesta.size() >= 4 ? static_cast<uint8_t>(s.Richiesta[3]) : 0;
}

// The ECU answers the n-th request with this command (and every later one) with the
// fault; the ones before it pass.
void GuastoAllaN(SimEcu::SimulatoreEcu& s, uint8_t comando, int n, const Guasto& g) {
  if (n > 1) s.AggiungiGuasto({comando, n - 1, Guasto{}});
  s.AggiungiGuasto({comando, -1, g});
}

// After the n-th request with the command the ECU received nothing but the bridge's
// resends of that same request.
void NienteDopo(const SimEcu::SimulatoreEcu& s, uint8_t comando, int n, const char* nome) {
  const auto scambi = s.Scambi();
  size_t k = 0, trovati = 0;
  for (; k < scambi.size(); ++k)
    if (Comando(scambi[k]) == comando && ++trovati == static_cast<size_t>(n)) break;
  ASSERT_LT(k, scambi.size()) << nome << ": the failing request never reached the ECU";
  for (size_t j = k + 1; j < scambi.size(); ++j)
    EXPECT_EQ(Hex(scambi[j].Richiesta), Hex(scambi[k].Richiesta)) << nome << ": a later step reached the ECU";
}

// After the n-th ECU frame with the command the program asked the bridge for no other
// ECU frame (pipe commands of the bridge itself, such as the mode restore, may follow).
void NienteChiestoDopo(const PonteRegistrato& r, uint8_t comando, int n, const char* nome) {
  size_t k = 0, trovati = 0;
  auto frame = [&](size_t i) {
    return r.Voci[i].Comando == PIPE_LEGGI_MESSAGGIO && r.Voci[i].Dati.size() >= 4;
  };
  for (; k < r.Voci.size(); ++k)
    if (frame(k) && static_cast<uint8_t>(r.Voci[k].Dati[3]) == comando && ++trovati == static_cast<size_t>(n))
      break;
  ASSERT_LT(k, r.Voci.size()) << nome << ": the failing step was never asked of the bridge";
  for (size_t j = k + 1; j < r.Voci.size(); ++j)
    EXPECT_FALSE(frame(j)) << nome << ": a later step was asked of the bridge: " << Hex(r.Voci[j].Dati);
}

// The commands the ECU received, in order.
std::vector<uint8_t> Ricevuti(const SimEcu::SimulatoreEcu& s) {
  std::vector<uint8_t> v;
  for (const auto& x : s.Scambi()) v.push_back(Comando(x));
  return v;
}

// The map as the ECU's memory holds it, with the cells of two chunks changed.
constexpr size_t CELLA_PEZZO_1 = 49;   // row 2, column 3
constexpr size_t CELLA_PEZZO_4 = 373;  // row 16, column 5

// Axes with rows every 4 rpm-vector entries and columns every 6 time-vector entries.
void AssiValidi(MemorieEcu& m) {
  for (int r = 0; r < RIGHE_MAPPA; ++r) m.AsseRpm[static_cast<size_t>(r)] = static_cast<uint8_t>(r * 4);
  for (int c = 0; c < COLONNE_MAPPA; ++c) m.AsseTempoInj[static_cast<size_t>(c)] = static_cast<uint8_t>(c * 6);
}
std::string Vettore(size_t n, size_t passo, uint8_t ultimo) {
  std::string v(n, '\0');
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<char>(std::min<size_t>(i / passo, ultimo));
  return v;
}

// The compensation tables in the order they are written: block, write command.
struct Compensazione {
  int Blocco;
  uint8_t Scrittura;
};
constexpr Compensazione COMPENSAZIONI[] = {{8, CMD_WRITE_COMP_GAS_TEMP},
                                           {7, CMD_WRITE_COMP_RID_TEMP},
                                           {9, CMD_WRITE_COMP_PRES_GAS},
                                           {13, CMD_WRIT_CMP_SMAG},
                                           {16, CMD_WRITE_COMP_MULTIAIR}};
std::string& TramaCompensazione(ComandiPendenti& k, int blocco) {
  switch (blocco) {
    case 8: return k.TramaScritturaBlocco8;
    case 7: return k.TramaScritturaBlocco7;
    case 9: return k.TramaScritturaBlocco9;
    case 13: return k.TramaScritturaBlocco13;
    default: return k.TramaScritturaBlocco16;
  }
}

// The four sample strings: sim zone, read command, the program's text.
struct Campioni {
  Zona Z;
  uint8_t Lettura;
  std::string MemorieEcu::*Testo;
};
const Campioni CAMPIONI[] = {{Zona::CampioniBenzina, CMD_READ_SMPL_BNZ, &MemorieEcu::CampioniBenzina},
                             {Zona::CampioniGas, CMD_READ_SMPL_GAS, &MemorieEcu::CampioniGas},
                             {Zona::CampioniRisultato, CMD_READ_SMPL_GAS1, &MemorieEcu::CampioniRisultato},
                             {Zona::CampioniStorico, CMD_READ_SMPL_BNZ1, &MemorieEcu::CampioniIstogramma}};

// The extended tables: sim zone, the program's text.
std::string& Testo(TabelleEstese& t, Zona z) {
  switch (z) {
    case Zona::ExtGas: return t.CampioniGasExt;
    case Zona::ExtBenzina: return t.CampioniBenzinaExt;
    case Zona::ExtStorico: return t.CampioniIstogrammaExt;
    default: return t.CampioniRisultatoExt;
  }
}

const std::string VECCHIO = "old";

// A reply window wide enough that a busy machine never makes the bridge send a
// request again while the ECU's reply is still coming: every request the ECU sees
// is then one the program asked for.
SupportoEcu::Tempi TempiLarghi() {
  SupportoEcu::Tempi t;
  t.Globale = 150000;
  return t;
}

// One code: what it needs, the step the ECU refuses, and what must hold afterwards.
struct Caso {
  int32_t Codice;
  const char* Nome;
  std::function<void(BancoVero&)> Prepara;
  uint8_t ComandoGuasto;  // the refused step: the n-th request with this command
  int Ennesima;
  Guasto Tipo;
  const char* Messaggio;  // the code's box
  int32_t Seguito;        // follow-on code after success (run too), 0 none
  std::vector<uint8_t> Sequenza;  // what the ECU receives when every step succeeds
  std::function<void(BancoVero&)> Riuscito;
  std::function<void(BancoVero&)> Fallito;
  // A read step: the data bytes its reply must carry. Such a step is also failed by a
  // reply one byte short, which the bridge passes on and the program refuses.
  int DatiLettura = -1;
  // Another failing step of the code of the row before; its good run is that row's.
  bool Variante = false;
};

// A table read in two halves (64-67): sim table -> program text.
Caso LetturaEstesa(int32_t codice, const char* nome, Zona z, uint8_t lettura, int seme, Guasto tipo) {
  return {codice, nome,
          [=](BancoVero& b) {
            b.ImpostaZona(z, Motivo(LUNGHEZZA_TABELLA_ESTESA, seme));
            Testo(b.tabelle, z) = VECCHIO;
          },
          lettura, 2, tipo, "E29", 0, {lettura, lettura},
          [=](BancoVero& b) {
            EXPECT_EQ(Hex(Testo(b.tabelle, z)), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, seme)));
          },
          [=](BancoVero& b) { EXPECT_EQ(Testo(b.tabelle, z), VECCHIO); },
          1 + LUNGHEZZA_META_TABELLA};
}

// A table clear (68-70): the ECU's table emptied, then the program's text.
Caso CancellaEstesa(int32_t codice, const char* nome, Zona z, uint8_t comando, int seme) {
  return {codice, nome,
          [=](BancoVero& b) {
            b.ImpostaZona(z, Motivo(LUNGHEZZA_TABELLA_ESTESA, seme));
            Testo(b.tabelle, z) = Motivo(LUNGHEZZA_TABELLA_ESTESA, seme);
          },
          comando, 1, Guasto::ConEsito(254), "E29", 0, {comando},
          [=](BancoVero& b) {
            EXPECT_EQ(b.Zona(z), std::string(LUNGHEZZA_TABELLA_ESTESA, '\0'));
            EXPECT_TRUE(Testo(b.tabelle, z).empty());
          },
          [=](BancoVero& b) {
            EXPECT_EQ(Hex(b.Zona(z)), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, seme)));
            EXPECT_EQ(Hex(Testo(b.tabelle, z)), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, seme)));
          }};
}

std::vector<Caso> Casi() {
  std::vector<Caso> v;

  // 11: the two changed chunks and the configuration bytes go out and are read back.
  v.push_back({CP_SCRIVI_MAPPA, "11 map",
               [](BancoVero& b) {
                 b.ImpostaZona(Zona::MappaGas, std::string(BYTE_MAPPA, static_cast<char>(128)));
                 b.ImpostaZona(Zona::Zona5, std::string(16, '\0'));
                 for (auto& colonna : b.memorie.MappaGas) colonna.fill(128);
                 b.memorie.MappaGasUndo = b.memorie.MappaGas;
                 b.memorie.MappaGas[3][2] = 140;
                 b.memorie.MappaGas[5][16] = 90;
                 b.memorie.ByteConfigUndo.fill(0);
                 b.modello.ByteConfig.fill(0);
                 b.modello.ByteConfig[3] = 0x21;
               },
               CMD_WRT_TBL_COR, 2, Guasto::ConEsito(254), "E29", 0,
               // Only the changed chunks travel, and only they are read back.
               {CMD_WRT_TBL_COR, CMD_WRT_TBL_COR, CMD_WRIT_MEM5, CMD_READ_TBL_COR, CMD_READ_TBL_COR, CMD_READ_MEM5},
               [](BancoVero& b) {
                 std::string atteso(BYTE_MAPPA, static_cast<char>(128));
                 atteso[CELLA_PEZZO_1] = static_cast<char>(140);
                 atteso[CELLA_PEZZO_4] = static_cast<char>(90);
                 EXPECT_EQ(Hex(b.Zona(Zona::MappaGas)), Hex(atteso));
                 EXPECT_EQ(Hex(ModBlck::MappaInMemoria(b.memorie.MappaGas)), Hex(atteso));
                 EXPECT_EQ(b.Zona(Zona::Zona5)[3], 0x21);
                 EXPECT_EQ(b.modello.ByteConfig[3], 0x21);
               },
               [](BancoVero& b) {
                 // The first chunk stays written; the second and the configuration never went.
                 const std::string mappa = b.Zona(Zona::MappaGas);
                 EXPECT_EQ(static_cast<uint8_t>(mappa[CELLA_PEZZO_1]), 140);
                 EXPECT_EQ(static_cast<uint8_t>(mappa[CELLA_PEZZO_4]), 128);
                 EXPECT_EQ(b.Zona(Zona::Zona5), std::string(16, '\0'));
                 // The program keeps the map it asked for.
                 EXPECT_EQ(b.memorie.MappaGas[5][16], 90);
                 EXPECT_EQ(b.modello.ByteConfig[3], 0x21);
               }});

  // 13: a new cylinder count on petrol, then the configuration bytes with byte 14
  // cleared.
  auto preparaCilindri = [](BancoVero& b) {
                 b.ImpostaElemento(2, 1, 0);
                 b.ImpostaElemento(3, 0, 8);
                 b.ImpostaElemento(3, 1, 4);
                 for (int e = 9; e <= 16; ++e) b.ImpostaElemento(3, e, 0);
                 std::string z5(16, '\0');
                 z5[14] = 0x77;
                 b.ImpostaZona(Zona::Zona5, z5);
                 ASSERT_TRUE(b.blocchi.LeggiBlocco(3));
                 b.comandi.BloccoConfigurazioneModificato = b.modello.TabellaBlocchi[3];
                 b.comandi.BloccoConfigurazioneModificato.ImpostaValore(1, 6);
                 b.comandi.ModoScritturaCilindri = 2;
                 b.comandi.ParametroCilindri = 6;
                 b.comandi.AzioneIniettori = 3;
                 b.modello.ByteConfig.fill(0);
                 b.modello.ByteConfig[5] = 0x12;
                 b.modello.ByteConfig[14] = 0x77;
  };
  v.push_back({CP_SCRIVI_CILINDRI, "13 cylinders", preparaCilindri,
               CMD_WRT_MEM3, 1, Guasto::ConEsito(254), "E29", 0,
               {CMD_READ_MEM2, CMD_READ_MEM3, CMD_WRT_MEM3, CMD_READ_MEM3, CMD_WRIT_MEM5, CMD_READ_MEM5},
               [](BancoVero& b) {
                 EXPECT_EQ(b.Elemento(3, 1), 6);
                 for (int i = 0; i < 8; ++i) EXPECT_EQ(b.Elemento(3, 16 - i), i < 6 ? 1 : 0) << "injector " << i;
                 EXPECT_EQ(b.modello.Valore(3, 1), 6);
                 EXPECT_EQ(b.modello.Valore(3, 16 - 5), 1);
                 EXPECT_EQ(b.modello.CostanteGiri, ModBlck::CalcolaCostanteGiri(6, 8));
                 const std::string z5 = b.Zona(Zona::Zona5);
                 EXPECT_EQ(z5[14], 0);
                 EXPECT_EQ(z5[5], 0x12);
                 EXPECT_EQ(b.modello.ByteConfig[14], 0);
                 EXPECT_EQ(b.modello.ByteConfig[5], 0x12);
               },
               [](BancoVero& b) {
                 EXPECT_EQ(b.Elemento(3, 1), 4);
                 EXPECT_EQ(b.Zona(Zona::Zona5)[14], 0x77);
                 EXPECT_EQ(b.modello.Valore(3, 1), 4);
                 EXPECT_EQ(b.modello.ByteConfig[14], 0x77);
               }});
  // The cylinders went; the configuration bytes were refused: the program's copy of
  // them still shows what the ECU holds.
  v.push_back({CP_SCRIVI_CILINDRI, "13 cylinders, configuration refused", preparaCilindri,
               CMD_WRIT_MEM5, 1, Guasto::ConEsito(254), "E29", 0, {}, {},
               [](BancoVero& b) {
                 EXPECT_EQ(b.Elemento(3, 1), 6);
                 EXPECT_EQ(b.modello.Valore(3, 1), 6);
                 EXPECT_EQ(b.Zona(Zona::Zona5)[14], 0x77);
                 EXPECT_EQ(b.modello.ByteConfig[14], 0x77);
               },
               -1, true});

  // 15: the five prepared compensation frames, each block read back.
  v.push_back({CP_SCRIVI_COMPENSAZIONI, "15 compensations",
               [](BancoVero& b) {
                 b.comandi.CompensazioneDaScrivere = 0;
                 b.globali.FwNuovoHw3 = true;
                 for (const Compensazione& c : COMPENSAZIONI) {
                   b.ImpostaElemento(c.Blocco, 0, 0);
                   ASSERT_TRUE(b.blocchi.LeggiBlocco(c.Blocco)) << c.Blocco;
                   RecBloccoEcu r = b.modello.TabellaBlocchi[static_cast<size_t>(c.Blocco)];
                   r.ImpostaValore(0, 10 + c.Blocco);
                   TramaCompensazione(b.comandi, c.Blocco) = TramaEcu::Richiesta(c.Scrittura,
                                                                                 ModBlck::CodificaBlocco(r));
                 }
                 b.sim->AzzeraScambi();
               },
               CMD_WRITE_COMP_PRES_GAS, 1, Guasto::ConEsito(254), "E29", 0,
               {CMD_WRITE_COMP_GAS_TEMP, CMD_READ_COMP_GAS_TEMP, CMD_WRITE_COMP_RID_TEMP, CMD_READ_COMP_RID_TEMP,
                CMD_WRITE_COMP_PRES_GAS, CMD_READ_COMP_PRES_GAS, CMD_WRIT_CMP_SMAG, CMD_READ_CMP_SMAG,
                CMD_WRITE_COMP_MULTIAIR, CMD_READ_COMP_MULTIAIR},
               [](BancoVero& b) {
                 for (const Compensazione& c : COMPENSAZIONI) {
                   EXPECT_EQ(b.Elemento(c.Blocco, 0), 10 + c.Blocco) << c.Blocco;
                   EXPECT_EQ(b.modello.Valore(c.Blocco, 0), 10 + c.Blocco) << c.Blocco;
                 }
               },
               [](BancoVero& b) {
                 // Blocks 8 and 7 went before the refused block 9; 13 and 16 never went.
                 for (const Compensazione& c : COMPENSAZIONI) {
                   const int atteso = c.Blocco == 8 || c.Blocco == 7 ? 10 + c.Blocco : 0;
                   EXPECT_EQ(b.Elemento(c.Blocco, 0), atteso) << c.Blocco;
                   EXPECT_EQ(b.modello.Valore(c.Blocco, 0), atteso) << c.Blocco;
                 }
               }});

  // 23: both axis vectors written and read back, then the map follows as code 11.
  v.push_back({CP_SCRIVI_ASSI, "23 axes",
               [](BancoVero& b) {
                 b.ImpostaZona(Zona::VettoreRpm, std::string(VOCI_VETTORE_RPM, '\0'));
                 b.ImpostaZona(Zona::VettoreTempoInj, std::string(VOCI_VETTORE_TEMPO_INJ, '\0'));
                 b.ImpostaZona(Zona::MappaGas, std::string(BYTE_MAPPA, static_cast<char>(128)));
                 AssiValidi(b.memorie);
                 for (auto& colonna : b.memorie.MappaGas) colonna.fill(128);
                 b.memorie.MappaGasUndo = b.memorie.MappaGas;
                 b.memorie.MappaGas[0][0] = 100;
                 b.memorie.ByteConfigUndo = b.modello.ByteConfig;
               },
               CMD_WRIT_TINJL, 1, Guasto::ConEsito(254), "E9", CP_SCRIVI_MAPPA,
               // The axes, then the one changed map chunk of the follow-on code.
               {CMD_WRIT_RPML, CMD_WRIT_RPML, CMD_WRIT_TINJL, CMD_WRIT_TINJL, CMD_READ_RPML, CMD_READ_RPML,
                CMD_READ_TINJL, CMD_READ_TINJL, CMD_WRT_TBL_COR, CMD_READ_TBL_COR},
               [](BancoVero& b) {
                 const std::string rpm = Vettore(VOCI_VETTORE_RPM, 4, 23);
                 const std::string tempo = Vettore(VOCI_VETTORE_TEMPO_INJ, 6, 22);
                 EXPECT_EQ(Hex(b.Zona(Zona::VettoreRpm)), Hex(rpm));
                 EXPECT_EQ(Hex(b.Zona(Zona::VettoreTempoInj)), Hex(tempo));
                 EXPECT_EQ(Hex(std::string(b.memorie.VettoreRpm.begin(), b.memorie.VettoreRpm.end())), Hex(rpm));
                 EXPECT_EQ(Hex(std::string(b.memorie.VettoreTempoInj.begin(), b.memorie.VettoreTempoInj.end())),
                           Hex(tempo));
                 EXPECT_EQ(b.memorie.AsseRpm[23], 92);
                 EXPECT_EQ(b.memorie.AsseTempoInj[22], 132);
                 // The map of the follow-on code.
                 EXPECT_EQ(static_cast<uint8_t>(b.Zona(Zona::MappaGas)[0]), 100);
               },
               [](BancoVero& b) {
                 // The rpm vector went before the refused time vector; nothing was read,
                 // and no map followed.
                 EXPECT_EQ(Hex(b.Zona(Zona::VettoreRpm)), Hex(Vettore(VOCI_VETTORE_RPM, 4, 23)));
                 EXPECT_EQ(b.Zona(Zona::VettoreTempoInj), std::string(VOCI_VETTORE_TEMPO_INJ, '\0'));
                 EXPECT_EQ(static_cast<uint8_t>(b.Zona(Zona::MappaGas)[0]), 128);
                 EXPECT_EQ(b.memorie.AsseRpm[23], 92);
               }});

  // 33: the four sample strings, each kept as the ECU's whole reply frame.
  v.push_back({CP_LEGGI_CAMPIONI, "33 samples",
               [](BancoVero& b) {
                 int seme = 1;
                 for (const Campioni& c : CAMPIONI) {
                   b.ImpostaZona(c.Z, Motivo(121, seme++));
                   b.memorie.*c.Testo = VECCHIO;
                 }
               },
               CMD_READ_SMPL_GAS1, 1, Guasto::Silenzioso(), "E29", 0,
               {CMD_READ_SMPL_BNZ, CMD_READ_SMPL_GAS, CMD_READ_SMPL_GAS1, CMD_READ_SMPL_BNZ1},
               [](BancoVero& b) {
                 int seme = 1;
                 for (const Campioni& c : CAMPIONI) {
                   const std::string atteso = TramaEcu::CostruisciRisposta(c.Lettura, 0, Motivo(121, seme++));
                   EXPECT_EQ(Hex(b.memorie.*c.Testo), Hex(atteso));
                 }
               },
               [](BancoVero& b) {
                 for (const Campioni& c : CAMPIONI) EXPECT_EQ(b.memorie.*c.Testo, VECCHIO);
               },
               121});

  // 56: the firing order 0-2-3-1 acquired, then block 15 written as code 54.
  v.push_back({CP_ACQUISISCI_SEQUENZA, "56 sequence",
               [](BancoVero& b) {
                 b.ImpostaElemento(3, 1, 4);
                 ASSERT_TRUE(b.blocchi.LeggiBlocco(3));
                 for (int k = 0; k < 8; ++k) b.ImpostaElemento(15, 6 + k, 7 - k);
                 b.sim->Accedi([](SimEcu::ModelloEcu& m) {
                   m.ImpostaSequenzaIniezione(0, std::string("\x00\x02\x03\x01", 4));
                 });
                 b.sim->AzzeraScambi();
               },
               CMD_DIAG_ATT, 1, Guasto::ConEsito(254), "E29", CP_SCRIVI_BLOCCO15,
               // The acquisition with its block-15 read; then code 54's write and verify.
               {CMD_DIAG_ATT, CMD_READ_MEM6, CMD_READ_MEM6, CMD_WRIT_MEM6, CMD_READ_MEM6},
               [](BancoVero& b) {
                 const int attesi[8] = {2, 0, 3, 1, 4, 5, 6, 7};
                 for (int k = 0; k < 8; ++k) {
                   EXPECT_EQ(b.Elemento(15, 6 + k), attesi[k]) << k;
                   EXPECT_EQ(b.modello.Valore(15, 6 + k), attesi[k]) << k;
                 }
               },
               [](BancoVero& b) {
                 for (int k = 0; k < 8; ++k) EXPECT_EQ(b.Elemento(15, 6 + k), 7 - k) << k;
               }});

  v.push_back(LetturaEstesa(CP_LEGGI_CAMPIONI_BENZINA_EXT, "64 petrol ext", Zona::ExtBenzina, CMD_READ_CAMP_BEN, 11,
                            Guasto::ConEsito(254)));
  v.push_back(LetturaEstesa(CP_LEGGI_CAMPIONI_GAS_EXT, "65 gas ext", Zona::ExtGas, CMD_READ_CAMP_GAS, 12,
                            Guasto::ChecksumErrato()));
  v.push_back(LetturaEstesa(CP_LEGGI_RISULTATO_EXT, "66 result ext", Zona::ExtRisultato, CMD_READ_CAMP_RIS, 13,
                            Guasto::ConEsito(254)));
  v.push_back(LetturaEstesa(CP_LEGGI_ISTOGRAMMA_EXT, "67 history ext", Zona::ExtStorico, CMD_READ_CAMP_IST, 14,
                            Guasto::EcoErrata(CMD_READ_CAMP_GAS)));
  v.push_back(CancellaEstesa(CP_CANCELLA_CAMPIONI_BENZINA_EXT, "68 petrol ext clear", Zona::ExtBenzina, 0x87, 21));
  v.push_back(CancellaEstesa(CP_CANCELLA_CAMPIONI_GAS_EXT, "69 gas ext clear", Zona::ExtGas, 0x86, 22));
  v.push_back(CancellaEstesa(CP_CANCELLA_ISTOGRAMMA_EXT, "70 history ext clear", Zona::ExtStorico, 0x88, 23));

  // 71: the lock bits written, then read back.
  v.push_back({CP_SCRIVI_BIT_BLOCCA_MAPPA, "71 lock bits",
               [](BancoVero& b) {
                 b.ImpostaZona(Zona::BitBloccaMappa, std::string(LUNGHEZZA_BIT_BLOCCA_MAPPA, '\0'));
                 b.tabelle.BitBloccaMappa = Motivo(LUNGHEZZA_BIT_BLOCCA_MAPPA, 31);
               },
               0x84, 1, Guasto::ConEsito(254), "E29", 0, {0x84, 0x85},
               [](BancoVero& b) {
                 EXPECT_EQ(Hex(b.Zona(Zona::BitBloccaMappa)), Hex(Motivo(LUNGHEZZA_BIT_BLOCCA_MAPPA, 31)));
                 EXPECT_EQ(Hex(b.tabelle.BitBloccaMappa), Hex(Motivo(LUNGHEZZA_BIT_BLOCCA_MAPPA, 31)));
               },
               [](BancoVero& b) {
                 EXPECT_EQ(b.Zona(Zona::BitBloccaMappa), std::string(LUNGHEZZA_BIT_BLOCCA_MAPPA, '\0'));
                 EXPECT_EQ(Hex(b.tabelle.BitBloccaMappa), Hex(Motivo(LUNGHEZZA_BIT_BLOCCA_MAPPA, 31)));
               }});

  // 72: the edited result table in two halves, then read back.
  v.push_back({CP_SCRIVI_VALORI_RISULTATO_EXT, "72 result ext write",
               [](BancoVero& b) {
                 b.ImpostaZona(Zona::ExtRisultato, Motivo(LUNGHEZZA_TABELLA_ESTESA, 41));
                 b.tabelle.CampioniRisultatoExt = Motivo(LUNGHEZZA_TABELLA_ESTESA, 42);
               },
               CMD_WRIT_CAMP_RIS, 2, Guasto::ConEsito(254), "E29", 0,
               {CMD_WRIT_CAMP_RIS, CMD_WRIT_CAMP_RIS, CMD_READ_CAMP_RIS, CMD_READ_CAMP_RIS},
               [](BancoVero& b) {
                 EXPECT_EQ(Hex(b.Zona(Zona::ExtRisultato)), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, 42)));
                 EXPECT_EQ(Hex(b.tabelle.CampioniRisultatoExt), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, 42)));
               },
               [](BancoVero& b) {
                 // Half 0 went; half 1 was refused and nothing was read back.
                 const std::string t = b.Zona(Zona::ExtRisultato);
                 EXPECT_EQ(Hex(t.substr(0, 120)), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, 42).substr(0, 120)));
                 EXPECT_EQ(Hex(t.substr(120)), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, 41).substr(120)));
                 EXPECT_EQ(Hex(b.tabelle.CampioniRisultatoExt), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, 42)));
               }});

  // 73: an all-zero result table.
  v.push_back({CP_SCRIVI_RISULTATO_EXT, "73 result ext reset",
               [](BancoVero& b) {
                 b.ImpostaZona(Zona::ExtRisultato, Motivo(LUNGHEZZA_TABELLA_ESTESA, 51));
                 b.tabelle.CampioniRisultatoExt = Motivo(LUNGHEZZA_TABELLA_ESTESA, 51);
               },
               CMD_WRIT_CAMP_RIS, 1, Guasto::ConEsito(254), "E29", 0,
               {CMD_WRIT_CAMP_RIS, CMD_WRIT_CAMP_RIS, CMD_READ_CAMP_RIS, CMD_READ_CAMP_RIS},
               [](BancoVero& b) {
                 EXPECT_EQ(b.Zona(Zona::ExtRisultato), std::string(LUNGHEZZA_TABELLA_ESTESA, '\0'));
                 EXPECT_EQ(b.tabelle.CampioniRisultatoExt, std::string(LUNGHEZZA_TABELLA_ESTESA, '\0'));
               },
               [](BancoVero& b) {
                 EXPECT_EQ(Hex(b.Zona(Zona::ExtRisultato)), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, 51)));
                 // The reset is the program's own: its text holds the zeros it meant to send.
                 EXPECT_EQ(b.tabelle.CampioniRisultatoExt, std::string(LUNGHEZZA_TABELLA_ESTESA, '\0'));
               }});
  return v;
}

}  // namespace

TEST(EsecutoreCodiciPonte, OgniPassoRiesce) {
  BancoVero b(false, TempiLarghi());
  for (const Caso& c : Casi()) {
    if (c.Variante) continue;
    SCOPED_TRACE(c.Nome);
    b.p.messaggi.Svuota();
    c.Prepara(b);
    b.sim->AzzeraScambi();
    EXPECT_EQ(b.Esegui(c.Codice), c.Seguito) << b.trasferimenti.UltimoErrore << b.blocchi.UltimoErrore();
    if (c.Seguito != 0) {
      EXPECT_EQ(b.Esegui(c.Seguito), 0) << b.trasferimenti.UltimoErrore << b.blocchi.UltimoErrore();
    }
    EXPECT_TRUE(b.p.messaggi.Mostrati().empty()) << b.p.messaggi.Mostrati().front().Testo;
    EXPECT_EQ(Ricevuti(*b.sim), c.Sequenza);
    c.Riuscito(b);
    EXPECT_EQ(b.ModoPonte(), MODO_POLLING_PERIODICO);
  }
}

// The ECU answers the n-th request with this command with status 0 and one data byte
// fewer than the program asks for: a frame the bridge takes, so the link stays up.
void RispostaCorta(SimEcu::SimulatoreEcu& s, uint8_t comando, int n, int dati) {
  s.Accedi([=](SimEcu::ModelloEcu& m) {
    m.ImpostaGestore(comando, [=, visti = 0](SimEcu::ModelloEcu&, std::string_view) mutable {
      std::optional<SimEcu::RispostaEcu> r;
      if (++visti == n) {
        r.emplace();
        r->Dati = std::string(static_cast<size_t>(dati - 1), '\x55');
      }
      return r;
    });
  });
}

// Every code with the ECU refusing (or garbling) one step: the bridge sends the step
// again, then gives the link up; the session connects again before the next code.
TEST(EsecutoreCodiciPonte, UnPassoRifiutatoFermaIlCodice) {
  BancoVero b(false, TempiLarghi());
  for (const Caso& c : Casi()) {
    SCOPED_TRACE(c.Nome);
    b.p.messaggi.Svuota();
    c.Prepara(b);
    b.sim->AzzeraScambi();
    b.registrato.Voci.clear();
    GuastoAllaN(*b.sim, c.ComandoGuasto, c.Ennesima, c.Tipo);
    EXPECT_EQ(b.Esegui(c.Codice), 0);
    b.sim->RimuoviGuasti();
    const auto& m = b.p.messaggi.Mostrati();
    ASSERT_EQ(m.size(), 1u) << (m.empty() ? "" : m[1].Testo);
    EXPECT_EQ(m[0].Testo, c.Messaggio);
    NienteDopo(*b.sim, c.ComandoGuasto, c.Ennesima, c.Nome);
    NienteChiestoDopo(b.registrato, c.ComandoGuasto, c.Ennesima, c.Nome);
    c.Fallito(b);
    EXPECT_EQ(b.ModoPonte(), MODO_POLLING_PERIODICO);
    if (b.p.d.StatoPonte.StatoLink != LINK_PONTE_ATTIVO) {
      ASSERT_EQ(b.p.Scambia(PIPE_CONNETTI, SupportoEcu::B({3})), 0);
      ASSERT_EQ(b.p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO);
    }
  }
}

// The read steps once more with a reply one byte short: the bridge keeps the link, so
// only the executor keeps the later steps off the line.
TEST(EsecutoreCodiciPonte, UnaRispostaCortaFermaIlCodiceColLinkAttivo) {
  BancoVero b(false, TempiLarghi());
  for (const Caso& c : Casi()) {
    if (c.DatiLettura < 0) continue;
    SCOPED_TRACE(c.Nome);
    b.p.messaggi.Svuota();
    c.Prepara(b);
    b.sim->AzzeraScambi();
    b.registrato.Voci.clear();
    RispostaCorta(*b.sim, c.ComandoGuasto, c.Ennesima, c.DatiLettura);
    EXPECT_EQ(b.Esegui(c.Codice), 0);
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) { m.ImpostaGestore(c.ComandoGuasto, nullptr); });
    const auto& m = b.p.messaggi.Mostrati();
    ASSERT_EQ(m.size(), 1u) << (m.empty() ? "" : m[1].Testo);
    EXPECT_EQ(m[0].Testo, c.Messaggio);
    EXPECT_EQ(b.p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO);
    NienteDopo(*b.sim, c.ComandoGuasto, c.Ennesima, c.Nome);
    NienteChiestoDopo(b.registrato, c.ComandoGuasto, c.Ennesima, c.Nome);
    c.Fallito(b);
    EXPECT_EQ(b.ModoPonte(), MODO_POLLING_PERIODICO);
  }
}

// Code 11 with the second changed chunk acknowledged by the boot loader's short reply
// and not carried out: the bridge takes the reply as a good one and the link stays up,
// the read-back finds the old chunk, and the code fails with its box; the program
// keeps the map the installer asked for, not the ECU's old bytes.
TEST(EsecutoreCodiciPonte, MappaNonPresaDietroRispostaBootCorta) {
  BancoVero b(false, TempiLarghi());
  const Caso c = Casi().front();
  ASSERT_EQ(c.Codice, CP_SCRIVI_MAPPA);
  c.Prepara(b);
  b.sim->AzzeraScambi();
  Guasto g = Guasto::BootCorta();
  g.Esegui = Guasto::Esecuzione::No;
  b.sim->AggiungiGuasto({CMD_WRT_TBL_COR, 1, Guasto{}});
  b.sim->AggiungiGuasto({CMD_WRT_TBL_COR, 1, g});
  EXPECT_EQ(b.Esegui(c.Codice), 0);
  const auto& m = b.p.messaggi.Mostrati();
  ASSERT_EQ(m.size(), 1u) << "the failed write reported as done";
  EXPECT_EQ(m[0].Testo, c.Messaggio);
  EXPECT_EQ(b.p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO);
  const std::string mappa = b.Zona(Zona::MappaGas);
  EXPECT_EQ(static_cast<uint8_t>(mappa[CELLA_PEZZO_1]), 140);
  EXPECT_EQ(static_cast<uint8_t>(mappa[CELLA_PEZZO_4]), 128) << "the ECU kept its old chunk";
  EXPECT_EQ(b.memorie.MappaGas[5][16], 90);
  EXPECT_EQ(b.memorie.MappaGas[3][2], 140);
  EXPECT_EQ(b.ModoPonte(), MODO_POLLING_PERIODICO);
}

// Brand B reads no sample strings with code 33: nothing reaches the ECU, and the
// program's texts stay.
TEST(EsecutoreCodiciPonte, MarcaBNonLeggeICampioni) {
  BancoVero b(true, TempiLarghi());
  for (const Campioni& c : CAMPIONI) b.memorie.*c.Testo = VECCHIO;
  b.sim->AzzeraScambi();
  EXPECT_EQ(b.Esegui(CP_LEGGI_CAMPIONI), 0);
  EXPECT_EQ(b.sim->NumeroScambi(), 0u);
  EXPECT_TRUE(b.p.messaggi.Mostrati().empty());
  for (const Campioni& c : CAMPIONI) EXPECT_EQ(b.memorie.*c.Testo, VECCHIO);
  EXPECT_EQ(b.ModoPonte(), MODO_POLLING_PERIODICO);
  // The rows brand B shares with brand A run as brand A's.
  b.ImpostaZona(Zona::ExtGas, Motivo(LUNGHEZZA_TABELLA_ESTESA, 61));
  EXPECT_EQ(b.Esegui(CP_LEGGI_CAMPIONI_GAS_EXT), 0);
  EXPECT_EQ(Hex(b.tabelle.CampioniGasExt), Hex(Motivo(LUNGHEZZA_TABELLA_ESTESA, 61)));
}
