/*
 * Turns link events into quoted, time-stamped lines and appends them to a trace file of bounded
 * size. A single event goes from ScriviLogRxTx through Righe to Aggiungi; events between
 * InizioGruppo and FineGruppo are held in memory and then either written together or just counted
 * as a repeat. ChiudiRipetizioni writes a pending count before different output follows. Aggiungi
 * opens the file when needed and hands over to Ricrea once the bound is passed.
 */
#include "secondline/link/TracciaRxTxSecondaLinea.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/Numeri.h"
#include "common/platform/File.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/link/OrologioSecondaLinea.h"

namespace {

// The second-line ECU's commands by code. Codes 0x66 and 0x69 have names of this tool's
// own; 0x1B, 0x1C, 0x1F, 0x20 and every code without an entry have none.
struct VoceNome {
  uint8_t Codice;
  const char* Nome;
};
constexpr VoceNome NOMI[] = {
    {0x01, "CMD_GET_ADR_VAR"},        {0x02, "CMD_WRT_MEM_ZONE"},        {0x03, "CMD_READ_MEM_ZONE"},
    {0x04, "CMD_SET_ECU_SLAVE"},      {0x05, "CMD_SET_ECU_RUN"},         {0x06, "CMD_SET_ECU_PRG"},
    {0x07, "CMD_ERASE_FLASH"},        {0x08, "CMD_WRT_FLASH_ZONE"},      {0x09, "CMD_GET_ECO"},
    {0x0A, "CMD_WRT_FLASH_END"},      {0x0B, "CMD_EOBD"},                {0x0C, "CMD_READ_MEM1"},
    {0x0D, "CMD_READ_MEM2"},          {0x0E, "CMD_READ_MEM3"},           {0x0F, "CMD_WRT_MEM1"},
    {0x10, "CMD_WRT_MEM2"},           {0x11, "CMD_WRT_MEM3"},            {0x12, "CMD_READ_TBL_COR"},
    {0x13, "CMD_WRT_TBL_COR"},        {0x14, "CMD_CANC_ERR"},            {0x15, "CMD_SAVE_FLASH"},
    {0x16, "CMD_READ_TBL_ADT"},       {0x17, "CMD_WRT_TBL_ADT"},         {0x18, "CMD_READ_MEM4"},
    {0x19, "CMD_WRT_MEM4"},           {0x1A, "CMD_READ_ERR"},            {0x1D, "CMD_CANC_SMPL_BNZ"},
    {0x1E, "CMD_CANC_SMPL_GAS"},      {0x21, "CMD_READ_FIRMWARE"},       {0x2C, "CMD_WRIT_DCOL"},
    {0x30, "CMD_READ_DCOL_FL"},       {0x36, "CMD_READ_COMP_RID_TEMP"},  {0x37, "CMD_READ_COMP_GAS_TEMP"},
    {0x38, "CMD_READ_COMP_PRES_GAS"}, {0x39, "CMD_WRITE_COMP_RID_TEMP"}, {0x3A, "CMD_WRITE_COMP_GAS_TEMP"},
    {0x3B, "CMD_WRITE_COMP_PRES_GAS"}, {0x3F, "CMD_CANC_ISTO"},          {0x41, "CMD_READ_EMUS"},
    {0x42, "CMD_WRIT_EMUS"},          {0x43, "CMD_READ_EMUS_FL"},        {0x5D, "CMD_READ_CMP_SMAG"},
    {0x5E, "CMD_WRIT_CMP_SMAG"},      {0x64, "CMD_READ_CAMP_GAS"},       {0x65, "CMD_READ_CAMP_BEN"},
    {0x66, "CMD_READ_CAMP_ISTO"},     {0x67, "CMD_READ_CAMP_RIS"},       {0x68, "CMD_WRIT_CAMP_RIS"},
    {0x69, "CMD_GEN"},                {0x70, "CMD_READ_MEM7"},           {0x71, "CMD_WRT_MEM7"},
};

// Gives -1 for a character that is not a hex digit, which lets Righe leave out the name line
// instead of naming a wrong code.
int Cifra(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Quotes inside the text are not doubled or escaped; they go out as they stand.
std::string Quotata(std::string_view testo) { return "\"" + std::string(testo) + "\"\r\n"; }

// 2500 µs is 2.5 ms and gives "2", while 3500 µs gives "4", as halves go to the even number.
std::string Ms(double microsecondi) {
  return std::to_string(static_cast<int64_t>(Numeri::ArrotondaPari(microsecondi / 1000.0)));
}


}  // namespace

// The clock is held by reference and must outlive this object, since even the destructor can lead
// to a new opening line that reads it.
TracciaRxTxSecondaLinea::TracciaRxTxSecondaLinea(std::string cartellaRadice, OrologioSecondaLinea& orologio)
    : cartellaRadice_(std::move(cartellaRadice)), orologio_(orologio) {}

std::string TracciaRxTxSecondaLinea::Percorso() const { return cartellaRadice_ + "\\BIN\\RxTx.TXT"; }
std::string TracciaRxTxSecondaLinea::PercorsoUltima() const { return cartellaRadice_ + "\\BIN\\RxTx_Last.TXT"; }

std::string TracciaRxTxSecondaLinea::NomeComando(uint8_t codice) {
  for (const VoceNome& v : NOMI) {
    if (v.Codice == codice) return v.Nome;
  }
  return SENZA_NOME;
}

std::string TracciaRxTxSecondaLinea::Righe(double microsecondi, std::string_view etichetta, std::string_view testo) {
  std::string righe;
  // The command code is the frame's fourth byte, characters 6 and 7, hence the minimum of eight. A
  // text starting "41000012" gives 0x12 and the name line CMD_READ_TBL_COR.
  if (testo.size() >= 8 && testo.substr(0, 2) == "41") {
    const int alta = Cifra(testo[6]), bassa = Cifra(testo[7]);
    if (alta >= 0 && bassa >= 0) righe = Quotata(NomeComando(static_cast<uint8_t>(alta * 16 + bassa)));
  }
  return righe + Quotata(Ms(microsecondi) + " " + std::string(etichetta) + std::string(testo));
}

void TracciaRxTxSecondaLinea::Aggiungi(const std::string& righe) {
  // A file deleted under the open one is made again.
  if (file_ && !Piattaforma::FileConNome(file_)) Chiudi();
  if (!file_) {
    file_ = std::fopen(Piattaforma::PercorsoNativo(Percorso()).c_str(), "ab");
    if (!file_) return;
    // The file may already hold lines from before, so its size is measured on opening; a failed
    // ftell gives -1 and counts as 0.
    dimensione_ = std::fseek(file_, 0, SEEK_END) == 0 ? static_cast<uint64_t>(std::max(0L, std::ftell(file_))) : 0;
  }
  // Each event is handed to the system at once: it survives the program.
  const size_t scritti = std::fwrite(righe.data(), 1, righe.size(), file_);
  dimensione_ += scritti;
  if (scritti != righe.size() || std::fflush(file_) != 0) {
    // A failed write is tried again by the next event on the file opened anew.
    Chiudi();
    return;
  }
  // Checked after the write, so the line that passes the bound still belongs to the old part.
  if (limite_ > 0 && dimensione_ > limite_) Ricrea(titolo_);
}

void TracciaRxTxSecondaLinea::Chiudi() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  dimensione_ = 0;
}

