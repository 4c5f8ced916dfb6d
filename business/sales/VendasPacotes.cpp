// Bundles in a sale: a bundle's items taken in one step, the lock of the
// items of a bundle the sale may not edit, and their removal together.
#include "business/sales/PacotesDados.h"
#include "business/sales/VendasDados.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Dialogs.h"
#include "registers/ItensPacote.h"

namespace quarv {

using rtl::Currency;

// Ties the item rows of a sale to the bundle they came from. Including a bundle writes its items
// into TabelaDetalhe with the bundle's code in PACOTE; after that, the validators wrapped here
// refuse a change to such a row when the bundle forbids editing, and deleting one row takes its
// siblings along. FIncluindoPacote and the other busy flags set the module's own writes apart from
// the user's. The wrapping has to run after the fields have their own OnValidate handlers, because
// it chains the handler it finds.
void TDMVendas::ligarRegrasPacote() {
    for (const char* c : {"PRODUTO", "UNIDADE", "QUANT", "VALORUNIT", "VALORTOTAL"}) {
        db::TField& f = Item(c);
        // The field's own handler is copied before it is replaced. The bundle's check runs first,
        // so a refusal keeps the field's rule and its side effects from running.
        auto regra = f.OnValidate;
        f.OnValidate = [this, regra](db::TField& campo) {
            ValidarItemPacote();
            if (regra) regra(campo);
        };
    }
}

// Refuses by throwing. A row without PACOTE passes, and a code that is missing from PACOTES is
// refused as not found instead of counting as editable.
void TDMVendas::ValidarItemPacote() {
    // The module's own work on the items (loading, prices, discounts) is
    // not the user's change.
    if (FIncluindoPacote || FCarregando || FCalculandoPreco || FDistribuindoDesconto || FRenumerando) return;
    db::TField& pacote = Item("PACOTE");
    if (pacote.IsNull()) return;
    bool achou = false;
    int permitir = 0;
    ExecutarConsulta("select coalesce(PERMITIR_EDICAO, 0) from PACOTES where CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(pacote.AsInteger()); },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         permitir = q.Fields(0)->AsInteger();
                     });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {pacote.DisplayLabel(), pacote.AsString()}));
    if (permitir == 0) throw rtl::Exception("Item ligado a um pacote. Não é possível alterar.");
}

void TDMVendas::IncluirPacote() {
    if (!CabecalhoEmEdicao()) return;
    fecharItemPendente();
    if (!FPesqPacotes) {
        FPesqPacotes = ui::New<TDMPacotes>(nullptr, FBancoDados, true);
    }
    if (!FPesqPacotes->Pesquisar() || !ModuloTemRegistro(FPesqPacotes)) return;
    const int codigo = FPesqPacotes->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    VerificarPacoteGravado(codigo, FBancoDados);
    std::string texto = "1";
    if (!ui::InputQuery("Quantidade", "Quantidade", texto)) return;
    // A blank quantity becomes 0 and, like a negative one, ends the method with nothing included.
    const double quantidade = rtl::Trim(texto).empty() ? 0 : rtl::KeyedToFloat(texto, "Quantidade");
    if (quantidade > 0) IncluirPacote(codigo, quantidade);
}

void TDMVendas::IncluirPacote(int Codigo, double Quantidade) {
    if (!CabecalhoEmEdicao() || Quantidade <= 0) return;
    VerificarPacoteGravado(Codigo, FBancoDados);
    int precificacao = PrecificacaoFixa;
    const std::vector<TItemPacoteValor> itens = ItensPacoteComValor(Codigo, precificacao, FBancoDados);
    fecharItemPendente();
    db::TDataSet& d = TabelaDetalhe;
    for (const TItemPacoteValor& item : itens) {
        d.Append();
        try {
            Item("PRODUTO").SetAsString(item.Produto);
            Item("UNIDADE").SetAsString(item.Unidade);
            // The item's quantity in one bundle times the number of bundles: 2 units in 3 bundles
            // are written as 6.
            Item("QUANT").SetAsFloat(item.Quantidade * Quantidade);
            if (precificacao == PrecificacaoFixa) {
                for (const char* c : {"VALORORIG", "VALORAUT", "VALORNORMAL"}) Atribuir(Item(c), item.Valor);
                Atribuir(Item("PERCPROM"), 0.0);
                FAntes.ValorUnit = item.Valor.ToDouble();
                Item("VALORUNIT").SetAsCurrency(item.Valor);
            }
            // PACOTE is written after the wrapped fields: while it is still null,
            // ValidarItemPacote lets the assignments above through even for a locked bundle.
            Atribuir(Item("PACOTE"), Codigo);
            rtl::TFlagGuard incluindo(FIncluindoPacote);
            d.Post();
        } catch (...) {
            if (db::InEditModes(d.State())) d.Cancel();
            throw;
        }
    }
}

// False means the user declined; true leaves the current row for the caller to delete, whether or
// not siblings were removed. Forcar skips the PERMITIR_EDICAO test, so RemoverPacote also takes
// out an editable bundle whole.
bool TDMVendas::ExcluirItensPacote(bool Forcar) {
    db::TDataSet& d = TabelaDetalhe;
    if (!d.Active() || d.IsEmpty()) return true;
    db::TField& pacote = Item("PACOTE");
    if (pacote.IsNull()) return true;
    const int codigo = pacote.AsInteger();
    if (!Forcar) {
        int permitir = 0;
        ExecutarConsulta("select coalesce(PERMITIR_EDICAO, 0) from PACOTES where CODIGO = :CODIGO",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
                         [&](db::TIBSQL& q) { permitir = q.Fields(0)->AsInteger(); });
        if (permitir != 0) return true;
    }
    if (ui::MessageDlg("Item está ligado a um pacote. Se remover este item todos os itens deste pacote também serão "
                       "removidos. Deseja continuar?",
                       ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
        return false;
    // The other items of the bundle go first; the current one is the caller's.
    const db::TBookmark atual = d.GetBookmark();
    // Delete brings the cursor to the following row, so Next is called only when nothing was
    // deleted.
    for (d.First(); !d.Eof();) {
        if (d.GetBookmark() != atual && !Item("PACOTE").IsNull() && Item("PACOTE").AsInteger() == codigo) d.Delete();
        else d.Next();
    }
    if (d.BookmarkValid(atual)) d.GotoBookmark(atual);
    return true;
}

void TDMVendas::ExcluirItemDetalhe() {
    if (PodeExcluirItem() && ExcluirItensPacote(false)) TabelaDetalhe.Delete();
}

void TDMVendas::RemoverPacote() {
    if (!CabecalhoEmEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty() || Item("PACOTE").IsNull()) return;
    if (ExcluirItensPacote(true)) TabelaDetalhe.Delete();
}

}  // namespace quarv
