#pragma once
// Registers that take the current user, ask for a justification of each
// deletion when the company settings say so ("parametros.justificar_exclusao",
// with the minimum length "parametros.qtd_minima_caracteres_justificativa_exclusao")
// and show in bold, under the search grid, the fields named in the setting
// "cadastros.campos_destacados." + the change-log table.
#include <memory>
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

class TParametros;

// The parameters of the module's connection: the process's object on the
// main connection, otherwise a temporary one made on the module's connection
// (kept in Temporario); null while the module has no connection.
TParametros* ParametrosDoModulo(TDMCadastro& DM, std::unique_ptr<TParametros>& Temporario);

// ---- The steps the justification variants share ----
// The current user, then the two settings, then the highlighted fields.
void IniciarCadastroQUARV(TDMCadastro& DM, bool& JustificarExclusao, int& QtdMinimaJustificativa);
// The two settings, read through the process's parameters on the main
// connection and through a temporary object on another one.
void LerJustificativaExclusao(TDMCadastro& DM, bool& JustificarExclusao, int& QtdMinimaJustificativa);
// Empty when not asked for (setting off, or no change-log table). Otherwise
// the prompt "Informe o motivo da exclusão" until the text is long enough;
// Cancel raises "Operação cancelada pelo usuário".
std::string PedirJustificativaExclusao(TDMCadastro& DM, bool JustificarExclusao, int QtdMinimaJustificativa);
// Only with a change-log table: the setting split at ";", each part trimmed.
void CarregarCamposDestacados(TDMCadastro& DM);

// The justification rules over a register base (TDMCadastro or its
// master/detail variant).
template <class TBase>
class TCadastroComJustificativa : public TBase {
public:
    using TBase::TBase;

    bool FJustificarExclusao = false;
    int FQtdMinimaJustificativa = 0;   // 0 = no minimum

    void DataModuleCreate() override {
        TBase::DataModuleCreate();
        IniciarCadastroQUARV(*this, FJustificarExclusao, FQtdMinimaJustificativa);
    }
    // The settings are read again from the new connection.
    void AoAlterarBancoDados() override {
        TBase::AoAlterarBancoDados();
        LerJustificativaExclusao(*this, FJustificarExclusao, FQtdMinimaJustificativa);
    }
    std::string GetJustificativaExclusao() override {
        return PedirJustificativaExclusao(*this, FJustificarExclusao, FQtdMinimaJustificativa);
    }
    void CarregarCamposDestacados() { quarv::CarregarCamposDestacados(*this); }
};

class TDMCadastroQUARV : public TCadastroComJustificativa<TDMCadastro> {
public:
    using TCadastroComJustificativa::TCadastroComJustificativa;
};

}  // namespace quarv