// Called before anything that differs from the last group, so the count stands between that group
// and the new lines.
void TracciaRxTxSecondaLinea::ChiudiRipetizioni() {
  // Forgotten first: the line may fill the file and begin it anew.
  const uint64_t n = ripetizioni_;
  ripetizioni_ = 0;
  ultimoGruppo_.clear();
  if (n > 0) Aggiungi(Righe(ultimaRipetizione_, RIPETUTO, std::to_string(n) + " times: " + primaEtichetta_));
}

void TracciaRxTxSecondaLinea::ScriviLogRxTx(std::string_view etichetta, std::string_view testo) {
  if (inGruppo_) {
    if (gruppo_.empty()) etichettaGruppo_ = std::string(etichetta);
    // The comparison text has no time, so the same failure matches at a later moment. The zero
    // byte keeps tag and text apart: "A" with "BC" differs from "AB" with "C".
    gruppo_ += std::string(etichetta) + '\0' + std::string(testo) + '\n';
    // Stamped now, so the lines keep the events' own times although they are written at
    // FineGruppo.
    righeGruppo_ += Righe(orologio_.Microsecondi(), etichetta, testo);
    return;
  }
  ChiudiRipetizioni();
  Aggiungi(Righe(orologio_.Microsecondi(), etichetta, testo));
}

void TracciaRxTxSecondaLinea::InizioGruppo() {
  if (inGruppo_) return;
  inGruppo_ = true;
  gruppo_.clear();
  righeGruppo_.clear();
}

void TracciaRxTxSecondaLinea::FineGruppo() {
  if (!inGruppo_) return;
  inGruppo_ = false;
  // A group without events leaves the last group and its count as they were.
  if (gruppo_.empty()) return;
  if (gruppo_ == ultimoGruppo_) {
    // When the same group comes three times, the first is written and the other two make the count
    // 2, stamped with the third one's time.
    ++ripetizioni_;
    ultimaRipetizione_ = orologio_.Microsecondi();
  } else {
    // Must run before the two assignments below: it clears ultimoGruppo_, and its line still needs
    // the previous group's primaEtichetta_.
    ChiudiRipetizioni();
    Aggiungi(righeGruppo_);
    ultimoGruppo_ = gruppo_;
    primaEtichetta_ = etichettaGruppo_;
  }
  gruppo_.clear();
  righeGruppo_.clear();
}

TracciaRxTxSecondaLinea::~TracciaRxTxSecondaLinea() {
  // Comes before Chiudi because writing the count may open the file again.
  ChiudiRipetizioni();
  Chiudi();
}

void TracciaRxTxSecondaLinea::Ricrea(std::string_view titolo) {
  // The count of a repeated failure goes with the part it belongs to.
  ChiudiRipetizioni();
  Chiudi();
  if (Piattaforma::FileLeggibile(Percorso())) Piattaforma::CopiaFile(Percorso(), PercorsoUltima(), true);
  Riparti(titolo);
}

// Closes the file before it is replaced. The next event opens the new one and measures it, which
// brings the opening line into dimensione_. A pending count is dropped here, not written; Ricrea
// writes it beforehand.
void TracciaRxTxSecondaLinea::Riparti(std::string_view titolo, std::string_view righeSeguenti) {
  Chiudi();
  titolo_ = std::string(titolo);
  // A new file: its first failure is written whole.
  ripetizioni_ = 0;
  ultimoGruppo_.clear();
  const std::string riga = Ms(orologio_.Microsecondi()) + " O " + RILASCIO + " " + std::string(titolo) + " " +
                           ModGlobFunct::DataOraCorrente();
  Piattaforma::ScriviFileAtomico(Percorso(), Quotata(riga) + std::string(righeSeguenti));
}
