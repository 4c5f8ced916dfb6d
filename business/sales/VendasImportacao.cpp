// The bulk operations on the items of a sale (an earlier order repeated,
// quotations imported, searched products added), the orders brought into
// the sale, the delivered quantity of an item and the sale price dialog.
#include "business/products/ProdutosDados.h"
#include "business/sales/PrecoVendaDialog.h"
#include "business/sales/VendasDados.h"
#include "business/sales/filtroPedido.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CondicaoCampo.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

// ---- The orders brought into the sale ----

void TPedidosNaVenda::Adicionar(int Numero) {
    // The number is kept as text and added once only, so a quotation imported twice has one line
    // in the remarks and is deleted once.
    const std::string n = std::to_string(Numero);
    if (std::find(Pedidos.begin(), Pedidos.end(), n) == Pedidos.end()) Pedidos.push_back(n);
}

std::vector<std::string> TPedidosNaVenda::TextoPedidos() {
    std::vector<std::string> linhas;
    // No orders means no heading either. The lines are produced only while the setting is false.
    if (Pedidos.empty() || FVendas.ConfiguracaoBool("pdv.imprimir_pedidos_incluidos", false)) return linhas;
    linhas.emplace_back("-- Pedidos incluídos --");
    for (const std::string& n : Pedidos)
        FVendas.ExecutarConsulta(
            "select v.NUMERO, v.DATA, v.FUNCIONARIO VENDEDOR, p.NOME_RAZAOSOCIAL NOME_VENDEDOR, v.TOTALGERAL\n"
            "from VENDAS v left join PESSOAS p on p.CODIGO = v.FUNCIONARIO where v.NUMERO = :NUMERO",
            [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(std::stoi(n)); },
            [&](db::TIBSQL& q) {
                // Order 42 of seller 7 starts with 0000042 and shows the seller as 00007- followed
                // by the name, cut at a word to fit 20 characters. The left join keeps the line of
                // an order whose seller is not found.
                linhas.push_back(rtl::Format(
                    "%7.7d %s %5.5d-%s R$ %2.2f",
                    {q.Fields(0)->AsInteger(), rtl::DateToStr(q.Fields(1)->AsDateTime()), q.Fields(2)->AsInteger(),
                     TruncarNaPalavra(rtl::Trim(q.Fields(3)->AsString()), 20), q.Fields(4)->AsCurrency()}));
            });
    return linhas;
}

void TDMVendas::IncluirPedidosNasObservacoes() {
    // Read before the rows are applied, while the quotations still exist: FinalizarOrcamentos
    // deletes them later in the same save.
    const std::vector<std::string> linhas = FPedidosNaVenda.TextoPedidos();
    if (linhas.empty()) return;
    const std::string texto = rtl::Trim(Concatenar(linhas, "\r\n"));
    const std::string obs = Cab("OBSERVACOES").AsString();
    // A save tried again does not add the lines twice.
    if (!FTextoPedidosGravado.empty() && rtl::EndsStr(FTextoPedidosGravado, obs)) return;
    Atribuir(Cab("OBSERVACOES"), rtl::Variant(obs.empty() ? texto : obs + "\r\n" + texto));
    // Remembered for the next attempt if this save fails; AposGravar clears it once the sale is
    // stored.
    FTextoPedidosGravado = texto;
}

void TDMVendas::FinalizarOrcamentos(db::TIBTransaction& Transacao) {
    const int numero = Cab("NUMERO").AsInteger();
    // An error in one deletion is passed on by ExcluirOrcamento and ends the loop, and with it the
    // save that called it.
    for (auto it = FPedidosNaVenda.Pedidos.rbegin(); it != FPedidosNaVenda.Pedidos.rend(); ++it)
        ExcluirOrcamento(std::stoi(*it), rtl::Format("Orçamento finalizado no pedido %d", {numero}), Transacao);
}

// ---- Adding items ----

void TDMVendas::fecharItemPendente() {
    // A new row without a product is an empty line and is dropped; any other open row is posted,
    // so the user's typing is kept before the bulk operation appends its own rows.
    if (TabelaDetalhe.State() == db::TDataSetState::dsInsert && Item("PRODUTO").IsNull()) TabelaDetalhe.Cancel();
    else if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
}

