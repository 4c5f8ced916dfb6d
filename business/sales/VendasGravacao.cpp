// Saving and deleting a sale: the checks before posting, the authorisations
// settled in one dialog, the rows written with the sale in its transaction
// (receivables, commission payable, price update), what follows the commit,
// the deletion chain and the purge of old quotations.
#include <algorithm>
#include <memory>

#include "business/products/AvisoEstoque.h"
#include "business/sales/VendasDados.h"
#include "common/AcessoDados.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSetState;
using rtl::Currency;

// Hands out the hook itself by reference, so a caller can test whether it is set, or call it,
// through the same function. When it holds a callable, the requests made below go to it and the
// standard dialog is not opened.
TDialogoAutorizacao& DialogoAutorizacaoVenda();

namespace {

// Translates the sale's request into the framework's dialog request. The authoriser and the
// postponement come back through the reference parameters; Autorizar and PedirAutorizador ignore
// the returned bool and judge by the authoriser's Codigo.
bool dialogoPadrao(db::TIBDatabase* bd, const TPedidoAutorizacao& p, TUsuario& autorizador, bool& atrasou) {
    TPedidoDialogoAutorizacao pedido;
    pedido.Info = p.Texto;
    pedido.Captura = p.Captura;
    pedido.PermitirAtrasar = p.PermitirAtrasar;
    pedido.Banco = bd;
    return DialogoAutorizacao(pedido, autorizador, &atrasou);
}

}  // namespace

// Returns the dialog's own answer with no check of permissions: whether this authoriser may grant
// the request is for the caller to decide. The postponement flag is local here and does not reach
// the caller.
bool PedirAutorizacaoVenda(const TPedidoAutorizacao& pedido, TUsuario& autorizador, db::TIBDatabase* bd) {
    bool atrasou = false;
    if (DialogoAutorizacaoVenda()) return DialogoAutorizacaoVenda()(pedido, autorizador, atrasou);
    return dialogoPadrao(bd, pedido, autorizador, atrasou);
}

// True means that the operation may go on, not that somebody has authorised it: a request that is
// queued or postponed also returns true and is settled later by ConfirmarAutorizacoesPendentes. A
// caller that needs the answer now must pass adiavel as false. With no permite given, only a
// Master is accepted.
bool TDMVendas::Autorizar(const std::string& texto, bool adiavel, const std::function<bool(const TUsuario&)>& permite,
                          bool silenciosa, const char* semAutorizador) {
    // After the first postponement the later postponable requests join the list without a dialog.
    // Three of them in one sale, the first postponed, open one dialog on the spot and one more at
    // the save.
    if (adiavel && FModoAutorizacoesPendentes) {
        FAutorizacoesPendentes.push_back(texto);
        return true;
    }
    TPedidoAutorizacao pedido;
    pedido.Texto = texto;
    pedido.PermitirAtrasar = adiavel && FConfig.AtrasoAutorizacoes;
    TUsuario autorizador;
    bool atrasou = false;
    // The hook receives the request without a screen capture; the capture is taken only when the
    // standard dialog is going to be shown.
    if (DialogoAutorizacaoVenda()) DialogoAutorizacaoVenda()(pedido, autorizador, atrasou);
    else {
        pedido.Captura = CapturarTelaDono();
        dialogoPadrao(FBancoDados, pedido, autorizador, atrasou);
    }
    // The request's own PermitirAtrasar is tested again, so a postponement reported for a request
    // that did not allow it is not accepted and the authoriser is judged as usual.
    if (atrasou && pedido.PermitirAtrasar) {
        FModoAutorizacoesPendentes = true;
        FAutorizacoesPendentes.push_back(texto);
        return true;
    }
    // A Codigo below 1 means that nobody was identified. FSupervisor changes only on acceptance,
    // so a refused or postponed request leaves the former value in place.
    if (autorizador.Codigo >= 1 && (autorizador.Master || (permite && permite(autorizador)))) {
        FSupervisor = autorizador.Codigo;
        return true;
    }
    // The caller's semAutorizador text is used only when nobody was identified; an authoriser who
    // lacks the permission gets the general message. Callers that pass silenciosa show their own.
    if (!silenciosa)
        ui::MessageDlg(semAutorizador && autorizador.Codigo < 1 ? semAutorizador : "Autorizador sem permissões suficientes",
                       ui::mtInformation, ui::mbOK);
    return false;
}

// The mode and the list go together: texts left behind would be joined to the next request for
// pending authorisations.
void TDMVendas::LimparAutorizacoesPendentes() {
    FModoAutorizacoesPendentes = false;
    FAutorizacoesPendentes.clear();
}

