#pragma once
// A file dialog service for tests: records every dialog asked for and answers from a
// queue (cancelled once the queue is empty). Installs itself for its lifetime.
//
// An open dialog can also be answered as the installer picks from what it lists: a
// name queued in daElenco is chosen when the dialog's first (selected) filter shows a
// file of that name in the dialog's folder; otherwise the dialog is cancelled.

#include <fnmatch.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "common/DialoghiFile.h"

class DialoghiFinti final : public ServizioDialoghiFile {
 public:
  DialoghiFinti() { DialoghiFile::ImpostaServizio(this); }
  ~DialoghiFinti() override { DialoghiFile::ImpostaServizio(nullptr); }
  DialoghiFinti(const DialoghiFinti&) = delete;
  DialoghiFinti& operator=(const DialoghiFinti&) = delete;

  std::string Scegli(const RichiestaDialogoFile& r) override {
    chieste.push_back(r);
    if (!r.Salva && !daElenco.empty()) {
      const std::string n = daElenco.front();
      daElenco.pop_front();
      const std::vector<std::string> e = Elenco(r);
      if (std::find(e.begin(), e.end(), n) == e.end()) return {};
      return (std::filesystem::path(r.Cartella) / n).string();
    }
    if (risposte.empty()) return {};
    std::string n = risposte.front();
    risposte.pop_front();
    return n;
  }

  // The names of the files in the dialog's folder that its first filter shows, sorted.
  static std::vector<std::string> Elenco(const RichiestaDialogoFile& r) {
    std::vector<std::string> modelli;
    const size_t inizio = r.Filtro.find('|');
    if (inizio != std::string::npos) {
      const size_t fine = r.Filtro.find('|', inizio + 1);
      const std::string tutti =
          r.Filtro.substr(inizio + 1, fine == std::string::npos ? std::string::npos : fine - inizio - 1);
      size_t a = 0;
      while (a <= tutti.size()) {
        const size_t b = std::min(tutti.find(';', a), tutti.size());
        modelli.push_back(tutti.substr(a, b - a));
        a = b + 1;
      }
    }
    std::vector<std::string> nomi;
    std::error_code e;
    for (const auto& voce : std::filesystem::directory_iterator(r.Cartella, e)) {
      if (!voce.is_regular_file()) continue;
      const std::string n = voce.path().filename().string();
      for (const std::string& m : modelli) {
        if (!m.empty() && fnmatch(m.c_str(), n.c_str(), FNM_CASEFOLD) == 0) {
          nomi.push_back(n);
          break;
        }
      }
    }
    std::sort(nomi.begin(), nomi.end());
    return nomi;
  }

  std::deque<std::string> risposte;
  std::deque<std::string> daElenco;
  std::vector<RichiestaDialogoFile> chieste;
};
