#pragma once
// The notification sounds of the program ("autrcvd", "msgrcvd"), played
// without waiting. The player is registered by the window backend; with
// none registered a sound plays nothing.
#include <functional>
#include <string>
#include <string_view>

namespace quarv {

inline constexpr const char* SomAutorizacaoRecebida = "autrcvd";
inline constexpr const char* SomMensagemRecebida = "msgrcvd";

using TTocadorSom = std::function<void(const std::string& som)>;
void RegistrarTocadorSom(TTocadorSom tocador);
void TocarSomAssincrono(std::string_view som);

}  // namespace quarv