// Settles all the postponed requests in one dialog, one text to a line: "A" and "B" are shown as
// "A\r\nB". With nothing postponed it returns true at once.
bool TDMVendas::ConfirmarAutorizacoesPendentes() {
    if (!FModoAutorizacoesPendentes) return true;
    std::string texto;
    for (const std::string& t : FAutorizacoesPendentes) texto += (texto.empty() ? "" : "\r\n") + t;
    FModoAutorizacoesPendentes = false;
    // The list keeps only texts, not the permission each request needed, so the predicate refuses
    // everybody and only a Master can settle them. Passing adiavel as false keeps the joined
    // request from being postponed again.
    const bool ok = Autorizar(texto, false, [](const TUsuario&) { return false; }, true);
    // On a refusal the mode is turned on again and the list is kept, so the next attempt to save
    // asks for the same authorisations.
    if (!ok) {
        FModoAutorizacoesPendentes = true;
        ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
        return false;
    }
    LimparAutorizacoesPendentes();
    return true;
}

// A refusal shows its message, sets Cancelar and returns. The order matters: the totals come first
// because the checks compare against VALORTOTAL, the payments are settled before the receivables
// are compared with them, and the pending authorisations come after the last check that can add
// one.
void TDMVendas::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    Cancelar = false;
    // The instalments the save itself removes are weighed at its end, all at once.
    rtl::TFlagGuard conferindo(FConferindoGravacao);
    // Remembered now because AntesConfirmar and TemPagamentoEmCheque ask, later in the save,
    // whether the sale was being inserted.
    FGravandoNova = TabelaPrincipal.UpdateStatus() == db::TUpdateStatus::usInserted;
    RecalcularTotais(true);
    if (!FConfig.PermitirSemItens && (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty())) {
        ui::MessageDlg("Gravação de pedido/venda sem item desativada pelo administrador", ui::mtError, ui::mbOK);
        Cancelar = true;
        return;
    }
    if (Cab("PRAZO").IsNull()) {
        ui::MessageDlg("Informe o prazo", ui::mtError, ui::mbOK);
        Cancelar = true;
        return;
    }
    try {
        ConferirSituacoesPIXArmazenadas();
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        Cancelar = true;
        return;
    }
    try {
        ValidarAberturaOS();
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        Cancelar = true;
        return;
    }
    AtualizarSituacaoOS();
    // An exchange credit above the goods leaves nothing to pay and no place
    // for the rest: refused, saying so (before the down payment's check,
    // which it would fail with no down payment typed).
    if (const Currency credito = Cab("CREDITOTROCAS").AsCurrency();
        credito > Currency() && Cab("VALORTOTAL").AsCurrency() < Currency()) {
        // VALORTOTAL already has the credit taken off, so adding it back gives the value of the
        // goods. Goods of 80.00 with a credit of 100.00 leave a total of -20.00, and the message
        // shows 100.00 against 80.00.
        ui::MessageDlg(rtl::Format("O crédito das trocas (R$ %.2f) é superior ao valor da venda (R$ %.2f). Inclua "
                                   "itens até o valor do crédito ou retire a troca da venda.",
                                   {credito.ToDouble(), (Cab("VALORTOTAL").AsCurrency() + credito).ToDouble()}),
                       ui::mtError, ui::mbOK);
        Cancelar = true;
        return;
    }
    // A down payment equal to the total passes; only a larger one stops the save.
    if (Entrada() > Cab("VALORTOTAL").AsCurrency()) {
        ui::MessageDlg("Valor da Entrada não pode ser superior ao Total Geral da venda", ui::mtError, ui::mbOK);
        FecharVenda();
        Cancelar = true;
        return;
    }
    const std::string tipo = GetTipo();
    // Consent given in an earlier attempt does not count for this one: the list is emptied here
    // and filled again only when ConfirmarRemocaoRecebiveis gets a yes.
    FRecebiveisARemover.clear();
    PrazoAtual();
    // Copied once so that the branches below agree on the payment type even if a call between them
    // changes the field. Type 0 keeps its payments in dstAVista, types 1 and 2 in the instalments
    // of TBPCVenda.
    const int tipoPagamento = FTipoPagamento;
    if (tipoPagamento == 0) ExcluirParcelas();
    if (tipo == "V") {
        ValidarPagamentosAVista();
        const bool comEntrada = PrazoComEntrada();
        // FecharVenda is skipped only when RecAutoGen is 1, the type is 1 or 2 and there is no
        // down payment. Type 1 with a down payment, for instance, still goes through it.
        // ValidarPagamentos runs in both cases.
        const bool automatico = FConfig.RecAutoGen == 1 && (tipoPagamento == 1 || tipoPagamento == 2) && !comEntrada;
        if (!automatico) {
            // A cash sale or a down payment needs at least one cash row, so an empty dstAVista
            // gets one before FecharVenda runs. The row is left in edit mode; the Post near the
            // end of this method closes it if it is still open.
            if ((tipoPagamento == 0 || comEntrada) && dstAVista.IsEmpty()) {
                dstAVista.Append();
                dstAVista.Post();
                dstAVista.Edit();
            }
            FecharVenda();
        }
        if (!ValidarPagamentos()) {
            ui::MessageDlg("Valor das parcelas diferente do valor da venda", ui::mtError, ui::mbOK);
            Cancelar = true;
            return;
        }
    }
    // Outside the test for "V", so quotations, pre-sales and the other types paid in cash also get
    // their cash rows validated and lose their instalments.
    if (tipoPagamento == 0) {
        ValidarPagamentosAVista();
        ExcluirParcelas();
    }
    // The payments are settled: the receivables they no longer hold go only
    // with the user's consent.
    if (!ConfirmarRemocaoRecebiveis()) {
        Cancelar = true;
        return;
    }
    const TClienteVenda c = LerCliente(Cab("CLIENTE").AsInteger());
    // A limit of zero means no limit, not a limit of nothing, and a client that was not found is
    // not checked either.
    if (c.Encontrado && c.Limite != Currency()) {
        const Currency exposicao = TotalAPrazo();
        // The limit is weighed only when this save raises the sale's own amount on term. With a
        // limit of 1000 and an exposure of 1200, a sale loaded with 300 on term and saved with 300
        // passes, while 350 brings the warning, which shows the balance as -1200.00.
        if ((FConfig.RevalidarLimiteCredito || !FLimiteCreditoTestado) && tipoPagamento == 1 && c.Limite < exposicao &&
            Cab("TOTAL_APRAZO").AsCurrency() > FTotalAPrazoCarregado) {
            ui::MessageDlg(rtl::Format("Limite de crédito ultrapassado\rSaldo Atual: R$ %.2f", {-exposicao.ToDouble()}),
                           ui::mtWarning, ui::mbOK);
            if (!Usuario.Master && !Usuario.LiberarVenda) {
                // When other requests are already waiting, this one joins them and is settled in
                // the same dialog below. Otherwise it is asked for at once and cannot be
                // postponed; Autorizar is told to be silent because the message is shown here as
                // an error.
                if (FModoAutorizacoesPendentes) {
                    FAutorizacoesPendentes.push_back("Liberar venda: Limite de crédito ultrapassado");
                } else if (!Autorizar("Liberar venda: Limite de crédito ultrapassado", false,
                                      [](const TUsuario& a) { return a.LiberarVenda; }, true)) {
                    ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtError, ui::mbOK);
                    Cancelar = true;
                    return;
                }
            }
        }
    }
    // Must follow the credit limit check, which may have added its own request to the list.
    if (!ConfirmarAutorizacoesPendentes()) {
        Cancelar = true;
        return;
    }
    // The commission steps wait until the questions above are answered, so a user who says no, or
    // an authoriser who is refused, leaves the commissions as they were.
    ExcluirComissoesMarcadas();
    LancarComissaoPagar();
    GravarObjetosOS();
    if (tipo == "V" && dstAVista.Active() && db::InEditModes(dstAVista.State())) dstAVista.Post();
    // Only a sale of type "V" keeps PV_FATURADOPOR; a sale turned into another type loses it.
    if (tipo != "V") Atribuir(Cab("PV_FATURADOPOR"), rtl::Variant());
    if (dstIndicacao.Active()) {
        // A row being edited without a PESSOA is cancelled, which on a stored row brings back its
        // former values. The Delete after this block takes care of a row that is still without
        // one.
        if (db::InEditModes(dstIndicacao.State())) {
            if (dstIndicacao.FieldByName("PESSOA")->IsNull()) dstIndicacao.Cancel();
            else dstIndicacao.Post();
        }
        if (!dstIndicacao.IsEmpty() && dstIndicacao.FieldByName("PESSOA")->IsNull()) dstIndicacao.Delete();
    }
    // The delivery forecast belongs to types "O" and "P" only and is cleared when the order
    // becomes anything else.
    if (tipo != "O" && tipo != "P") Atribuir(Cab("PREVISAO_ENTREGA"), rtl::Variant());
    IncluirPedidosNasObservacoes();
    try {
        // This step can still cancel the save after the steps above have changed the header and
        // the other datasets, so those steps may run a second time on the same sale when the user
        // tries again.
        VincularTrocas();
    } catch (const rtl::Exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        Cancelar = true;
    }
}