// Gives back an empty text on success and the error's message on failure, so one bad item does not
// stop the ones after it; the callers gather the messages and show them together.
std::string TDMVendas::incluirItem(const std::vector<std::pair<const char*, rtl::Variant>>& valores) {
    try {
        TabelaDetalhe.Append();
        // The order of the pairs counts: the callers put PRODUTO first and any prices last, so the
        // prices are written over whatever the earlier assignments may have filled in.
        for (const auto& [campo, valor] : valores) Item(campo).SetAsVariant(valor);
        TabelaDetalhe.Post();
        return {};
    } catch (const std::exception& e) {
        // The failed row is cancelled so that the next item starts from a clean Append.
        if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Cancel();
        return e.what();
    }
}

void TDMVendas::RepetirPedido() {
    if (!CabecalhoEmEdicao()) return;
    fecharItemPendente();
    // The search lists the orders of this client, so it cannot start without one.
    if (Cab("CLIENTE").IsNull()) throw rtl::Exception("Informe o cliente");
    db::TIBTransaction tr(FBancoDados);
    db::TIBQuery consulta(FBancoDados, &tr);
    PrepararConsultaPedidos(consulta);
    const std::vector<int> pedidos =
        PesquisarPedidos(consulta, tr, SQLPedidos("V", Cab("CLIENTE").AsInteger()), true, {}, "Repetir pedido");
    std::vector<std::string> erros;
    for (int pedido : pedidos) {
        std::vector<std::vector<std::pair<const char*, rtl::Variant>>> itens;
        // Product, quantity and unit are all that is taken from the old order; its prices and
        // discounts are not repeated. The items are read completely before the first one is added.
        ExecutarConsulta("select PRODUTO, QUANT, UNIDADE from ITVENDA where NUMERO = :NUMERO order by ITEM",
                         [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(pedido); },
                         [&](db::TIBSQL& q) {
                             itens.push_back({{"PRODUTO", q.Fields(0)->AsVariant()},
                                              {"QUANT", q.Fields(1)->AsVariant()},
                                              {"UNIDADE", q.Fields(2)->AsVariant()}});
                         });
        for (const auto& item : itens) {
            std::string erro = incluirItem(item);
            if (!erro.empty()) erros.push_back(std::move(erro));
        }
    }
    if (!erros.empty()) ui::MessageDlg("Erros encontrados: \r\n" + Concatenar(erros, "\r\n"), ui::mtWarning, ui::mbOK);
}

