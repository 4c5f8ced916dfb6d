/*
 * Changes prices by a percentage through the stored procedure SP_ATUALIZAPRECOS, inside one
 * transaction that stays open while the user is asked. The procedure runs first and returns the
 * count of products, so the answer only chooses between commit and rollback of work already done.
 * The filter frames are given the addresses of the form's fields, which the click handler reads
 * when it binds the parameters. While the question is open, a configuration entry named after the
 * transaction number tells other stations who holds the products; it is deleted once the
 * transaction has ended.
 */
#include "business/products/UnitAtualizaPrecos.h"

#include <memory>

#include "business/products/ProdutosDados.h"
#include "business/products/filtroPreco.h"
#include "business/products/filtroSecao.h"
#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "common/Usuario.h"
#include "framework/Bloqueios.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/filtroFornecedor.h"

namespace quarv {

namespace {
constexpr const char* MsgInformePercentual = "Informe o percentual de atualização!";
constexpr const char* MsgInformePrecos = "Informe o(s) preço(s) a atualizar";
// Indexed by the position in CBPrecos, so the order must match the items added in the constructor:
// "À Vista", position 2, sends "V" as TIPO.
constexpr const char* TiposPreco[] = {"T", "C", "V", "O"};
constexpr int OutroPreco = 3;
}  // namespace

TFormAtualizaPrecos::TFormAtualizaPrecos(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("FormAtualizaPrecos");
    SetCaption("Atualiza Preços");
    SetClientWidth(560);
    SetClientHeight(400);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 544, 347);
    btnOk->SetCaption("&Atualizar");
    // With no modal result the button does not close the dialog by itself; the click handler sets
    // mrOk after the commit, so a "no" or an error leaves the form open with its filters.
    btnOk->ModalResult = ui::mrNone;
    btnOk->SetBounds(396, 365, 75, 25);
    btnOk->OnClick = [this](ui::TObject*) { btnAtualizarClick(); };
    btnCancelar->SetCaption("Cancelar");
    btnCancelar->SetBounds(477, 365, 75, 25);

    ui::Place<ui::TLabel>(pnlDialog, this, "lbPercentual", 10, 14, 150, 13, "Percentual de atualização:");
    edPercentual = ui::Numero(ui::Place<ui::TEditNumero>(pnlDialog, this, "edPercentual", 10, 30, 100, 21),
                              "Percentual de atualização", "%", ",0.0###");
    edPercentual->AceitaNegativo = true;   // a negative lowers the prices
    ui::Place<ui::TLabel>(pnlDialog, this, "lbPrecos", 170, 14, 150, 13, "Preço(s) a atualizar:");
    CBPrecos = ui::Place<ui::TComboBox>(pnlDialog, this, "CBPrecos", 170, 30, 150, 21);
    CBPrecos->SetStyle(ui::csDropDownList);
    for (const char* t : {"Todos (Venda)", "Compra", "À Vista", "Outro Preço"}) CBPrecos->Items().Add(t);
    CBPrecos->SetItemIndex(2);
    CBPrecos->OnChange = [this](ui::TObject*) { CBPrecosChange(); };

    frameSecao = ColocarFrame<TframeFiltroSecao>(pnlDialog, this, "frameSecao", 10, 62);
    frameSecao->SetVariavel(&FSecao);
    frameFornecedor = ColocarFrame<TframeFiltroFornecedor>(pnlDialog, this, "frameFornecedor", 10, 88);
    frameFornecedor->SetVariavel(&FFornecedor);
    framePreco = ColocarFrame<TframeFiltroPreco>(pnlDialog, this, "framePreco", 10, 114);
    framePreco->SetVariavel(&FPreco);
    frameProdutos = ColocarFrame<TframeFiltroProdutos>(pnlDialog, this, "frameProdutos", 10, 144);
    frameProdutos->Produtos = &FProdutos;
    // The first selection was made before OnChange was assigned and before framePreco existed, so
    // the enabled state is settled here: index 2 leaves the price table disabled.
    CBPrecosChange();
}

db::TIBDatabase* TFormAtualizaPrecos::bancoDados() const { return FBancoDados ? FBancoDados : GetBancoDados(); }

double TFormAtualizaPrecos::Percentual() const {
    return edPercentual->Valor();
}

void TFormAtualizaPrecos::CBPrecosChange() {
    framePreco->SetEnabled(CBPrecos->ItemIndex() == OutroPreco);
}

// The products' price changes as the product register's changes: a user
// without the right to change products needs an authoriser who has it.
bool TFormAtualizaPrecos::autorizado() {
    return AutorizarProdutos(rtl::Format("Atualização de preços: %s", {rtl::FormatFloat(",0.0###'%'", Percentual())}),
                             [](const TUsuario& u) { return u.Master || u.AlterarProduto >= 1; });
}

