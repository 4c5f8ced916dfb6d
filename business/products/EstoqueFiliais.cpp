/*
 * Turns a product into a window listing its stock at other branches. ConsultarEstoqueFiliais
 * drives it: FiliaisDoProduto finds the branches and their codes for the product, the API is asked
 * about them, and a temporary data module copies the answer into an in-memory dataset. The form
 * only displays that dataset through its data source, so the module has to outlive the form.
 * Nothing is written to the database along the way.
 */
#include "business/products/EstoqueFiliais.h"

#include <algorithm>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/LayoutForm.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TFieldType;

// Rows are grouped by CPF_CNPJ as stored, so one branch with two codes for the product gives one
// entry with two Produtos. A person without a supplier code still gives an entry, whose single
// code is an empty string.
std::vector<TFilialRequisicao> FiliaisDoProduto(const std::string& Produto, db::TIBDatabase* bd) {
    std::string setting;
    LerConfiguracao("parametros.filiais_quarv_api", "", false, setting, bd);
    // The tax numbers are bound, each as its digits formatted as stored.
    // Each is looked for as stored formatted and as its digits alone.
    std::vector<std::string> cnpjs;
    for (const std::string& parte : rtl::SplitString(setting, ";")) {
        // A part with no digits, such as the gap between two semicolons, is skipped and takes no
        // parameter.
        const std::string digitos = ManterCaracteres(parte, "0123456789");
        if (digitos.empty()) continue;
        cnpjs.push_back(FormatarCPFCNPJ(digitos));
        cnpjs.push_back(digitos);
    }
    std::vector<TFilialRequisicao> filiais;
    // Without this return the query would contain "in ()", which is not valid SQL.
    if (cnpjs.empty()) return filiais;
    std::string lista;
    // Only parameter names enter the SQL text, never the values. One tax number gives two entries
    // and so ":CNPJ0, :CNPJ1".
    for (size_t i = 0; i < cnpjs.size(); ++i) lista += (i ? ", :CNPJ" : ":CNPJ") + std::to_string(i);
    // The halves exclude each other: the first takes persons with no PRODUTOS_FORNECEDORES row for
    // the product, the second those that have one. No person comes from both, so "union all" needs
    // no removal of duplicates. The same list stands in both halves, and each name is bound once
    // below.
    const std::string sql =
        "select PE.CPF_CNPJ, cast('' as varchar(60)) CODIGO from PESSOAS PE\n"
        "where PE.CPF_CNPJ in (" + lista + ")\n"
        " and not exists(select 1 from PRODUTOS_FORNECEDORES PF where PF.FORNECEDOR = PE.CODIGO and PF.PRODUTO = :PRODUTO)\n"
        "union all\n"
        "select PE.CPF_CNPJ, PF.CODIGO from PESSOAS PE\n"
        "join PRODUTOS_FORNECEDORES PF on PF.FORNECEDOR = PE.CODIGO and PF.PRODUTO = :PRODUTO\n"
        "where PE.CPF_CNPJ in (" + lista + ")";
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) {
            for (size_t i = 0; i < cnpjs.size(); ++i) q.ParamByName("CNPJ" + std::to_string(i))->SetAsString(cnpjs[i]);
            q.ParamByName("PRODUTO")->SetAsString(Produto);
        },
        [&](db::TIBSQL& q) {
            const std::string cnpj = rtl::Trim(q.Fields(0)->AsString());
            const std::string codigo = rtl::Trim(q.Fields(1)->AsString());
            auto it = std::find_if(filiais.begin(), filiais.end(), [&](const TFilialRequisicao& f) { return f.CNPJ == cnpj; });
            // The iterator returned by insert is used from here on, since the insertion may move
            // the vector's storage.
            if (it == filiais.end()) it = filiais.insert(filiais.end(), TFilialRequisicao{cnpj, {}});
            it->Produtos.push_back(codigo);
        },
        bd);
    return filiais;
}

// The fields must exist before CreateDataSet, which builds the in-memory table from them. Their
// sizes are the limits that MostrarEstoqueFiliais cuts the texts to.
TDMEstoqueFiliais::TDMEstoqueFiliais(ui::TComponent* AOwner) : ui::TComponent(AOwner) {
    SetName("DMEstoqueFiliais");
    db::TClientDataSet& c = cdsInfoProduto;
    AdicionarCampo(c, "CODIGO_EMPRESA", TFieldType::ftInteger, 0, "Empresa");
    AdicionarCampo(c, "CNPJ", TFieldType::ftString, 18, "CNPJ/CPF");
    AdicionarCampo(c, "RAZAOSOCIAL", TFieldType::ftString, 120, "Nome da empresa");
    AdicionarCampo(c, "CODIGO", TFieldType::ftString, 60, "Código do produto");
    AdicionarCampo(c, "CODIGO_BARRAS", TFieldType::ftString, 20, "Código de barras");
    AdicionarCampo(c, "DESCRICAO", TFieldType::ftString, 120, "Descrição do produto");
    AdicionarCampo(c, "ESTOQUEC", TFieldType::ftFloat, 0, "Estoque")->DisplayFormat = ",0.###";
    AdicionarCampo(c, "UNIDADE", TFieldType::ftString, 6, "Unidade");
    AdicionarCampo(c, "PVISTA", TFieldType::ftCurrency, 0, "Venda R$")->DisplayFormat = ",0.00";
    AdicionarCampo(c, "REFERENCIAS", TFieldType::ftString, 100, "Referências");
    c.CreateDataSet();
}

