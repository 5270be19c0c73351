#pragma once
// A fresh folder for one test, removed with everything in it at the end.

#include <string>
#include <string_view>

class CartellaTemporanea {
 public:
  CartellaTemporanea();
  ~CartellaTemporanea();
  CartellaTemporanea(const CartellaTemporanea&) = delete;
  CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;

  const std::string& Percorso() const { return percorso_; }
  // percorso_ + "/" + nome
  std::string File(std::string_view nome) const;
  // Writes a file (folders created as needed) and returns its path.
  std::string Scrivi(std::string_view nome, std::string_view contenuto) const;
  // A folder inside, created as needed (several levels).
  std::string Cartella(std::string_view nome) const;

 private:
  std::string percorso_;
};

// The whole content of a file, or "" when it cannot be read.
std::string LeggiTutto(std::string_view percorso);
