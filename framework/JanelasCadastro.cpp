#include "framework/JanelasCadastro.h"

#include "common/AcessoDados.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/UnitMCadastro.h"
#include "framework/UnitPesquisar.h"
#include "platform/ui/Forms.h"

namespace quarv {

namespace {

class TJanelasCadastro : public IJanelasCadastro {
public:
    bool Pesquisar(TDMCadastro& DM, const TPedidoPesquisa& Pedido, std::string& SQLResultado) override {
        auto* form = ui::New<TFormPesquisar>(DM.Owner(), NomeBaseDados(), DM.FBancoDados);
        bool ok = false;
        try {
            form->Configurar(Pedido.Tabela, Pedido.SQL, Pedido.Multipla, "", Pedido.Automatica, Pedido.CamposDestacados,
                             Pedido.Tamanhos, Pedido.RegistrosDestacados, &SQLResultado, Pedido.NomeTela);
            form->DefinirParametros(Pedido.Parametros);
            if (!Pedido.CampoInicial.empty()) form->DefinirPesquisaInicial(Pedido.CampoInicial, Pedido.TextoInicial);
            ok = form->ShowModal() == ui::mrOk;
        } catch (...) {
            ui::Free(form);
            throw;
        }
        ui::Free(form);
        return ok;
    }
    void FocarCampo(TDMCadastro& DM, const db::TField& Campo) override { quarv::FocarCampo(DM, Campo); }
    void MostrarStatus(TDMCadastro& DM, const std::string& Texto) override {
        if (auto* form = dynamic_cast<TFormMCadastro*>(DM.Owner())) form->SetTextoStatusCadastro(Texto);
    }
    std::string NomeTela(TDMCadastro& DM) override {
        ui::TComponent* dono = DM.Owner();
        if (auto* form = dynamic_cast<TFormMCadastro*>(dono)) return form->Caption();
        if (auto* form = dynamic_cast<ui::TCustomForm*>(dono)) return form->Name() + "." + DM.Name();
        return {};
    }
    std::string CapturarTela(TDMCadastro& DM) override {
        if (auto* form = dynamic_cast<ui::TCustomForm*>(DM.Owner())) return quarv::CapturarTela(*form);
        return {};
    }
};

const bool instaladas = (InstalarJanelasCadastro(), true);

}  // namespace

void InstalarJanelasCadastro() {
    static TJanelasCadastro janelas;
    RegistrarJanelasCadastro(&janelas);
}

}  // namespace quarv