void TDMVendas::ImportarOrcamento() {
    if (!CabecalhoEmEdicao()) return;
    fecharItemPendente();
    if (Cab("CLIENTE").IsNull()) throw rtl::Exception("Informe o cliente");
    // The limit is the server's date less the validity in days, with a negative validity taken as
    // 0. With 10 days on the 25th the limit is the 15th: a quotation of the 15th is still valid,
    // one of the 14th has expired.
    const rtl::TDateTime limite =
        rtl::DateOf(rtl::IncDay(DataHoraServidor(FBancoDados), -std::max(0, Parametros().GetValidadeOrcamento())));
    db::TIBTransaction tr(FBancoDados);
    db::TIBQuery consulta(FBancoDados, &tr);
    PrepararConsultaPedidos(consulta);
    // Marks in the search the quotations that are past the limit. They can still be chosen, but
    // their items come without the quoted prices.
    TRegistroDestacado expirado;
    expirado.Campo = "DATA";
    expirado.Valor = rtl::Variant::FromDate(limite);
    expirado.Operador = 1;   // dated before the limit
    expirado.Cor = ui::clOlive;
    expirado.Legenda = "Expirado";
    const std::vector<int> orcamentos = PesquisarPedidos(consulta, tr, SQLPedidos("O", Cab("CLIENTE").AsInteger()),
                                                         true, {expirado}, "Importar orçamento");
    if (orcamentos.empty()) return;
    std::vector<std::string> log;
    for (size_t i = 0; i < orcamentos.size(); ++i) {
        const int orcamento = orcamentos[i];
        rtl::TDateTime data = 0;
        rtl::Variant prazo;
        ExecutarConsulta("select DATA, PRAZO from VENDAS where NUMERO = :NUMERO",
                         [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(orcamento); },
                         [&](db::TIBSQL& q) {
                             data = q.Fields(0)->AsDateTime();
                             prazo = q.Fields(1)->AsVariant();
                         });
        // Only the first quotation chosen can supply the payment term, and only when the sale has
        // none yet.
        if (i == 0 && Cab("PRAZO").IsNull() && !prazo.IsNull()) Cab("PRAZO").SetAsVariant(prazo);
        std::string entrada = rtl::Format("Importação do orçamento %7.7d%s%s", {orcamento, "\r\n", "-----------"});
        const bool precosProprios = rtl::DateOf(data) >= limite;
        std::vector<std::vector<std::pair<const char*, rtl::Variant>>> itens;
        ExecutarConsulta(
            "select PRODUTO, QUANT, UNIDADE, VALORUNIT, VALORTOTAL, VDESCONTO from ITVENDA where NUMERO = :NUMERO\n"
            "order by ITEM",
            [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(orcamento); },
            [&](db::TIBSQL& q) {
                std::vector<std::pair<const char*, rtl::Variant>> item = {{"PRODUTO", q.Fields(0)->AsVariant()},
                                                                          {"QUANT", q.Fields(1)->AsVariant()},
                                                                          {"UNIDADE", q.Fields(2)->AsVariant()}};
                if (precosProprios) {
                    // Within the validity the quoted unit price, total and discount go along,
                    // placed after product, quantity and unit so that they are assigned last.
                    item.emplace_back("VALORUNIT", q.Fields(3)->AsVariant());
                    item.emplace_back("VALORTOTAL", q.Fields(4)->AsVariant());
                    item.emplace_back("VDESCONTO", q.Fields(5)->AsVariant());
                }
                itens.push_back(std::move(item));
            });
        for (const auto& item : itens) {
            const std::string erro = incluirItem(item);
            if (!erro.empty()) entrada += "\r\n" + erro;
        }
        log.push_back(std::move(entrada));
        // From here the quotation belongs to the sale: at the save its line goes into the remarks
        // and the quotation itself is deleted in the sale's transaction.
        FPedidosNaVenda.Adicionar(orcamento);
    }
    ui::MessageDlg("Erros encontrados: \r\n\r\n" + Concatenar(log, "\r\n\r\n"), ui::mtWarning, ui::mbOK);
}

TDMProdutos& TDMVendas::pesqProdutos() {
    // Created at the first search and kept, so both product searches of the sale share one object.
    if (!FPesqProdutos) {
        FPesqProdutos = ui::New<TDMProdutos>(nullptr, FBancoDados, false, true);
    }
    return *FPesqProdutos;
}

void TDMVendas::IncluirProdutosPesquisados() {
    if (!CabecalhoEmEdicao()) return;
    fecharItemPendente();
    TDMProdutos& p = pesqProdutos();
    if (!p.Pesquisar(true)) return;
    // The codes are copied out before any item is added, so the walk over the search result has
    // ended when the insertions begin.
    std::vector<std::string> codigos;
    for (p.TabelaPrincipal.First(); !p.TabelaPrincipal.Eof(); p.TabelaPrincipal.Next())
        codigos.push_back(p.TabelaPrincipal.FieldByName("CODIGO")->AsString());
    std::vector<std::string> erros;
    for (const std::string& c : codigos) {
        // Only the product is given; quantity, unit and price are left to what the item takes by
        // itself.
        std::string erro = incluirItem({{"PRODUTO", rtl::Variant(c)}});
        if (!erro.empty()) erros.push_back(std::move(erro));
    }
    if (!erros.empty()) ui::MessageDlg("Erros encontrados: \r\n" + Concatenar(erros, "\r\n"), ui::mtWarning, ui::mbOK);
}

void TDMVendas::PesquisarProdutoItem() {
    if (!CabecalhoEmEdicao() || !ConfiguracaoBool("vendas.permitir_pesquisa_item", true)) return;
    TDMProdutos& p = pesqProdutos();
    if (!p.Pesquisar(false) || p.TabelaPrincipal.IsEmpty()) return;
    const std::string codigo = p.TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // Works on the current item instead of adding one: with items present, the product of the
    // selected row is replaced. A new row is opened only when the sale has none, and the row stays
    // in edit mode for the user to finish.
    if (!db::InEditModes(TabelaDetalhe.State())) {
        if (TabelaDetalhe.IsEmpty()) TabelaDetalhe.Append();
        else TabelaDetalhe.Edit();
    }
    Item("PRODUTO").SetAsString(codigo);
}

