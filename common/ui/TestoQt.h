#pragma once
// The one place where the programs' byte texts become widget texts and back.

#include <QString>
#include <string>
#include <string_view>

#include "common/CodePage.h"

namespace TestoQt {

inline QString DaByte(std::string_view byte, int codePage = CodePage::WINDOWS_1252) {
  std::string u = CodePage::AUtf8(byte, codePage);
  return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
}

inline std::string AByte(const QString& testo, int codePage = CodePage::WINDOWS_1252) {
  QByteArray u = testo.toUtf8();
  return CodePage::DaUtf8(std::string_view(u.constData(), static_cast<size_t>(u.size())), codePage);
}

}  // namespace TestoQt