// Pairs with SP_APLICAR_ESTOQUE_ADIADO, called at the end of AntesConfirmar. This call must come
// before the sale's rows are applied and the other one before the commit.
void TDMVendas::AntesAplicar() {
    TDMCadastro1xNQUARV::AntesAplicar();
    ExecutarConsulta("execute procedure SP_ADIAR_ESTOQUE", {});
}

void TDMVendas::AntesConfirmar() {
    TDMCadastro1xNQUARV::AntesConfirmar();
    GerarContasReceber();
    // The items of a new sale took the average cost at the sale date as they
    // were inserted (the database's insert trigger): nothing to update.
    if (!FGravandoNova) AtualizarPrecos();
    // Uses the sale's own transaction: the quotations brought into the sale disappear only if the
    // sale is committed, and a failure to delete one stops the save before the commit.
    FinalizarOrcamentos(TRLocal);
    // The last write: the balances other stations are waiting for are held
    // from here to the commit only, taken in one order by every sale.
    ExecutarConsulta("execute procedure SP_APLICAR_ESTOQUE_ADIADO", {});
}

void TDMVendas::AtualizarPrecos() {
    ExecutarConsulta("execute procedure SP_VENDAS_ATUPRECOS(:EMPRESA, :NUMERO)", [&](db::TIBSQL& q) {
        q.ParamByName("EMPRESA")->SetAsInteger(1);
        q.ParamByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger());
    });
}

