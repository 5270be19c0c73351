/*
 * Sets up a connection test bench: a fake bridge answers requests from a simulated ECU, and the
 * connection object under test is wired to the bench's own state, clock and port list. The
 * constructor installs the bridge handler and seeds the axis vectors and tables. The connection is
 * built on its first use, so hooks that are copied into it have to be set before then. The
 * remaining helpers shape what that connection meets: the ECU's identity, its block replies, the
 * default files and the saved port file.
 */
#include "tests/main/session/BancoConnessione.h"

#include <algorithm>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "main/link/ModBlck.h"

BancoConnessione::BancoConnessione() {
  for (auto [voce, testo] : std::vector<std::pair<int16_t, const char*>>{{39, "Newer ECU firmware"},
                                                                         {40, "Update the program"},
                                                                         {45, "COM "},
                                                                         {46, "USB"},
                                                                         {48, "Searching "},
                                                                         {49, "Port found"},
                                                                         {56, "Connected"},
                                                                         {66, "Bad rpm axis"},
                                                                         {67, "Bad time axis"},
                                                                         {71, "Unknown boot state"},
                                                                         {72, "Closing"}})
    dizionario.VoceDizionario(0, voce, testo);

  // The bridge: PIPE_CONNETTI answered as the bridge's connect does, the ECU frames
  // by the simulated ECU.
  auto ecuFrame = ponte.Rispondi;
  // The earlier handler is captured by value before being replaced; reaching it through
  // ponte.Rispondi instead would make this lambda call itself without end.
  ponte.Rispondi = [this, ecuFrame](const PonteFinto::Richiesta& q) {
    if (q.Comando == PIPE_CONNETTI) {
      // Going through uint8_t keeps port numbers above 127 positive where char is signed. The
      // request must carry at least one data byte.
      const int32_t porta = static_cast<uint8_t>(q.Dati[0]);
      PorteProvate.push_back(porta);
      PonteFinto::Risposta r;
      std::string identificazione;
      // Any other port, or a silent ECU, leaves the identification empty, which gives link state 0
      // and a two-byte answer: the port byte and a space.
      if (porta == portaEcu) {
        const std::string richiesta = TramaEcu::Richiesta(0x21, std::string(54, '\0'));
        const SimEcu::RispostaEcu e = Sim().Esegui(richiesta);
        if (!e.Silenzio) identificazione = TramaEcu::CostruisciRisposta(0x21, e.Esito, e.Dati);
      }
      r.StatoLink = identificazione.empty() ? 0 : 1;
      r.Dati = std::string(1, static_cast<char>(porta)) + " " + identificazione;
      // Runs once the answer is complete, so what the hook changes in the ECU or the port counts
      // from the next attempt. The first attempt passes 1.
      if (DopoConnetti) DopoConnetti(static_cast<int>(PorteProvate.size()));
      return r;
    }
    PonteFinto::Risposta r = ecuFrame(q);
    // The hook gets byte 3 of the frame, hence the length test, and runs after the simulated ECU
    // has handled the exchange.
    if (q.Comando == PIPE_LEGGI_MESSAGGIO && DopoScambio && q.Dati.size() > 3)
      DopoScambio(static_cast<uint8_t>(q.Dati[3]));
    return r;
  };

  std::string rpm, tinj;
  // Five positions share one index, up to the cap: position 12 gives 2, and positions 115 to 127
  // all give 23. The time axis below does the same in steps of seven, capped at 22 from position
  // 154.
  for (int i = 0; i < 128; ++i) rpm += static_cast<char>(std::min(i / 5, 23));
  for (int i = 0; i < 180; ++i) tinj += static_cast<char>(std::min(i / 7, 22));
  Sim().ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 0, rpm);
  Sim().ImpostaDatiZona(SimEcu::Zona::VettoreTempoInj, 0, tinj);

  tabelle.RigheFileTabelle = {"[CfgIndexSTART]", "40|4", "[CfgIndexEND]", "[CorrInjSTART]", "3|1|2", "[CorrInjEND]"};
  tabelle.PercorsoDefaultLpg = cartella.File("lpg.xbm");
  tabelle.PercorsoDefaultCng = cartella.File("cng.xbm");
}

// AltraStriscia, FileImmagine and InAvvio are read only while the object is being built. The port
// list and DopoElenco are read through this at each listing, so a test may change them later.
ConnessioneEcu& BancoConnessione::Connessione() {
  if (!connessione_) {
    ContestoConnessione c{stato,
                          dati,
                          globali,
                          datiConnessione,
                          modello,
                          memorie,
                          estese,
                          comandi,
                          impostazioni,
                          tabelle,
                          ponte,
                          pagine,
                          dizionario,
                          cartella.File("PortCom.ini")};
    CollaboratoriConnessione k;
    k.Finestra = &finestraConnessione;
    k.Striscia = AltraStriscia ? AltraStriscia : &striscia;
    k.Orologio = &orologio;
    k.ElencaPorte = [this](std::vector<RecPorta>& elenco) {
      ++Elencazioni;
      elenco = porte;
      // The list has already been handed over here, so a hook that edits porte affects the next
      // listing.
      if (DopoElenco) DopoElenco(Elencazioni);
    };
    k.LeggiIdentitaFirmware = [this](int32_t f) { return IdentitaImmagine(f); };
    k.FileImmagine = FileImmagine;
    k.InAvvio = InAvvio;
    connessione_ = std::make_unique<ConnessioneEcu>(c, k);
  }
  return *connessione_;
}

