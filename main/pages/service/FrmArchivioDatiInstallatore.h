#pragma once
// FrmArchivioDatiInstallatore: the small list window of the installer data archive,
// eight rows newest first with one erase button per row and one for all. It reads the
// decoded archive and never talks to the ECU: an erase posts the erase command, which
// the executor writes and decodes before it refreshes the rows.
//
// A top-level window without a parent, always on top: the fault page disables the
// main window while this one is open, and this one stays usable; its close enables
// the main window again.

#include <QLabel>
#include <QWidget>
#include <array>
#include <cstdint>

#include "main/pages/service/LogicaArchivio.h"
#include "main/pages/shared/AmbientePagina.h"

class PulsanteGsk;

class FrmArchivioDatiInstallatore final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 7335;  // twips
  static constexpr int ALTEZZA_PROGETTO = 4590;
  static constexpr uint32_t COLORE_SFONDO = 0xFAD5C7;

  explicit FrmArchivioDatiInstallatore(const AmbientePagina& ambiente);

  // The load: texts, icon, rows; centred on the screen.
  void Form_Load();
  // The rows from the archive.
  void AggiornaInfo();
  // Closes the window (the main window is enabled again).
  void Scarica();

  static std::string LeadingChar(std::string_view testo, int32_t lunghezza, std::string_view riempi) {
    return LogicaArchivio::LeadingChar(testo, lunghezza, riempi);
  }

  // The record shown in each row since the last refresh.
  LogicaArchivio::OrdineRighe OrdineRighe{};

  // ---- Controls, by their design names.
  QLabel* lab_id_title = nullptr;
  QLabel* lab_pccode_title = nullptr;
  QLabel* lab_data_title = nullptr;
  QLabel* lab_time_title = nullptr;
  QLabel* lab_tipo_title = nullptr;
  std::array<QLabel*, 8> lab_id{};
  std::array<QLabel*, 8> lab_pccode{};
  std::array<QLabel*, 8> lab_data{};
  std::array<QLabel*, 8> lab_time{};
  std::array<QLabel*, 8> lab_tipo{};
  std::array<PulsanteGsk*, 8> cmd_erase{};
  PulsanteGsk* cmd_erase_all = nullptr;

 public slots:
  void cmd_erase_Click(int riga);
  void cmd_erase_all_Click();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;

 private:
  void CaricaLingua();
  // The type column as wide as its widest text needs in the labels' font.
  void DisponiColonnaTipo();
  // The erase of that archive index (-1: all) posted, when allowed.
  void Cancella(int32_t indice);
  void Testo(QLabel* etichetta, const std::string& testo);

  AmbientePagina amb_;
  LogicaArchivio::TestiFinestra testi_;
  int allargamento_ = 0;  // pixels the type column takes beyond its design width
};
