// A return to the supplier made from a stored purchase entry.
#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/DevolucaoFornecedorDados.h"
#include "business/purchases/DevolucaoFornecedorForm.h"
#include "common/Parametro.h"
#include "framework/AbrirCadastro.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using namespace compras;
using db::TDataSetState;

// Lists the bills of the current entry that still have an amount in DEVIDO and asks whether to go
// on. Setting the configuration to false skips both the query and the question.
void TDMCompras::AvisarContasPendentes() {
    if (!LerConfiguracaoBool("compras.gerar_devolucao.mostrar_contas_pendentes", true, true, FBancoDados)) return;
    std::string linhas;
    ConsultarLinhas(
        "select p.ID\n, p.NUMERO_DOCUMENTO\n, p.DATAEMISSAO\n, p.NOME_CREDOR\n, p.DATAVENCTO\n, p.VALOR\n, p.DEVIDO\n"
        "from PAGAR p\nwhere p.COMPRA = :NUMPEDIDO\nand p.DEVIDO > 0",
        [&](db::TIBSQL& q) { q.ParamByName("NUMPEDIDO")->SetAsInteger(numeroEntrada()); },
        [&](db::TIBSQL& q) {
            // A null date becomes empty text, so the line doesn't show a made-up day.
            auto data = [&](int i) {
                return q.Fields(i)->IsNull() ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", q.Fields(i)->AsDateTime());
            };
            const std::string linha =
                rtl::Format("%d %s %s %s %s %2.2f %2.2f",
                            {q.Fields(0)->AsInteger(), q.Fields(1)->AsString(), data(2), q.Fields(3)->AsString(), data(4),
                             q.Fields(5)->AsFloat(), q.Fields(6)->AsFloat()});
            linhas += (linhas.empty() ? "" : "\r\n") + linha;
        },
        FBancoDados);
    if (linhas.empty()) return;
    const std::string texto =
        "ATENÇÃO!\r\n\r\nHá contas a pagar pendentes para esta entrada.\r\n\r\n==================================\r\n"
        "# ID | DOCUMENTO | EMISSÃO | CREDOR | VENCIMENTO | VALOR | VALOR DEVIDO #\r\n" +
        linhas + "\r\n" + "==================================" + "\r\n" + "\r\n" + "Clique OK para continuar";
    // Any answer but OK throws. The exception unwinds GerarDevolucaoFornecedor too, before it has
    // created its data module.
    if (ui::MessageDlg(texto, ui::mtWarning, ui::mbOKCancel) != ui::mrOk)
        throw rtl::Exception("Operação cancelada pelo usuário");
}

// Builds an unsaved return from the entry on screen and opens it in its form. The header comes
// first, then one return item for each entry item.
void TDMCompras::GerarDevolucaoFornecedor() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || db::InEditModes(TabelaPrincipal.State())) return;
    if (!ClasseFormDevolucaoFornecedor()) throw rtl::Exception("Usuário sem permissão para esta operação");
    AvisarContasPendentes();
    auto* dm = ui::New<TDMDevolucaoFornecedor>(this, FBancoDados);
    // Frees the module on every way out, including an exception from a validator such as
    // validarProduto refusing an inactive product.
    struct Liberar {
        TDMDevolucaoFornecedor* dm;
        ~Liberar() { ui::Free(dm); }
    } liberar{dm};
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger());
    {
        SemControles sc(TabelaDetalhe);
        // While this flag is up, validarProduto doesn't ask for a serial number and validarUnidade
        // returns at once, so no dialog interrupts the copy and the entry's factor isn't looked up
        // again.
        rtl::TFlagGuard interno(dm->FInterno);
        db::TDataSet& d = dm->TabelaDetalhe;
        percorrerItens([&] {
            const db::TBookmark b = TabelaDetalhe.GetBookmark();
            for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
                auto item = [&](const char* c) { return TabelaDetalhe.FieldByName(c); };
                d.Append();
                // PRODUTO must be set first: its validator fills unit, factor and price from the
                // product, and the lines below replace them with the entry's values. With a
                // product price of 10.00 and an entry price of 9.50, the return keeps 9.50.
                d.FieldByName("PRODUTO")->SetAsString(item("PRODUTO")->AsString());
                if (!item("NUMERO_SERIE")->IsNull()) d.FieldByName("NUMERO_SERIE")->SetAsString(item("NUMERO_SERIE")->AsString());
                d.FieldByName("QUANTIDADE")->SetAsFloat(item("QUANT")->AsFloat());
                d.FieldByName("UNIDADE")->SetAsString(item("UNIDADE")->AsString());
                d.FieldByName("MULTIPLICADOR_UNIDADE")->SetAsFloat(item("FATOR_UNIDADE")->AsFloat());
                d.FieldByName("VALOR_UNITARIO")->SetAsCurrency(item("VALORUNIT")->AsCurrency());
                d.FieldByName("VALOR_DESCONTO")->SetAsCurrency(item("VDESCONTO")->AsCurrency());
                d.Post();
            }
            if (!TabelaDetalhe.IsEmpty()) TabelaDetalhe.GotoBookmark(b);
        });
    }
    // The block above has ended, so the flag is down again and the validators work in full for the
    // user.
    AbrirFormCadastro<TFormDevolucaoFornecedor>(dm, true, false, true);
}

}  // namespace quarv
