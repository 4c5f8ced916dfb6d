/*
 * Decides whether a change may go on: the logged user's own right is tried first, and a second
 * person is asked for only when it is missing. Both public functions end in pedirAutorizacao,
 * which hands the message and a screen capture to the authorisation window and tests whoever
 * logged in there against the same right. A register module keeps the authoriser in FSupervisor;
 * other callers get the code back.
 */
#include "business/finance/AutorizacaoFinanceiro.h"

#include "common/AcessoDados.h"
#include "common/Usuario.h"
#include "framework/DadosMCadastro.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

namespace {

// The authoriser's code, or 0 when refused.
int pedirAutorizacao(ui::TComponent* Dono, db::TIBDatabase* BancoDados, const TDireitoUsuario& Direito,
                     const std::string& Mensagem, std::string Captura, bool AvisarRecusa) {
    TUsuario autorizador;
    TPedidoDialogoAutorizacao pedido;
    pedido.Info = Mensagem;
    pedido.Captura = std::move(Captura);
    pedido.Banco = BancoDados;
    pedido.Dono = Dono;
    // The order matters: the right is tested only after the window was accepted with a code of 1
    // or more, so 0 stays free to mean a refusal.
    const bool aceito = DialogoAutorizacao(pedido, autorizador) && autorizador.Codigo >= 1 &&
                        (autorizador.Master || Direito(autorizador));
    if (!aceito) {
        if (AvisarRecusa) ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
        return 0;
    }
    return autorizador.Codigo;
}

}  // namespace

bool AutorizarAlteracao(TDMCadastro& DM, const TDireitoUsuario& Direito, const std::string& Mensagem,
                        bool AvisarRecusa) {
    if (Usuario.Master || Direito(Usuario)) return true;
    const int autorizador =
        pedirAutorizacao(DM.Owner(), DM.FBancoDados, Direito, Mensagem, DM.CapturarTelaDono(), AvisarRecusa);
    if (autorizador == 0) return false;
    DM.FSupervisor = autorizador;
    return true;
}

int AutorizarOperacao(ui::TComponent* Dono, db::TIBDatabase* BancoDados, const TDireitoUsuario& Direito,
                      const std::string& Mensagem, bool AvisarRecusa) {
    if (Usuario.Master || Direito(Usuario)) return Usuario.Codigo;
    std::string captura;
    if (auto* form = dynamic_cast<ui::TCustomForm*>(Dono)) captura = CapturarTela(*form);
    return pedirAutorizacao(Dono, BancoDados, Direito, Mensagem, std::move(captura), AvisarRecusa);
}

}  // namespace quarv
