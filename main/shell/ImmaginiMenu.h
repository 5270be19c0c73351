#pragma once
// The pictures of the home menu and of the bars: the 18 reference pictures of the
// circular buttons, the backgrounds and the font button's picture. Each is read from
// the program's picture folder (<bin>\img\) when the file is there and readable, and
// otherwise drawn here, so a missing or damaged file never leaves a button blank.

#include <QPixmap>
#include <string>
#include <string_view>

namespace ImmaginiMenu {

inline constexpr int NUMERO_RIFERIMENTI = 18;  // IMG_REF 0..17

// File names inside the picture folder.
std::string NomeRiferimento(int indice);   // "menu_00.png" .. "menu_17.png"
inline constexpr const char* NOME_SFONDO_MENU = "sfondo_menu.png";
inline constexpr const char* NOME_SFONDO_BARRA = "sfondo_barra.png";
inline constexpr const char* NOME_FONT = "font.png";

// Reference picture 0..17 (an empty picture for any other index).
QPixmap Riferimento(int indice, std::string_view cartella);
QPixmap SfondoMenu(std::string_view cartella);
QPixmap SfondoBarra(std::string_view cartella);
QPixmap PulsanteFont(std::string_view cartella);

// The drawn pictures alone (what the shipped files were made from).
QPixmap DisegnaRiferimento(int indice);
QPixmap DisegnaSfondoMenu();
QPixmap DisegnaSfondoBarra();
QPixmap DisegnaPulsanteFont();

}  // namespace ImmaginiMenu
