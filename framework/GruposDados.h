#pragma once
// The user groups: a group is one character (A to Z, 0 to 9) carrying
// operation flags and limits, the outgoing-document types, the accounts and
// the main-menu items its members may use.
#include <string>

namespace db {
class TIBDatabase;
}

namespace quarv {

// The letters a group code may be, in the pickers' order.
inline constexpr const char* LetrasGrupos = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Every GRUPOS.CODIGO joined, in the order the server returns them.
std::string ListaGrupos(db::TIBDatabase* bd = nullptr);
// The group's description; empty when there is no such group.
std::string DescricaoGrupo(char letra, db::TIBDatabase* bd = nullptr);

}  // namespace quarv