// Clears what belonged to this save before any question is put to the user. FGravandoNova is left
// as it is because LancarCheques, further down, still depends on it.
void TDMVendas::AposGravar() {
    TDMCadastro1xNQUARV::AposGravar();
    // Set to zero after the release so that the next save does not unlock the same order again.
    if (FPedidoBloqueado > 0) {
        DesbloquearRegistro(FPedidoBloqueado);
        FPedidoBloqueado = 0;
    }
    FLimiteCreditoTestado = false;
    // The list of orders and the text written from it end together: both had to survive a failed
    // save for the next attempt, and neither may reach the sale edited after this one.
    FPedidosNaVenda.Pedidos.clear();
    FTextoPedidosGravado.clear();
    LimparAutorizacoesPendentes();
    // A pre-sale keeps its mark that its commissions were worked out here.
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) {
        const std::string chave = ChaveRecalculouComissao(NumeroPedido());
        // A "P" saved with the flag on stores 1. The same order later saved as "V" has its key
        // deleted, while a sale loaded and saved as "V" with the flag off runs no statement at
        // all.
        if (GetTipo() == "P") {
            GravarConfiguracao(chave, TipoConfigBooleano, rtl::Variant(FRecalculouComissao ? 1 : 0), FBancoDados, true,
                               rtl::Variant(0));
        } else if (FRecalculouComissao || FTipoCarregado == "P" || FTipoCarregado == "M") {
            // Only an order that was a pre-sale may hold the mark.
            FRecalculouComissao = false;
            ExcluirConfiguracao(chave, FBancoDados);
        }
    }
    // What was saved is what the sale now holds in stock and on term; the
    // items are read again only when executors or teams are in use (their
    // commission rows follow the items).
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty())
        lembrarCabecalho(!FModoInterno && FConfig.TipoComissaoServicos != 0);
    // The steps from here on each test their own conditions, so a hook that is not set or an
    // answer of no skips that step and the next one still runs.
    AvisarEstoqueBaixo();
    LancarCheques();
    GerarBoletos();
    GerarReceituarios();
    if (FConfig.ImprimirComprovante) ImprimirDocumentos();
}

// ---- What a stored sale offers ----

TOfertasAposVenda& OfertasAposVenda() {
    // A static local is built on the first call, so the hooks can be registered at any moment of
    // the start-up, whatever the order in which the modules are initialised.
    static TOfertasAposVenda o;
    return o;
}

// Replaces the whole set: a second registration also drops the hooks that it leaves empty.
void RegistrarOfertasAposVenda(TOfertasAposVenda Ofertas) { OfertasAposVenda() = std::move(Ofertas); }

bool TDMVendas::TemPagamentoEmCheque() {
    // Only for the sale just inserted (the save remembers it).
    if (!FGravandoNova || GetTipo() != "V") return false;
    // Searches the sale's own dataset, so the cursor is put back where it was. The search stops at
    // the first payment of form 2 or 3; a closed dataset counts as having none.
    auto cheque = [](db::TDataSet& d) {
        if (!d.Active()) return false;
        bool achou = false;
        const db::TBookmark marca = d.GetBookmark();
        for (d.First(); !d.Eof() && !achou; d.Next()) {
            const int forma = d.FieldByName("FORMA_PAGAMENTO")->AsInteger();
            achou = forma == 2 || forma == 3;
        }
        if (d.BookmarkValid(marca)) d.GotoBookmark(marca);
        return achou;
    };
    if (FTipoPagamento == 1 || FTipoPagamento == 2) return cheque(TBPCVenda);
    if (FTipoPagamento == 0) return cheque(dstAVista);
    throw rtl::Exception("Tipo de venda inválido");
}

void TDMVendas::LancarCheques() {
    // The hook is tested first: without one the payments are not read and TemPagamentoEmCheque
    // cannot raise its error for an unknown payment type.
    if (!OfertasAposVenda().LancarCheques || !TemPagamentoEmCheque()) return;
    if (ui::MessageDlg("Deseja lançar os cheques?", ui::mtConfirmation, ui::mbYesNo) == ui::mrYes)
        OfertasAposVenda().LancarCheques(*this);
}