// Called with the transaction still open, so the changed products stay locked for as long as the
// question is on the screen.
bool TFormAtualizaPrecos::ConfirmarAtualizacao(int Conta) {
    return Confirmar(rtl::Format("%d produtos a atualizar. Confirma?", {Conta}));
}

std::string TFormAtualizaPrecos::DescreverBloqueio(const db::EIBError& Erro) const {
    return quarv::DescreverBloqueio(Erro, bancoDados());
}

void TFormAtualizaPrecos::btnAtualizarClick() {
    const double perc = Percentual();
    // An empty text, "0" and "0,0%" all read as 0 and stop here, before the database is touched. A
    // negative passes: -5 turns 20.00 into 19.00.
    if (perc == 0) {
        edPercentual->SetFocus();
        throw rtl::Exception(MsgInformePercentual);
    }
    const int tipo = CBPrecos->ItemIndex();
    // No selection gives -1; the check also keeps tipo a valid index of TiposPreco.
    if (tipo < 0 || tipo > OutroPreco) {
        CBPrecos->SetFocus();
        throw rtl::Exception(MsgInformePrecos);
    }
    if (!autorizado()) return;
    db::TIBDatabase* bd = bancoDados();
    if (!bd) throw rtl::Exception("Sem conexão com o banco de dados");

    auto tr = NovaTransacao(bd);   // read committed, record version, no wait
    // Lives outside the try because encerrar, which captures it by reference, needs the number
    // assigned later, also after an exception.
    int64_t idTransacao = 0;
    const std::string chave = "detalhes_transacao_";
    // The work not kept is undone by the guard as it leaves; who held the
    // transaction goes with it.
    auto encerrar = [&] { ExcluirConfiguracao(chave + rtl::IntToStr(idTransacao), bd); };
    try {
        // Declared inside the try, so an exception rolls the work back before a catch block runs
        // and the locks are gone when the error is shown. The query comes after it and is
        // therefore destroyed first.
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL sp(bd, tr.get());
        // Although called through a select, the procedure does the update itself; the row it
        // returns only carries the count.
        sp.SQL().SetText(
            "select CONTA from SP_ATUALIZAPRECOS(:EMPRESA_ID, :LISTA_PRODUTOS, :SECAO, :FORNECEDOR, :PRECO, :TIPO, "
            ":PERC)");
        sp.ParamByName("EMPRESA_ID")->SetAsInteger(1);
        sp.ParamByName("LISTA_PRODUTOS")->SetAsString(Concatenar(FProdutos, "|"));
        sp.ParamByName("SECAO")->SetAsInteger(FSecao);
        sp.ParamByName("FORNECEDOR")->SetAsInteger(FFornecedor);
        sp.ParamByName("PRECO")->SetAsInteger(FPreco);
        sp.ParamByName("TIPO")->SetAsString(TiposPreco[tipo]);
        sp.ParamByName("PERC")->SetAsFloat(perc);
        sp.ExecQuery();
        const int conta = sp.Eof() ? 0 : sp.FieldByName("CONTA")->AsInteger();
        sp.Close();
        // The number names the note, so stations updating at the same time keep separate entries.
        // The note is written through bd and not tr: inside the open transaction others could not
        // see it before the commit.
        idTransacao = tr->TransactionID();
        // Who holds the transaction, readable by other stations while it
        // waits for the answer.
        GravarConfiguracao(chave + rtl::IntToStr(idTransacao), TipoConfigTexto,
                           rtl::Variant(rtl::Format("%d;%s;%s;%s", {Usuario.Codigo, Usuario.Nome, NomeComputador(),
                                                                   EnderecoIP(NomeComputador())})),
                           bd);
        if (ConfirmarAtualizacao(conta)) {
            guarda.Commit();
            SetModalResult(ui::mrOk);
        } else {
            guarda.Rollback();
            frameProdutos->SetFocus();
        }
    } catch (const db::EIBError& e) {
        GravarLog(rtl::Format("[E] %s: %s", {std::string("EIBError"), std::string(e.what())}));
        // As the transaction does not wait, a product held by another station fails at once and
        // lands here; the detail names that holder. The own note is removed before the message, so
        // it does not linger while the user reads.
        const std::string detalhe = DescreverBloqueio(e);
        encerrar();
        MostrarErroFirebird(e, detalhe);
        return;
    } catch (const rtl::Exception& e) {
        GravarLog(rtl::Format("[E] %s: %s", {std::string("Exception"), std::string(e.what())}));
        encerrar();
        // Passed on to the caller after the cleanup, unlike a database error, which is shown here
        // and ends the click normally.
        throw;
    } catch (...) {
        encerrar();
        throw;
    }
    encerrar();
}

void RegistrarAtualizaPrecos() { RegistrarTela<TFormAtualizaPrecos>("AtualizaPreos1"); }

}  // namespace quarv