double TDMVendas::QuantidadeEntregue(int Numero, int ItemVenda, double FatorUnidade) {
    // The factor is the divisor of the result, so zero is refused before the query runs.
    if (FatorUnidade == 0) throw rtl::Exception("Quantidade entregue: Fator unitário não pode ser zero");
    double soma = 0;
    ExecutarConsulta(
        "select sum(IE.QUANTIDADE * IE.FATOR_UNIDADE) from ITEM_ENTREGA IE join ENTREGA E on E.ID = IE.ID\n"
        "where IE.NUMERO_VENDA = :NUMERO and IE.ITEM_VENDA = :ITEM and E.SITUACAO in (1, 0, 3)",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            q.ParamByName("ITEM")->SetAsInteger(ItemVenda);
        },
        [&](db::TIBSQL& q) { soma = q.Fields(0)->AsFloat(); });
    // The sum is in base units and is turned into the unit asked for. Deliveries of 2 with factor
    // 12 and 6 with factor 1 make 30, which with a FatorUnidade of 12 gives 2.5.
    return soma / FatorUnidade;
}

// ---- The sale price dialog ----

void TDMVendas::EditarPrecoVendaItem() {
    if (!TabelaDetalhe.Active() || Item("PRODUTO").IsNull()) return;
    const std::string produto = Item("PRODUTO").AsString(), descricao = Item("DESCRICAO").AsString();
    // The dialog shows costs, so it needs the right to see them, either the user's own or an
    // authoriser's. The request cannot be postponed.
    if (!Usuario.Master && !Usuario.VerPCusto &&
        !Autorizar(rtl::Format("Visualizar preço de custo do produto %s - %s", {produto, descricao}), false,
                   [](const TUsuario& u) { return u.VerPCusto; }))
        return;
    const RDadosDetalhe agora = fotografarItem();
    // The sale's totals hold the item as it was in FAntes; taking that out and adding the item as
    // it is now counts an edit not yet posted exactly once. A subtotal of 500 with the item going
    // from 100 to 120 becomes 520.
    const rtl::Currency custoTotal = FCusto - FAntes.Custo + agora.Custo;
    const rtl::Currency subtotal = Cab("SUBTOTAL").AsCurrency() - FAntes.Total + agora.Total;
    // The exchange credit is counted as a discount, so the net value below is what remains after
    // both.
    const rtl::Currency descontos =
        Cab("VDESCONTO").AsCurrency() - FAntes.Desconto + agora.Desconto + Cab("CREDITOTROCAS").AsCurrency();
    const rtl::Currency liquido = subtotal - descontos;
    auto* d = new TdlgPrecoVenda(this, "VALORUNIT", &TabelaDetalhe, FBancoDados);
    try {
        d->SetCodItem(produto);
        d->SetDescricaoItem(descricao);
        d->SetCustoGerencial(Item("PCUSTOG_PRODUTO").AsCurrency());
        d->SetCustoVariavel(Item("CUSTO_VARIAVEL").AsFloat());
        d->CalcularMargens();
        d->SetCustoGerencialTotal(custoTotal);
        d->SetSubtotal(subtotal);
        d->SetDescontoTotal(descontos);
        d->SetCustoVariavelMedia(0);
        // The percentage needs a net value above zero to divide by; otherwise the 0 set just
        // before stays. A variable cost of 50 over a net value of 500 gives 10.
        if (liquido > rtl::Currency())
            d->SetCustoVariavelMedia((FCustoVariavel - FAntes.CustoVariavel + agora.CustoVariavel).ToDouble() /
                                     liquido.ToDouble() * 100);
        d->Recalcular();
        d->ShowModal();
    } catch (...) {
        // The dialog is held by a plain pointer, so it has to be freed both here, before the error
        // is passed on, and after a normal close.
        ui::Free(d);
        throw;
    }
    ui::Free(d);
}

}  // namespace quarv
