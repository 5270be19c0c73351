#include "main/shell/ServiziModuloUi.h"

#include <QComboBox>

#include "common/ui/TestoQt.h"

namespace {

// Entries of the current language; language 0 while none is chosen, so that texts
// never go blank.
int16_t LinguaTesti(const ClsLingue& dizionario) {
  const int16_t lingua = dizionario.IdLingua();
  return lingua < 0 ? 0 : lingua;
}

constexpr int16_t kVoceGpl = 20;
constexpr int16_t kVoceMetano = 21;

}  // namespace

namespace ModMain {

void RiempiComboDaTabella(QComboBox& combo, std::span<const RecSensLevel> tabella) {
  combo.clear();
  for (size_t i = 0; i < tabella.size(); ++i) {
    if (tabella[i].Nome.empty()) continue;
    if (static_cast<int>(i) > combo.count()) continue;
    combo.insertItem(static_cast<int>(i), TestoQt::DaByte(tabella[i].Nome));
  }
}

std::vector<VoceTipoIniettore> VociTipoIniettore(std::span<const RecTipoInj> tabella, const ClsLingue& dizionario) {
  const int16_t lingua = LinguaTesti(dizionario);
  std::vector<VoceTipoIniettore> voci;
  voci.reserve(tabella.size());
  for (const RecTipoInj& r : tabella) {
    VoceTipoIniettore v{r.Nome, r.Id};
    if (r.Carburante == 1) v.Testo += " - " + dizionario.VoceDizionario(lingua, kVoceGpl);
    else if (r.Carburante == 2) v.Testo += " - " + dizionario.VoceDizionario(lingua, kVoceMetano);
    voci.push_back(std::move(v));
  }
  return voci;
}

void RiempiCmbTipoIniettore(const TabelleFile& tabelle, const ClsLingue& dizionario, DatiServiziModulo& dati,
                            QComboBox* cmbCommutazione, QComboBox* cmbAutoTaratura) {
  const std::vector<VoceTipoIniettore> voci = VociTipoIniettore(tabelle.TabellaTipiInj, dizionario);
  dati.ElencoIdTipoIniettore.clear();
  for (const VoceTipoIniettore& v : voci) dati.ElencoIdTipoIniettore.push_back(v.Id);
  for (QComboBox* combo : {cmbCommutazione, cmbAutoTaratura}) {
    if (!combo) continue;
    combo->clear();
    for (const VoceTipoIniettore& v : voci) combo->addItem(TestoQt::DaByte(v.Testo));
  }
}

bool ApplicaCoefficientiMappa(const ModelloEcu& modello, DatiServiziModulo& dati,
                              std::span<int32_t, CELLE_MAPPA> mappa, const RecCoefficienti& record) {
  LeggiRisoluzioneMappa(modello, dati);
  return ApplicaCoefficientiMappa(mappa, record);
}

}  // namespace ModMain

namespace ModGsk {

void TrovaTestiErrore(const ClsLingue& dizionario, DatiServiziModulo& dati) {
  dati.OffsetTestiErrore = -1;
  const int16_t ultima = dizionario.UboundVoci();
  for (int32_t i = 0; i <= ultima; ++i) {
    if (dizionario.VoceDizionario(0, static_cast<int16_t>(i)) == "[GSK_Err2]") {
      dati.OffsetTestiErrore = i + 1;
      return;
    }
  }
}

std::string LeggiTestoErrore(const ClsLingue& dizionario, DatiServiziModulo& dati, uint8_t codice, int32_t a,
                             int32_t b, int32_t c) {
  TrovaTestiErrore(dizionario, dati);
  if (dati.OffsetTestiErrore < 0) return {};
  const int16_t lingua = LinguaTesti(dizionario);
  const int32_t base = dati.OffsetTestiErrore;
  auto voce = [&](int32_t k) { return dizionario.VoceDizionario(lingua, static_cast<int16_t>(base + k)); };
  auto coppia = [&](int32_t prima, bool zero, int32_t seZero, int32_t altrimenti) {
    return voce(prima) + "\r\n" + voce(zero ? seZero : altrimenti);
  };
  switch (codice) {
    case 255: return voce(0);
    case 254: return voce(1);
    case 253: return coppia(2, a == 0, 3, 4);
    case 252: return coppia(5, b == 0, 6, 7);
    case 251: return voce(8);
    case 250: return coppia(9, c == 0, 10, 11);
    default: return {};
  }
}

}  // namespace ModGsk
