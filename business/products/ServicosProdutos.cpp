/*
 * Gives the rest of the program access to the product modules without their headers, and registers
 * the product screens at start-up. RegistrarCadastrosProdutos installs one service object behind
 * IServicosProdutos and then calls the registration of each screen. Callers of the interface
 * handle only base types such as TDMCadastro and ui::TFrame; the methods here create the concrete
 * class or cast back to it.
 */
#include "business/products/ServicosProdutos.h"

#include "business/products/ConferenciaMovimentoEstoqueLista.h"
#include "business/products/ConsultaPrecos.h"
#include "business/products/TributacoesForm.h"

#include "business/products/AtualizarCargaTributariaProdutosForm.h"
#include "business/products/MovimentacaoSeriacao.h"
#include "business/products/MovimentoEstoqueSelecao.h"
#include "business/products/RecalcularEstoque.h"
#include "business/products/UnitAtuProm.h"
#include "business/products/UnitSEEtiqProdutos.h"
#include "business/products/UnitRelTransformacao.h"
#include "business/products/UnitAtualizaPrecos.h"
#include "business/products/UnitImportar.h"
#include "business/products/UnitSEHistoricoPrecos.h"
#include "business/products/UnitSESugestaoProducao.h"
#include "business/products/UnitAjuste.h"

#include <string>

#include "business/products/ProdutosDados.h"
#include "business/products/UnitProdutos.h"
#include "business/tax/TributacoesDados.h"
#include "framework/CampoEstrangeiroDados.h"
#include "common/MenuPrincipal.h"
#include "framework/ControlesCadastro.h"
#include "framework/InterfacesProdutos.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// "Seção:" with the code typed; the caller's variable follows it.
class TFrameFiltroSecao : public ui::TFrame {
public:
    // The frame writes through the caller's pointer on each change of the text, so the variable
    // must outlive the frame. Its starting value is neither shown in the edit nor altered.
    TFrameFiltroSecao(ui::TComponent* AOwner, int* Secao) : ui::TFrame(AOwner), secao_(Secao) {
        SetName("frameFiltroSecao");
        SetBounds(0, 0, 200, 40);
        RotuloCadastro(*this, this, "lbSecao", "Seção:", 0, 0);
        edSecao = ui::Place<ui::TEdit>(this, this, "edSecao", 0, 16, 80, 21);
        edSecao->OnChange = [this](ui::TObject*) {
            const std::string t = rtl::Trim(edSecao->Text());
            // Blank or non-numeric text gives 0: " 56 " stores 56, while "" and "abc" store 0.
            if (secao_) *secao_ = rtl::StrToIntDef(t, 0);
        };
    }
    // Does not write the caller's variable itself; only the OnChange handler does.
    void Limpar() { edSecao->SetText(""); }
    ui::TEdit* edSecao = nullptr;

private:
    // Not owned; may be null, and then the typed code is stored nowhere.
    int* secao_;
};

class TServicosCadastroProdutos : public IServicosProdutos {
public:
    TDMCadastro* CriarDMProdutos(ui::TComponent* dono, db::TIBDatabase* bd, bool modoInterno) override {
        return ui::New<TDMProdutos>(dono, bd, true, modoInterno);
    }
    void SetMostrarInativos(TDMCadastro& produtos, bool mostrar) override {
        // The interface accepts any register module; one that is not a products module is left as
        // it is, without an error.
        if (auto* p = dynamic_cast<TDMProdutos*>(&produtos)) p->SetMostrarInativos(mostrar);
    }
    void AplicarMascarasCusto() override {
        // Goes through the modules already open, so a changed cost format reaches them without
        // being reopened.
        for (TDMProdutos* p : TDMProdutos::Abertos()) p->ConfigurarFormatosCusto();
    }
    ui::TFrame* CriarFrameFiltroSecao(ui::TComponent* dono, int* secao) override {
        return new TFrameFiltroSecao(dono, secao);
    }
    void LimparFiltroSecao(ui::TFrame& frame) override {
        if (auto* f = dynamic_cast<TFrameFiltroSecao*>(&frame)) f->Limpar();
    }
    // Runs the search in a temporary module on the caller's database and returns the chosen code,
    // or 0 when the search is cancelled or ends without a record.
    int PesquisarTributacao(TDMCadastro& dono) override {
        auto* m = ui::New<TDMTributacoes>(&dono, dono.FBancoDados, true);
        int codigo = 0;
        try {
            // The code is read while the module still exists, because the field belongs to its
            // table.
            if (m->Pesquisar(false) && ModuloTemRegistro(m))
                codigo = m->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
        } catch (...) {
            // The module is freed on this path too, so a failed search does not leave it attached
            // to its owner; the error then goes on to the caller.
            ui::Free(m);
            throw;
        }
        ui::Free(m);
        return codigo;
    }
};

}  // namespace

void RegistrarCadastrosProdutos() {
    // Static because the registry is given its address and goes on using it after this function
    // returns.
    static TServicosCadastroProdutos servicos;
    RegistrarServicosProdutos(&servicos);
    RegistrarTela<TFormProdutos>("ProdutosServios1");
    RegistrarAtualizacaoCargaTributaria();
    RegistrarTelasAjuste();
    RegistrarRecalcularEstoque();
    RegistrarMovimentoEstoque();
    RegistrarMovimentacaoSeriacao();
    RegistrarAtualizaPrecos();
    RegistrarAtualizarPromocao();
    RegistrarImportar();
    RegistrarHistoricoPrecos();
    RegistrarSugestaoProducao();
    RegistrarEtiquetas();
    RegistrarTransformacao();
    RegistrarConsultaPrecos();
    RegistrarTelaTributacoes();
    RegistrarConferenciaMovimentoEstoque();
}

}  // namespace quarv