void TDMVendas::GerarBoletos() {
    if (!OfertasAposVenda().GerarBoletos || GetTipo() != "V" || !TBPCVenda.Active()) return;
    // One instalment of form 6 is enough for the question, which is put once for the whole sale.
    // The cursor stays on the instalment found.
    if (!TBPCVenda.Locate("FORMA_PAGAMENTO", rtl::Variant(6))) return;
    if (ui::MessageDlg("Deseja gerar os boletos bancários?", ui::mtConfirmation, ui::mbYesNo) == ui::mrYes)
        OfertasAposVenda().GerarBoletos(Cab("NUMERO").AsInteger(), 6, Cab("DATA").AsDateTime());
}

void TDMVendas::GerarReceituarios() {
    if (!OfertasAposVenda().GerarReceituario) return;
    const int numero = Cab("NUMERO").AsInteger();
    std::vector<std::pair<int, std::string>> itens;
    ConsultarLinhas(
        "select I.ITEM, P.DESCRICAO from ITVENDA I join PRODUTOS P on P.CODIGO = I.PRODUTO\n"
        "where I.NUMERO = :NUMERO and exists(select 1 from PRODUTO_AGROTOXICO A where A.CODIGO = I.PRODUTO)\n"
        "order by I.ITEM",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
        [&](db::TIBSQL& q) { itens.emplace_back(q.Fields(0)->AsInteger(), q.Fields(1)->AsString()); }, FBancoDados);
    // The items were read into memory first, so the query has ended before the dialogs open. The
    // question is put for each item, and a no for one does not affect the others.
    for (const auto& [item, descricao] : itens)
        if (ui::MessageDlg(rtl::Format("Deseja gerar o Receituário Agronômico para o item %d - %s", {item, descricao}),
                           ui::mtConfirmation, ui::mbYesNo) == ui::mrYes)
            OfertasAposVenda().GerarReceituario(numero, item);
}

void TDMVendas::ImprimirDocumentos() {
    if (!OfertasAposVenda().ImprimirDocumentos) return;
    static const std::vector<std::string> entradas = {
        "Imprimir comprovante",       "Imprimir demonstrativo para coleta", "Imprimir duplicata(s)",
        "Imprimir carnê",             "Imprimir boleto(s)",                 "Imprimir nota(s) promissória(s)",
        "Imprimir contrato",          "Imprimir receituário(s)",            "Imprimir nota(s) fiscal(is)",
        "Imprimir recibo"};
    // Cash is tested first: type 0 gives 0 whatever the down payment. Type 1 with 50.00 down gives
    // 1, and the same type without a down payment gives 2.
    int comprovante = 2;
    if (FTipoPagamento == 0) comprovante = 0;
    else if (Entrada() > Currency()) comprovante = 1;
    OfertasAposVenda().ImprimirDocumentos(Cab("NUMERO").AsInteger(), entradas, comprovante);
}

void TDMVendas::AvisarEstoqueBaixo() {
    if (!FConfig.AvisoEstoqueBaixo) return;
    TLista lista;
    // The distinct lists a product once even when it fills several items. A balance equal to the
    // minimum counts as low: 5 against a minimum of 5 is listed, 6 is not. The coalesce keeps
    // products with a null TIPO, which a plain comparison with 9 would drop.
    ConsultarLinhas(
        "select distinct P.CODIGO, P.DESCRICAO, P.UNIDADE, P.ESTOQUEC, P.ESTOQUEMIN from ITVENDA I\n"
        "join VENDAS V on V.NUMERO = I.NUMERO join PRODUTOS P on P.CODIGO = I.PRODUTO\n"
        "where I.NUMERO = :NUMERO and V.TIPO in ('V', 'S', 'C') and coalesce(P.TIPO, 0) <> 9\n"
        " and P.ESTOQUEC <= P.ESTOQUEMIN",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger()); },
        [&](db::TIBSQL& q) {
            auto item = std::make_unique<TItemLista>();
            item->SetCodigo(rtl::Trim(q.Fields(0)->AsString()));
            item->SetDescricao(q.Fields(1)->AsString());
            item->SetUnidade(rtl::Trim(q.Fields(2)->AsString()));
            item->SetEstoqueAtual(q.Fields(3)->AsFloat());
            item->SetEstoqueMinimo(q.Fields(4)->AsFloat());
            lista.Adicionar(std::move(item));
        },
        FBancoDados);
    MostrarAvisoEstoque(lista);
}

// ---- Deletion ----

