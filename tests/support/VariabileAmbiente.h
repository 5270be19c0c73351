#pragma once
// Sets one environment variable for the life of a test and puts the old value (or its
// absence) back.

#include <cstdlib>
#include <string>

class VariabileAmbiente {
 public:
  VariabileAmbiente(const char* nome, const std::string& valore) : nome_(nome) {
    if (const char* v = std::getenv(nome)) {
      vecchio_ = v;
      cera_ = true;
    }
    setenv(nome, valore.c_str(), 1);
  }
  ~VariabileAmbiente() {
    if (cera_)
      setenv(nome_.c_str(), vecchio_.c_str(), 1);
    else
      unsetenv(nome_.c_str());
  }
  VariabileAmbiente(const VariabileAmbiente&) = delete;
  VariabileAmbiente& operator=(const VariabileAmbiente&) = delete;

 private:
  std::string nome_;
  std::string vecchio_;
  bool cera_ = false;
};
