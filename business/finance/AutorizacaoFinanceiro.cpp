#include "business/finance/AutorizacaoFinanceiro.h"

#include "common/UnitAcesso.h"
#include "common/Usuario.h"
#include "framework/DadosMCadastro.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

bool AutorizarAlteracao(TDMCadastro& DM, const TDireitoUsuario& Direito, const std::string& Mensagem,
                        bool AvisarRecusa) {
    if (Usuario.Master || Direito(Usuario)) return true;
    TUsuario autorizador;
    auto* form = ui::New<TFormAcesso>(DM.Owner(), DM.FBancoDados);
    bool aceito = false;
    try {
        form->SetCaption(CaptionAutorizacao);
        form->Info = Mensagem;
        form->SetUsuario(&autorizador);
        form->SetCapturaTela(DM.CapturarTelaDono());
        aceito = form->ShowModal() == ui::mrOk && autorizador.Codigo >= 1 &&
                 (autorizador.Master || Direito(autorizador));
    } catch (...) {
        ui::Free(form);
        throw;
    }
    ui::Free(form);
    if (!aceito) {
        if (AvisarRecusa) ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
        return false;
    }
    DM.FSupervisor = autorizador.Codigo;
    return true;
}

}  // namespace quarv