void TDMVendas::ConfirmarExclusaoRecebimentos() {
    Currency soma;
    int qtd = 0;
    ExecutarConsulta("select coalesce(sum(RC.VALORREC), 0), count(*) from RECEBIMENTOS RC\n"
                     "join RECEBER R on R.NUMDOC = RC.NUMDOC where R.NUMFATURA = :NUMERO",
                     [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(Cab("NUMERO").AsInteger()); },
                     [&](db::TIBSQL& q) {
                         soma = q.Fields(0)->AsCurrency();
                         qtd = q.Fields(1)->AsInteger();
                     });
    if (soma == Currency()) return;
    // Refusing raises an exception instead of returning a value, so Excluir ends here, before its
    // transaction guard is opened and any row is removed.
    if (ui::MessageDlg(rtl::Format("Há R$ %.2f em %d recebimentos para esta venda.\r\nSe você excluí-la, os "
                                   "recebimentos também serão excluídos.\r\nConfirma a exclusão?",
                                   {soma.ToDouble(), qtd}),
                       ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
        throw rtl::Exception("Processo interrompido pelo usuário");
}

std::vector<int> TDMVendas::ParcelasDaVenda() {
    std::vector<int> vivas;
    // An empty answer makes ConfirmarRemocaoRecebiveis treat every receivable of the sale as left
    // without an instalment, which is what a change from "V" to another type needs.
    if (GetTipo() != "V" || !TBPCVenda.Active()) return vivas;
    // The row being edited is posted and the rest are fetched, so the list has every instalment as
    // it now stands. The cursor goes back to its row after the walk.
    if (db::InEditModes(TBPCVenda.State())) TBPCVenda.Post();
    TBPCVenda.FetchAll();
    const db::TBookmark marca = TBPCVenda.GetBookmark();
    for (TBPCVenda.First(); !TBPCVenda.Eof(); TBPCVenda.Next()) vivas.push_back(Parc("PARCELA").AsInteger());
    if (TBPCVenda.BookmarkValid(marca)) TBPCVenda.GotoBookmark(marca);
    return vivas;
}

bool TDMVendas::ConfirmarRemocaoRecebiveis() {
    const int numero = Cab("NUMERO").AsInteger();
    const bool mudaTipo = GetTipo() != "V";
    // A receivable lives while its NUMPARCELA is among the sale's instalments. With receivables 1,
    // 2 and 3 and instalments 1 and 2, only the third is to be removed.
    const std::vector<int> vivas = ParcelasDaVenda();
    std::vector<std::string> removidos;
    std::string comRecebimento;
    Currency recebido;
    ExecutarConsulta("select R.NUMDOC, R.NUMPARCELA,\n"
                     " coalesce((select sum(RC.VALORREC) from RECEBIMENTOS RC where RC.NUMDOC = R.NUMDOC), 0),\n"
                     " coalesce(R.VALOR_RENEGOCIADO, 0)\n"
                     "from RECEBER R where R.NUMFATURA = :NUMERO order by R.NUMDOC",
                     [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
                     [&](db::TIBSQL& q) {
                         const int parcela = q.Fields(1)->AsInteger();
                         if (std::find(vivas.begin(), vivas.end(), parcela) != vivas.end()) return;
                         const std::string numdoc = rtl::Trim(q.Fields(0)->AsString());
                         removidos.push_back(numdoc);
                         // Money received and a renegotiated value both tie the document down.
                         // Only the first such document, in the order of NUMDOC, is kept for the
                         // message, since one is enough to refuse the change.
                         const Currency r = q.Fields(2)->AsCurrency() + q.Fields(3)->AsCurrency();
                         if (comRecebimento.empty() && r != Currency()) {
                             comRecebimento = numdoc;
                             recebido = r;
                         }
                     });
    if (removidos.empty()) return true;
    const std::string alteracao = mudaTipo ? "o tipo da venda" : "o prazo ou as parcelas da venda";
    // Refused without a question: the user's consent cannot remove a receivable that has money
    // against it.
    if (!comRecebimento.empty()) {
        ui::MessageDlg(rtl::Format("A conta a receber %s desta venda tem R$ %s em recebimentos.\r\nNão é possível "
                                   "alterar %s.",
                                   {comRecebimento, rtl::FormatFloat(",0.00", recebido.ToDouble()), alteracao}),
                       ui::mtError, ui::mbOK);
        return false;
    }
    std::string lista;
    for (const std::string& d : removidos) lista += (lista.empty() ? "" : ", ") + d;
    const std::string texto =
        mudaTipo ? rtl::Format("Há %d contas a receber para esta venda.\r\nSe você alterar o tipo da venda, as contas "
                               "a receber serão excluídas.\r\nConfirma a alteração?",
                               {static_cast<int>(removidos.size())})
                 : rtl::Format("Há %d contas a receber desta venda sem parcela (%s).\r\nSe você alterar o prazo ou as "
                               "parcelas da venda, elas serão excluídas.\r\nConfirma a alteração?",
                               {static_cast<int>(removidos.size()), lista});
    if (ui::MessageDlg(texto, ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes) return false;
    // Nothing is deleted at this point; the documents are only noted once the user has agreed.
    FRecebiveisARemover = removidos;
    return true;
}

bool TDMVendas::Excluir() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return TDMCadastro1xNQUARV::Excluir();
    const int numero = Cab("NUMERO").AsInteger();
    bool entregas = false;
    // Only deliveries in situations 0, 1 and 3 hold the order; first 1 stops at the first one, as
    // only its existence matters.
    ExecutarConsulta("select first 1 1 from ITEM_ENTREGA IE join ENTREGA E on E.ID = IE.ID\n"
                     "where IE.NUMERO_VENDA = :NUMERO and E.SITUACAO in (1, 0, 3)",
                     [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero); },
                     [&](db::TIBSQL&) { entregas = true; });
    if (entregas) throw rtl::Exception("Não é permitido excluir este pedido pois há entregas para ele");
    BloquearEdicaoPedido();
    VerificarLoteEDocumentoFiscal(true);
    ConfirmarExclusaoRecebimentos();
    // Asked after the checks that can forbid the deletion, so nobody is called to authorise one
    // that could not go on. The request cannot be postponed, so true here means that an authoriser
    // was accepted.
    if (!Usuario.Master && !Usuario.ExcluirVenda &&
        !Autorizar("Exclusão de pedido/venda Nº " + std::to_string(numero), false,
                   [](const TUsuario& a) { return a.ExcluirVenda; }))
        return false;
    // The rows removed here go with the deletion: a deletion that fails
    // takes them back (nothing else is pending while browsing).
    bool ok = false;
    {
        db::TTransactionGuard guarda(TRLocal, db::TTransactionGuard::Own, db::TTransactionGuard::Retaining);
        // The commission and the receivables go before the sale itself, while its row is still
        // there.
        ExcluirComissaoPagar();
        ExcluirRecebiveisVenda(*this, TRLocal, numero);
        ok = TDMCadastro1xNQUARV::Excluir();
        if (ok) guarda.Release();   // the deletion settled it
        else guarda.Rollback();
    }
    // The order left (or kept, when the deletion failed) has its rows open.
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) TabelaPrincipalAfterScroll(TabelaPrincipal);
    return ok;
}

// Works inside the caller's transaction and does not commit, so the caller decides whether the
// deletions stand. It asks no question about receipts; Excluir gets the consent beforehand.
void ExcluirRecebiveisVenda(TDMCadastro& Log, db::TIBTransaction& Transacao, int Numero) {
    Transacao.EnsureStarted();
    db::TIBSQL q(Transacao.DefaultDatabase(), &Transacao);
    // The document numbers are copied first because the same query object then runs the deletions.
    std::vector<std::string> documentos;
    q.SQL().SetText("select NUMDOC from RECEBER where NUMFATURA = :NUMERO");
    q.ParamByName("NUMERO")->SetAsInteger(Numero);
    for (q.ExecQuery(); !q.Eof(); q.Next()) documentos.push_back(rtl::Trim(q.Fields(0)->AsString()));
    q.Close();
    for (const std::string& d : documentos) {
        // Receipts go before the receivable, as they refer to it by NUMDOC.
        for (const char* sql : {"delete from RECEBIMENTOS where NUMDOC = :NUMDOC", "delete from RECEBER where NUMDOC = :NUMDOC"}) {
            q.SQL().SetText(sql);
            q.ParamByName("NUMDOC")->SetAsString(d);
            q.ExecQuery();
            q.Close();
        }
        Log.GravarLogTabela('E', "RECEBER", rtl::Variant(d), rtl::Format("Pedido nº %d", {Numero}), &Transacao);
    }
}

// Deletes by number alone, with no dialog and no check of permissions, deliveries or receipts:
// these are up to the caller, and so is the commit. Returns false, with nothing deleted, when the
// sale does not exist.
bool ExcluirVendaGravada(TDMCadastro& Log, db::TIBTransaction& Transacao, int Numero, const std::string& Justificativa) {
    Transacao.EnsureStarted();
    db::TIBSQL q(Transacao.DefaultDatabase(), &Transacao);
    q.SQL().SetText("select COMISSAO_PAGAR_ID from VENDAS where NUMERO = :NUMERO");
    q.ParamByName("NUMERO")->SetAsInteger(Numero);
    q.ExecQuery();
    if (q.Eof()) return false;
    // A null commission becomes 0 and skips the block below.
    const int comissao = q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
    q.Close();
    if (comissao > 0) {
        // A commission already paid stays with its payment.
        q.SQL().SetText("delete from PAGAR where ID = :ID and coalesce(VALORPAGO, 0) = 0");
        q.ParamByName("ID")->SetAsInteger(comissao);
        q.ExecQuery();
        // The deletion is logged only if the row really went; a commission with a paid value
        // matches no row and leaves no entry.
        const bool removida = q.RowsAffected() > 0;
        q.Close();
        if (removida)
            Log.GravarLogTabela('E', "PAGAR", rtl::Variant(comissao),
                                rtl::Format("Exclusão automática pelo sistema [%d]", {Numero}), &Transacao);
    }
    ExcluirRecebiveisVenda(Log, Transacao, Numero);
    // Items, instalments and cash rows go with the sale; the items give
    // their stock back.
    q.SQL().SetText("delete from VENDAS where NUMERO = :NUMERO");
    q.ParamByName("NUMERO")->SetAsInteger(Numero);
    q.ExecQuery();
    q.Close();
    Log.GravarLogTabela('E', "VENDAS", rtl::Variant(Numero), Justificativa, &Transacao);
    return true;
}

// Goes by the number only, without testing TIPO, so the caller must pass the right one. A number
// that matches no row still returns true. It is used both for the quotations finished by a sale
// and for the purge.
bool TDMVendas::ExcluirOrcamento(int numero, const std::string& justificativa, db::TIBTransaction& transacao) {
    ::quarv::GravarLog("ExcluirOrcamento: Excluindo orçamento número \"" + std::to_string(numero) + "\"");
    try {
        db::TIBSQL q(FBancoDados ? FBancoDados : &DMDados->BDDados, &transacao);
        q.SQL().SetText("delete from VENDAS VD where VD.NUMERO = :NUMERO");
        q.ParamByName("NUMERO")->SetAsInteger(numero);
        q.ExecQuery();
        q.Close();
        GravarLogTabela('E', "VENDAS", rtl::Variant(numero), justificativa, &transacao);
    } catch (const std::exception& e) {
        ::quarv::GravarLog(std::string("ExcluirOrcamento: Erro \"") + e.what() + "\"");
        // Passed on after being logged so that the owner of the transaction does not commit a
        // half-done job.
        throw;
    }
    return true;
}

// Only identifies a person: postponement is not offered and no permission is tested, so the caller
// has to judge quem.
void TDMVendas::PedirAutorizador(const std::string& texto, TUsuario& quem) {
    TPedidoAutorizacao pedido;
    pedido.Texto = texto;
    bool atrasou = false;
    if (DialogoAutorizacaoVenda()) DialogoAutorizacaoVenda()(pedido, quem, atrasou);
    else dialogoPadrao(FBancoDados, pedido, quem, atrasou);
}

void TDMVendas::ExcluirOrcamentos(rtl::TDateTime data) {
    TUsuario quem;
    PedirAutorizador("Excluir orçamentos anteriores a " + rtl::FormatDateTime("dd/mm/yyyy", data), quem);
    if (quem.Codigo <= 0 || !quem.Master) {
        ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
        return;
    }
    // The authoriser stands as the supervisor while the quotations are deleted, and the former one
    // is put back at the end.
    const int supervisor = FSupervisor;
    FSupervisor = quem.Codigo;
    db::TIBTransaction tr(FBancoDados ? FBancoDados : &DMDados->BDDados);
    db::TTransactionGuard guarda(tr);
    try {
        std::vector<int> numeros;
        {
            db::TIBSQL q(FBancoDados ? FBancoDados : &DMDados->BDDados, &tr);
            q.SQL().SetText("select NUMERO from VENDAS where TIPO = :TIPO and DATA < :DATA");
            q.ParamByName("TIPO")->SetAsString("O");
            // The time is cut off and the comparison is strict, so quotations of the chosen day
            // stay and those of the day before go.
            q.ParamByName("DATA")->SetAsDateTime(rtl::DateOf(data));
            q.ExecQuery();
            for (; !q.Eof(); q.Next()) numeros.push_back(q.Fields(0)->AsInteger());
            q.Close();
        }
        // One transaction holds the whole purge: if the fifth of eight quotations fails, the
        // commit is not reached for the four before it either.
        for (int n : numeros) ExcluirOrcamento(n, "", tr);
        ::quarv::GravarLog("Excluir orçamentos: " + rtl::FormatDateTime("dd/mm/yyyy", data) +
                           " - Autorizador: " + quem.Matricula + "-" + quem.Nome);
        guarda.Commit();
    } catch (const std::exception& e) {
        ::quarv::GravarLog(rtl::Format("[%s] %s.%s [%s]: %s", {std::string("E"), std::string("TDMVendas"),
                                                                std::string("ExcluirOrcamentos"),
                                                                rtl::FormatDateTime("dd/mm/yyyy", data),
                                                                std::string(e.what())}));
    }
    // The exception is caught and logged above, so the former supervisor comes back after a failed
    // purge as well.
    FSupervisor = supervisor;
}

}  // namespace quarv
