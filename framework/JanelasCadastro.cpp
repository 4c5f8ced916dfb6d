/*
 * Implements the windows that register and report modules ask for through IJanelasCadastro and
 * IJanelasRelatorio. Each request is turned into a form or passed to a free function, and the
 * module's owner tells which window it belongs to. InstalarJanelasCadastro puts both
 * implementations in their registers, and this also happens when the unit is initialised.
 */
#include "framework/JanelasCadastro.h"

#include "common/AcessoDados.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/JanelasRelatorio.h"
#include "framework/UnitMCadastro.h"
#include "framework/UnitPesquisar.h"
#include "framework/UnitSenha.h"
#include "framework/UnitVisualizaRelatorio.h"
#include "platform/report/Preview.h"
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
            // A starting text counts only together with a field name; without CampoInicial the
            // window opens with no preset criterion.
            if (!Pedido.CampoInicial.empty()) form->DefinirPesquisaInicial(Pedido.CampoInicial, Pedido.TextoInicial);
            ok = form->ShowModal() == ui::mrOk;
        } catch (...) {
            // The form belongs to the module's owner, so unless freed here it would stay until
            // that owner goes.
            ui::Free(form);
            throw;
        }
        ui::Free(form);
        return ok;
    }
    // The quarv:: prefix is needed: the member hides the free function of the same name, and an
    // unqualified call would call itself without end.
    void FocarCampo(TDMCadastro& DM, const db::TField& Campo) override { quarv::FocarCampo(DM, Campo); }
    void MostrarStatus(TDMCadastro& DM, const std::string& Texto) override {
        if (auto* form = dynamic_cast<TFormMCadastro*>(DM.Owner())) form->SetTextoStatusCadastro(Texto);
    }
    std::string NomeTela(TDMCadastro& DM) override {
        ui::TComponent* dono = DM.Owner();
        // A register window answers with its caption; another form gives its own name and the
        // module's, such as "Form1.DM1". An owner that is no form gives an empty name.
        if (auto* form = dynamic_cast<TFormMCadastro*>(dono)) return form->Caption();
        if (auto* form = dynamic_cast<ui::TCustomForm*>(dono)) return form->Name() + "." + DM.Name();
        return {};
    }
    std::string CapturarTela(TDMCadastro& DM) override {
        if (auto* form = dynamic_cast<ui::TCustomForm*>(DM.Owner())) return quarv::CapturarTela(*form);
        return {};
    }
    std::string PedirNovoCodigoAcesso(ui::TComponent* Dono) override { return quarv::PedirNovoCodigoAcesso(Dono); }
    bool ConferirCodigoAcesso(const std::string& Armazenado, ui::TComponent* Dono) override {
        return quarv::ConferirCodigoAcesso(Armazenado, Dono);
    }
};

class TJanelasRelatorio : public IJanelasRelatorio {
public:
    void Visualizar(const TPedidoVisualizacao& Pedido) override {
        auto* form = NovaVisualizacao(nullptr, Pedido.Relatorio);
        if (!Pedido.Legenda.empty()) form->SetCaption(Pedido.Legenda);
        if (!Pedido.Titulo.empty()) form->Trabalho.Title = Pedido.Titulo;
        if (Pedido.Spooler) form->Spooler = Pedido.Spooler;
        // The callback is copied into the lambda, so the form does not depend on Pedido for it.
        // Without one, OnEnviarEmail keeps what the form set.
        if (Pedido.EnviarEmail)
            form->OnEnviarEmail = [enviar = Pedido.EnviarEmail](report::TFormVisualizaRelatorio& f) {
                enviar(f.Relatorio());
            };
        // Fitted when the window shows (and knows its size).
        form->PaginaInteiraAoMostrar = Pedido.Zoom == TPedidoVisualizacao::zmPaginaInteira;
        MostrarModalELiberar(form);
    }
    bool EscolherImpressora(report::TPrintJob& Trabalho) override { return quarv::EscolherImpressora(Trabalho); }
};

// Runs the installation during static initialisation; the comma expression only supplies a value
// for the constant.
const bool instaladas = (InstalarJanelasCadastro(), true);

}  // namespace

void InstalarJanelasCadastro() {
    // Static because the register keeps the address after this function returns. Further calls
    // register the same two objects again.
    static TJanelasCadastro janelas;
    RegistrarJanelasCadastro(&janelas);
    static TJanelasRelatorio relatorio;
    RegistrarJanelasRelatorio(&relatorio);
}

}  // namespace quarv