// Having no branch to ask ends quietly, while an empty answer from the API raises an exception.
// The api argument replaces the shared APIWS() when given.
void TDMEstoqueFiliais::ConsultarEstoqueFiliais(const std::string& Produto, const std::string& CodBarras,
                                                db::TIBDatabase* bd, TQUARVAPIWS* api) {
    const std::vector<TFilialRequisicao> filiais = FiliaisDoProduto(Produto, bd);
    if (filiais.empty()) return;
    const TInfoProdutoList lista = (api ? *api : APIWS()).EstoqueFiliais(Produto, CodBarras, filiais);
    if (lista.Count() == 0) throw rtl::Exception("Nenhum registro selecionado");
    auto* dm = ui::New<TDMEstoqueFiliais>(nullptr);
    // The module is freed on both paths, and an error from filling or showing the window still
    // reaches the caller.
    try {
        dm->MostrarEstoqueFiliais(Produto, lista);
    } catch (...) {
        ui::Free(dm);
        throw;
    }
    ui::Free(dm);
}

void TDMEstoqueFiliais::MostrarEstoqueFiliais(const std::string&, const TInfoProdutoList& Lista) {
    db::TClientDataSet& c = cdsInfoProduto;
    // Emptying first lets the same module be filled again without keeping the rows of an earlier
    // answer.
    c.EmptyDataSet();
    for (int i = 0; i < Lista.Count(); ++i) {
        const TInfoProduto& p = Lista[i];
        c.Append();
        c.FieldByName("CODIGO_EMPRESA")->SetAsInteger(p.CODIGO_EMPRESA);
        // The texts come from outside and may be longer than the columns. Copy counts from 1, so
        // this keeps characters 1 to 18.
        c.FieldByName("CNPJ")->SetAsString(rtl::Copy(p.CNPJ, 1, 18));
        c.FieldByName("RAZAOSOCIAL")->SetAsString(rtl::Copy(p.RAZAOSOCIAL, 1, 120));
        c.FieldByName("CODIGO")->SetAsString(rtl::Copy(p.CODIGO, 1, 60));
        c.FieldByName("CODIGO_BARRAS")->SetAsString(rtl::Copy(p.CODIGO_BARRAS, 1, 20));
        c.FieldByName("DESCRICAO")->SetAsString(rtl::Copy(p.DESCRICAO, 1, 120));
        c.FieldByName("ESTOQUEC")->SetAsFloat(p.ESTOQUEC);
        c.FieldByName("UNIDADE")->SetAsString(rtl::Copy(p.UNIDADE, 1, 6));
        c.FieldByName("PVISTA")->SetAsCurrency(p.PVISTA);
        c.FieldByName("REFERENCIAS")->SetAsString(rtl::Copy(p.REFERENCIAS, 1, 100));
        c.Post();
    }
    // Appending leaves the cursor on the last row; the window should open on the first.
    c.First();
    auto* f = ui::New<TFormEstoqueFiliais>(nullptr);
    f->SetDMEstoqueFiliais(*this);
    // ShowModal returns only once the window is closed, so the dataset stays alive for as long as
    // the grid reads it.
    f->ShowModal();
    ui::Free(f);
}

TFormEstoqueFiliais::TFormEstoqueFiliais(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormEstoqueFiliais");
    SetCaption("Estoque de filiais");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(900);
    SetClientHeight(320);
    // The form sees keys before the focused grid does, which the Escape handler below depends on.
    KeyPreview = true;
    grdInfoProduto = ui::Place<ui::TDBGrid>(this, this, "grdInfoProduto", 0, 0, 900, 320);
    grdInfoProduto->SetAlign(ui::alClient);
    grdInfoProduto->SetReadOnly(true);
    grdInfoProduto->SetDataSource(&dsInfoProduto);
    for (auto [campo, largura] : {std::pair{"CODIGO_EMPRESA", 60}, std::pair{"CNPJ", 130}, std::pair{"RAZAOSOCIAL", 180},
                                  std::pair{"CODIGO", 110}, std::pair{"CODIGO_BARRAS", 110}, std::pair{"DESCRICAO", 200},
                                  std::pair{"ESTOQUEC", 70}, std::pair{"UNIDADE", 60}, std::pair{"PVISTA", 80},
                                  std::pair{"REFERENCIAS", 120}}) {
        ui::TColumn* c = grdInfoProduto->Columns().Add();
        c->SetFieldName(campo);
        c->SetWidth(largura);
    }
    OnKeyDown = [this](ui::TObject*, ui::TKey& tecla, ui::TShiftState) {
        if (tecla != ui::VK_ESCAPE) return;
        // A zeroed key counts as handled, so the grid does not act on Escape as well.
        tecla = 0;
        Close();
    };
    OnShow = [this](ui::TObject*) { RestaurarLayoutForm(*this); };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarLayoutForm(*this); };
}

// Call it before showing the form: until then the grid has no data. Titles are matched to columns
// by position, so a column added or moved in the constructor needs the same change in this array,
// or the loop would mislabel columns or read past its end.
void TFormEstoqueFiliais::SetDMEstoqueFiliais(TDMEstoqueFiliais& DM) {
    dsInfoProduto.SetDataSet(&DM.cdsInfoProduto);
    const char* titulos[] = {"Empresa", "CNPJ/CPF", "Nome da empresa", "Código do produto", "Código de barras",
                             "Descrição do produto", "Estoque", "Unidade", "Venda R$", "Referências"};
    for (int i = 0; i < grdInfoProduto->Columns().Count(); ++i) grdInfoProduto->Columns()[i]->Title.Caption = titulos[i];
}

}  // namespace quarv
