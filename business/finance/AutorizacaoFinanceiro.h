#pragma once
// A change that needs a right of the user: accepted at once for a master
// user or one who holds the right; otherwise a supervisor who holds it (or
// is master) logs in through the authorisation window. An accepted
// authoriser becomes the module's supervisor (written in the change log);
// a refusal shows "Autorizador sem permissões suficientes" (unless
// AvisarRecusa is off: the caller raises it in its own way).
#include <functional>
#include <string>

namespace db {
class TIBDatabase;
}
namespace ui {
class TComponent;
}

namespace quarv {

class TDMCadastro;
struct TUsuario;

using TDireitoUsuario = std::function<bool(const TUsuario&)>;

bool AutorizarAlteracao(TDMCadastro& DM, const TDireitoUsuario& Direito, const std::string& Mensagem,
                        bool AvisarRecusa = true);

// The same for work outside a register: Dono is the calling window (its
// screen capture goes with the request when it is a form). The authoriser's
// code (the user's own when no one was asked), or 0 when refused.
int AutorizarOperacao(ui::TComponent* Dono, db::TIBDatabase* BancoDados, const TDireitoUsuario& Direito,
                      const std::string& Mensagem, bool AvisarRecusa = true);

}  // namespace quarv
