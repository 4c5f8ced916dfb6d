/*
 * Prepares a register module at creation and asks why a row is being deleted. The two deletion
 * settings go into variables owned by the caller, and PedirJustificativaExclusao later works from
 * those stored values. Settings are read through the module's own connection, so they must be read
 * again when that connection changes.
 */
#include "framework/DadosMCadastroQUARV.h"

#include <memory>

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

TParametros* ParametrosDoModulo(TDMCadastro& DM, std::unique_ptr<TParametros>& Temporario) {
    if (!DM.FBancoDados) return nullptr;
    // DMDados is tested first because the comparison dereferences it; this branch leaves
    // Temporario untouched.
    if (DMDados && DM.FBancoDados == &DMDados->BDDados) return &Parametros();
    // Temporario owns this object, so the returned pointer is valid only while the caller keeps
    // it.
    Temporario = std::make_unique<TParametros>(DM.FBancoDados);
    return Temporario.get();
}

void IniciarCadastroQUARV(TDMCadastro& DM, bool& JustificarExclusao, int& QtdMinimaJustificativa) {
    DM.FUsuario = Usuario.Codigo;
    DM.FNomeUsuario = Usuario.Nome;
    LerJustificativaExclusao(DM, JustificarExclusao, QtdMinimaJustificativa);
    CarregarCamposDestacados(DM);
}

void LerJustificativaExclusao(TDMCadastro& DM, bool& JustificarExclusao, int& QtdMinimaJustificativa) {
    std::unique_ptr<TParametros> temporario;
    TParametros* parametros = ParametrosDoModulo(DM, temporario);
    // Without a connection there is nothing to read (the defaults hold).
    JustificarExclusao = parametros && parametros->GetJustificarExclusao();
    // Both outputs are assigned even without a connection, so values from an earlier one do not
    // linger.
    QtdMinimaJustificativa = parametros ? parametros->GetQtdMinimaCaracteresJustificativaExclusao() : 0;
}

std::string PedirJustificativaExclusao(TDMCadastro& DM, bool JustificarExclusao, int QtdMinimaJustificativa) {
    if (!JustificarExclusao || DM.GetTabelaLog().empty()) return std::string();
    std::string texto;
    for (;;) {
        if (!ui::InputQuery("Justificativa", "Informe o motivo da exclusão", texto))
            throw rtl::Exception("Operação cancelada pelo usuário");
        // With a minimum of 10, "curto" (5) goes round again; a minimum of 0 accepts even an empty
        // text.
        if (QtdMinimaJustificativa <= 0 || rtl::Length(texto) >= QtdMinimaJustificativa) return texto;
        ui::MessageDlg(rtl::Format("Justificativa deve ter no mínimo %d caracteres", {QtdMinimaJustificativa}),
                       ui::mtError, ui::mbOK);
    }
}

void CarregarCamposDestacados(TDMCadastro& DM) {
    const std::string tabela = DM.GetTabelaLog();
    if (tabela.empty()) return;
    std::string valor;
    LerConfiguracao("cadastros.campos_destacados." + tabela, "", false, valor, DM.FBancoDados);
    for (const std::string& parte : rtl::SplitString(valor, ";")) {
        std::string campo = rtl::Trim(parte);
        // Blank parts are dropped, so " NOME ; CODIGO;" adds just NOME and CODIGO.
        if (!campo.empty()) DM.AdicionarCampoDestacado(campo);
    }
}

}  // namespace quarv