void BancoConnessione::ImpostaIdentita(uint8_t maggiore, uint8_t minore, const std::string& linea, uint8_t giorno,
                                       uint8_t mese, uint16_t anno) {
  std::string testo = "ECU GASINJ SEQ8 " + linea + " LPG/CNG";
  // Pads or cuts to 32 characters. The fixed prefix takes 16 and the suffix 8, so a linea longer
  // than 8 loses the end of the suffix.
  testo.resize(32, ' ');
  // The year goes high byte first: 2015 becomes 07 DF. The braced list keeps zero bytes, which a C
  // string would end at.
  const std::string identita =
      std::string{static_cast<char>(maggiore), static_cast<char>(minore),    static_cast<char>(giorno),
                  static_cast<char>(mese),     static_cast<char>(anno >> 8), static_cast<char>(anno & 0xFF)} +
      testo;
  Sim().ImpostaIdentita(identita);
}

uint8_t BancoConnessione::ComandoLettura(int32_t blocco) const {
  return static_cast<uint8_t>(
      ModGlobFunct::ConvertiEsadecimaleInTesto(modello.TabellaBlocchi[static_cast<size_t>(blocco)].Richiesta)[3]);
}

// Takes the block straight from the simulator, bypassing the bridge, so DopoScambio does not run.
std::string BancoConnessione::RispostaSim(int32_t blocco) {
  return TramaEcu::CostruisciRisposta(ComandoLettura(blocco), 0, Sim().DatiBlocco(blocco));
}

void BancoConnessione::ScriviDefault(bool cng, uint8_t m) {
  auto trama = [&](int32_t blocco, int32_t el33 = -1) {
    // The simulator's data only supplies the right length; each byte is then overwritten with m.
    std::string contenuto = Sim().DatiBlocco(blocco);
    for (char& c : contenuto) c = static_cast<char>(m);
    std::string t = TramaEcu::CostruisciRisposta(ComandoLettura(blocco), 0, contenuto);
    if (el33 >= 0) {
      // Block 3 element 33 (UB at offset 52) carries the fuel bit.
      RecBloccoEcu copia = modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
      ModBlck::DecodificaVariabili(t, copia);
      // The change is made on a copy, leaving the bench's model as it was, and the frame is
      // encoded again from the changed values.
      copia.Valori[33] = el33;
      t = ModBlck::CodificaBloccoComeRisposta(copia, ComandoLettura(BLOCCO_CONFIGURAZIONE));
    }
    return ModGlobFunct::ConvertiTestoInEsadecimale(t);
  };
  const std::string tabella = ModGlobFunct::ConvertiTestoInEsadecimale(std::string(240, static_cast<char>(m)));
  std::string testo;
  auto sezione = [&](const std::string& k, const std::string& v) { testo += k + "\r\n" + v + "\r\n"; };
  sezione("[INFO]", "test defaults");
  // Bit 0x20 follows the fuel whatever m holds: m = 0x25 gives 0x25 for CNG and 0x05 for LPG.
  // Neither result is negative, so it is not mistaken for the -1 that means no change.
  sezione("[BLK_3]", trama(BLOCCO_CONFIGURAZIONE, cng ? (m & ~0x20) | 0x20 : m & ~0x20));
  sezione("[BLK_6]", trama(BLOCCO_SERVIZIO));
  sezione("[BLK_DINST]", trama(BLOCCO_ARCHIVIO_INSTALLATORE));
  sezione("[COM_MULTIAIR]", trama(BLOCCO_COMP_MULTIAIR));
  sezione("[TRisultExt]", tabella);
  sezione("[TGasExt]", tabella);
  sezione("[TBenzExt]", tabella);
  sezione("[TIstoExt]", tabella);
  sezione("[BitBloccaMappa]", ModGlobFunct::ConvertiTestoInEsadecimale(std::string(4, static_cast<char>(m))));
  sezione("[OBD_DATA_DAT3]", trama(BLOCCO_OBD_DAT3));
  sezione("[OBD_DATA_VAR]", trama(BLOCCO_OBD_DATA_VAR));
  sezione("[OBD_ERR]", trama(BLOCCO_OBD_ERR));
  sezione("[OBD_INFO_ERR]", trama(BLOCCO_OBD_INFO_ERR));
  Piattaforma::ScriviFileAtomico(cng ? tabelle.PercorsoDefaultCng : tabelle.PercorsoDefaultLpg, testo);
}

// A null pointer removes the file, while a pointer to an empty string leaves an empty one, so the
// two cases can be tested apart.
void BancoConnessione::ScriviPortCom(const std::string* contenuto) {
  const std::string percorso = cartella.File("PortCom.ini");
  if (contenuto)
    Piattaforma::ScriviFileAtomico(percorso, *contenuto);
  else
    Piattaforma::CancellaFile(percorso);
}
