// Commissions of a sale: the rate of each item, the item and sale values,
// the referral's value and the seller's commission payable.
#include <cmath>

#include "business/sales/VendasDados.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSetState;
using rtl::Currency;

// Picks the current item's rate by the sale's TIPOCOM and writes it to COMISSAO. "V" gives each
// item the sale's own PCOMISSAO; "P" takes it from the product when TipoComissao is "P", otherwise
// from the seller's rates. The detail row must already be in an edit state, since the method
// neither calls Edit nor Post; otherwise it does nothing.
void TDMVendas::CalcularComissaoItem() {
    if (!TabelaDetalhe.Active() || !db::InEditModes(TabelaDetalhe.State())) return;
    const std::string tipoCom = rtl::Trim(Cab("TIPOCOM").AsString());
    double taxa = 0;
    if (tipoCom == "V") {
        taxa = Cab("PCOMISSAO").AsFloat();
    } else if (tipoCom == "P" && FConfig.TipoComissao == "P") {
        // With any other TipoComissaoServicos the rate stays 0, and that 0 is still written to the
        // item below. AtualizarComissoesExecutores then puts a service's product rate in
        // COMISSAO_EXECUTOR instead.
        if (FConfig.TipoComissaoServicos == 0) {
            const TProdutoVenda p = LocalizarProduto(Item("PRODUTO").AsString());
            taxa = FTipoPagamento == 0 ? p.Comissao : p.ComissaoP;
        }
    } else if (tipoCom == "P") {
        TComissoesVendedor c;
        ExecutarConsulta("select COMISSAOV, COMISSAOVD, COMISSAOP, COMISSAOPD, COMISSAOPR, COMISSAOS\n"
                         "from FUNCIONARIOS where CODIGO = :FUNCIONARIO",
                         [&](db::TIBSQL& q) { q.ParamByName("FUNCIONARIO")->SetAsInteger(Cab("FUNCIONARIO").AsInteger()); },
                         [&](db::TIBSQL& q) {
                             // The fields are read by position, so this order must follow the
                             // select list above.
                             c.PercAVista = q.Fields(0)->AsFloat();
                             c.PercAVistaDesconto = q.Fields(1)->AsFloat();
                             c.PercAPrazo = q.Fields(2)->AsFloat();
                             c.PercAPrazoDesconto = q.Fields(3)->AsFloat();
                             c.PercPromocao = q.Fields(4)->AsFloat();
                             c.PercServicos = q.Fields(5)->AsFloat();
                         });
        const TProdutoVenda p = LocalizarProduto(Item("PRODUTO").AsString());
        // Stays 0 when the product's section has no row, because the row callback is then never
        // run.
        double fatorSecao = 0;
        ExecutarConsulta("select coalesce(COMISSAOREL, 0) from SECOES where CODIGO = :SECAO",
                         [&](db::TIBSQL& q) { q.ParamByName("SECAO")->SetAsInteger(p.Secao); },
                         [&](db::TIBSQL& q) { fatorSecao = q.Fields(0)->AsFloat(); });
        const TPrazoVenda prazo = LerPrazo(Cab("PRAZO").AsInteger());
        // The discount is detected by percentage when FTipoPagamento is 0 and by value otherwise.
        // Either way it only answers yes or no; the size of the discount is not passed on.
        const bool desconto = FTipoPagamento == 0 ? Item("PDESCONTO").AsFloat() != 0
                                                  : Item("VDESCONTO").AsCurrency() != Currency();
        taxa = ComissaoPorVendedor(c, p.Servico(), Item("PERCPROM").AsFloat() > 0, FTipoPagamento, desconto, fatorSecao,
                                   prazo.Encontrado ? prazo.ComissaoRelativa : 0);
    } else {
        // Any other TIPOCOM leaves before the write, so both COMISSAO and FComissaoAtualItem keep
        // what they held.
        return;
    }
    // The guard lives until the method returns, so it has to be declared before the write for the
    // flag to cover it.
    rtl::TFlagGuard sistema(FDistribuindoComissao);
    Escrever(Item("COMISSAO"), taxa);
    FComissaoAtualItem = taxa;
}

// Goes from rate to value, the reverse of AtualizarPercentualComissaoItem. Both write only on a
// difference, so a rate and value that already agree cause no further field change.
void TDMVendas::AtualizarValorComissaoItem() {
    if (!db::InEditModes(TabelaDetalhe.State())) return;
    const Currency v =
        ValorComissao(Item("COMISSAO").AsFloat(), Item("BASECALC_COMISSAO").AsCurrency(), FConfig.ComissaoPorValor);
    // The null test matters for a commission of 0: it gets stored even where a null field would
    // read as an equal 0.
    if (Item("VALOR_COMISSAO").AsCurrency() != v || Item("VALOR_COMISSAO").IsNull()) Atribuir(Item("VALOR_COMISSAO"), v);
}

// Derives the rate from a given value: 5.00 on a base of 200.00 gives 5 / 200 * 100 = 2.5. A zero
// base gives rate 0 instead of a division by zero, and the tolerance keeps floating-point noise
// from counting as a change.
void TDMVendas::AtualizarPercentualComissaoItem() {
    const Currency base = Item("BASECALC_COMISSAO").AsCurrency();
    const double r = base != Currency() ? Item("VALOR_COMISSAO").AsCurrency().ToDouble() / base.ToDouble() * 100 : 0;
    if (!rtl::SameValue(r, Item("COMISSAO").AsFloat(), 1e-12)) Atribuir(Item("COMISSAO"), r);
}

// Turns the items' commission total into one rate for the sale, then refreshes VCOMISSAO from it.
// The value is recalculated on each path, even when the rate is left alone.
void TDMVendas::AtualizarPercentualComissaoVenda() {
    if (!CabecalhoEmEdicao()) return;
    if (Cab("VALORTOTAL").AsCurrency() > Currency()) {
        const double r = PercentualComissaoVenda(Cab("TOTALVCOM").AsCurrency(), Cab("SUBTOTAL").AsCurrency(),
                                                 Cab("VDESCONTO").AsCurrency());
        // For "V" the sale's PCOMISSAO is the input that CalcularComissaoItem copies to the items,
        // so it must not be overwritten by a figure derived from them.
        if (rtl::Trim(Cab("TIPOCOM").AsString()) != "V") {
            FPComissaoAplicada = FPComissaoAutorizada = r;
            Atribuir(Cab("PCOMISSAO"), r);
        }
    } else if (rtl::Trim(Cab("TIPOCOM").AsString()) == "P") {
        // Without a positive total there is nothing to derive a rate from, so only "P" sales drop
        // to 0; other types keep their rate.
        FPComissaoAplicada = FPComissaoAutorizada = 0;
        Atribuir(Cab("PCOMISSAO"), 0.0);
    }
    AtualizarValorComissaoVenda();
}

// Applies the percentage to the sale total: 1500.00 at 2 gives 30.00. No rounding to cents is done
// here; LancarComissaoPagar does that when it makes the payable.
void TDMVendas::AtualizarValorComissaoVenda() {
    if (!CabecalhoEmEdicao()) return;
    Atribuir(Cab("VCOMISSAO"),
             Currency::FromDouble(Cab("VALORTOTAL").AsCurrency().ToDouble() * Cab("PCOMISSAO").AsFloat() / 100));
}

void TDMVendas::RecalcularComissoesItens() {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty() || !CabecalhoEmEdicao()) return;
    // A dataset that loads rows on demand counts only those already fetched, so everything is
    // fetched before the count is used as the progress total.
    TabelaDetalhe.FetchAll();
    const int n = TabelaDetalhe.RecordCount();
    int i = 0;
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
        ++i;
        MostrarStatus(rtl::Format("Recalculando comissão do item %s - %s [%d de %d]",
                                  {Item("PRODUTO").AsString(), Item("DESCRICAO").AsString(), i, n}));
        // Items with a whole QTDTROCA of at least 1, or at most -1, keep their commission; 0.5
        // truncates to 0 and is recalculated. Skipped items still advance the progress counter.
        if (std::trunc(Item("QTDTROCA").AsFloat()) != 0) continue;
        // CalcularComissaoItem returns at once outside an edit state, so Edit has to come first.
        TabelaDetalhe.Edit();
        CalcularComissaoItem();
        TabelaDetalhe.Post();
    }
    MostrarStatus("");
    // The cursor ends on the first item, not on the row that was current before the call.
    TabelaDetalhe.First();
}

// Works out the referral's value from the sale total and the referral's own rate, stored in cents:
// 123.40 at 1.25 gives 1.5425, which is stored as 1.54.
void TDMVendas::AtualizarComissaoIndicacao() {
    if (!dstIndicacao.Active() || !db::InEditModes(dstIndicacao.State())) return;
    const double x = rtl::SimpleRoundTo(Cab("VALORTOTAL").AsCurrency().ToDouble() *
                                            dstIndicacao.FieldByName("COMISSAO")->AsFloat() / 100,
                                        -4);
    if (Currency::FromDouble(x) != dstIndicacao.FieldByName("VALOR_COMISSAO")->AsCurrency())
        dstIndicacao.FieldByName("VALOR_COMISSAO")->SetAsCurrency(ArredondarCentavos(x));
}

// Builds the payable's document number from the configured format; with the default, 42 becomes
// COM0000042. A format that makes Format throw falls back to that default, so a bad setting does
// not stop the sale from being saved.
std::string TDMVendas::FormatarNumeroDocumentoComissao(int numero) {
    const std::string formato = Configuracao("vendas.formato_numdoc_comissao", "COM%7.7d");
    // A format typed in the settings may only hold one integer conversion.
    try {
        return rtl::Format(formato, {numero});
    } catch (const std::exception&) {
        return rtl::Format("COM%7.7d", {numero});
    }
}

// Brings the sale's payable in line with its commission: creates it, updates it or deletes it,
// then writes the resulting link to COMISSAO_PAGAR_ID. The link is set on the sale's header, so
// the header must be stored after this call.
void TDMVendas::LancarComissaoPagar() {
    if (!FConfig.LancarComissaoPagar) return;
    TBPagar.Close();
    TBPagar.ParamByName("ID")->SetAsInteger(Cab("COMISSAO_PAGAR_ID").AsInteger());
    TBPagar.Open();
    const bool existe = !TBPagar.IsEmpty();
    // A commission already paid is the payee's: the save leaves it alone.
    if (existe && TBPagar.FieldByName("VALORPAGO")->AsCurrency() > Currency()) {
        ui::MessageDlg("A comissão desta venda já foi paga e não será alterada.", ui::mtInformation, ui::mbOK);
        return;
    }
    // The second test covers a new sale whose row has been posted to the dataset, and so has left
    // dsInsert, but still counts as inserted.
    const bool nova = TabelaPrincipal.State() == TDataSetState::dsInsert ||
                      TabelaPrincipal.UpdateStatus() == db::TUpdateStatus::usInserted;
    // A payable is paid in cents: the sale's commission to the cent as an
    // item's is (cut instead of rounded when commissions go by value).
    const double comissao = Cab("VCOMISSAO").AsCurrency().ToDouble();
    // A commission of 10.019 becomes 10.01 when cut and 10.02 when rounded.
    const Currency valor = FConfig.ComissaoPorValor ? CortarCentavos(comissao) : ArredondarCentavos(comissao);
    // The order of the tests decides when the user is asked: only for a "V" sale with a positive
    // value that is not new, was already loaded as "V" and has no payable yet. Answering no takes
    // the else branch, where nothing is deleted because nothing exists. An existing unpaid payable
    // is updated without asking, or removed if the value falls to 0 or the type is no longer "V".
    const bool lancar = GetTipo() == "V" && valor > Currency() &&
                        (nova || FTipoCarregado != "V" || existe ||
                         ui::MessageDlg("Lançar comissão nas contas a pagar?", ui::mtConfirmation, ui::mbYesNo, 
                                        ui::mbYes) == ui::mrYes);
    if (lancar) {
        db::TField& id = *TBPagar.FieldByName("ID");
        if (!existe) {
            TBPagar.Append();
            // The key is drawn before the post, so it is known for the log and for the link on the
            // sale.
            id.SetAsInteger(GenID("GEN_PAGAR_ID", 1, FBancoDados));
            TBPagar.FieldByName("EMPRESA")->SetAsInteger(1);
        } else {
            TBPagar.Edit();
        }
        // A number is drawn for updates too, so saving a sale again gives its payable a new
        // document number.
        TBPagar.FieldByName("NUMERO_DOCUMENTO")
            ->SetAsString(FormatarNumeroDocumentoComissao(GenID("GEN_COMISSAO_NUMERO", 1, FBancoDados)));
        // The time of day is dropped, and issue, posting and due dates all fall on the day of the
        // sale.
        const rtl::TDateTime data = rtl::DateOf(Cab("DATA").AsDateTime());
        for (const char* c : {"DATAEMISSAO", "DATALANCTO", "DATAVENCTO"}) TBPagar.FieldByName(c)->SetAsDateTime(data);
        TBPagar.FieldByName("FORNECEDOR")->SetAsInteger(Cab("FUNCIONARIO").AsInteger());
        TBPagar.FieldByName("NOME_CREDOR")->SetAsString(Cab("NOMEFUNCIONARIO").AsString());
        TBPagar.FieldByName("DESPESA")->SetAsString(Configuracao("vendas.comissao.despesa_padrao", "COMISSÃO"));
        const std::string grupo = Configuracao("vendas.comissao.grupo_padrao", "");
        const std::string centro = Configuracao("vendas.comissao.ccusto_padrao", "");
        // An empty group is stored as null rather than as empty text; the cost centre below
        // follows the same rule.
        if (grupo.empty()) TBPagar.FieldByName("GRUPO")->Clear();
        else TBPagar.FieldByName("GRUPO")->SetAsString(grupo);
        if (centro.empty()) TBPagar.FieldByName("CENTRO_CUSTO")->Clear();
        else TBPagar.FieldByName("CENTRO_CUSTO")->SetAsString(centro);
        TBPagar.FieldByName("HISTORICO")->SetAsString(rtl::Format("COM. VENDA Nº %7.7d", {Cab("NUMERO").AsInteger()}));
        TBPagar.FieldByName("VALOR")->SetAsCurrency(valor);
        TBPagar.Post();
        GravarLogTabela(existe ? 'A' : 'I', "PAGAR", id.AsVariant(),
                        rtl::Format("Comissão do pedido nº %d", {Cab("NUMERO").AsInteger()}), &TRLocal);
        Atribuir(Cab("COMISSAO_PAGAR_ID"), id.AsInteger());
    } else {
        if (existe) {
            // The key is copied first because after Delete the field no longer refers to the
            // removed row, and the log needs it.
            const rtl::Variant chave = TBPagar.FieldByName("ID")->AsVariant();
            TBPagar.Delete();
            GravarLogTabela('E', "PAGAR", chave,
                            rtl::Format("Comissão do pedido nº %d", {Cab("NUMERO").AsInteger()}), &TRLocal);
        }
        // The link is cleared even when there was no payable, so an id whose row has gone does not
        // linger on the sale.
        Atribuir(Cab("COMISSAO_PAGAR_ID"), rtl::Variant());
    }
}

// Removes the unpaid payable directly by SQL, without going through TBPagar. It does not look at
// FConfig.LancarComissaoPagar, so a payable made earlier is still removed after that setting is
// turned off.
void TDMVendas::ExcluirComissaoPagar() {
    const int id = Cab("COMISSAO_PAGAR_ID").AsInteger();
    if (id <= 0) return;
    // A row with nothing paid and a missing row would both leave pago at 0; this flag tells them
    // apart, so no deletion is logged for a row that was not there.
    bool existe = false;
    Currency pago;
    ExecutarConsulta("select coalesce(VALORPAGO, 0) from PAGAR where ID = :ID",
                     [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(id); },
                     [&](db::TIBSQL& q) {
                         existe = true;
                         pago = q.Fields(0)->AsCurrency();
                     });
    if (!existe) return;
    // A commission already paid stays with its payment.
    if (pago > Currency()) {
        ui::MessageDlg("A comissão desta venda já foi paga e não será excluída.", ui::mtInformation, ui::mbOK);
        return;
    }
    ExecutarConsulta("delete from PAGAR where ID = :ID", [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(id); });
    GravarLogTabela('E', "PAGAR", rtl::Variant(id),
                    rtl::Format("Exclusão automática pelo sistema [%d]", {Cab("NUMERO").AsInteger()}), &TRLocal);
}

}  // namespace quarv

namespace quarv {

// ---- Executor and team commission rows ----

int TDMVendas::ModoExecutores() const {
    // Mode 2 pays by team only when TipoComissao is "F". With "P" it is treated as mode 1, the
    // single executor of the item.
    const int modo = FConfig.TipoComissaoServicos;
    return modo == 2 && FConfig.TipoComissao == "P" ? 1 : modo;
}

// Besides answering, a successful search leaves the cursor on the row found;
// AtualizarComissoesExecutores relies on that to call Edit straight after.
bool TDMVendas::ExecutorNoItem(int Funcionario) {
    if (!dstItensVendaComissao.Active()) return false;
    return dstItensVendaComissao.Locate("NUMERO;ITEM;FUNCIONARIO",
                                        {rtl::Variant(Item("NUMERO").AsInteger()), rtl::Variant(Item("ITEM").AsInteger()),
                                         rtl::Variant(Funcionario)});
}

// First half of a mark-and-sweep: flags the current item's rows instead of deleting them, so that
// rows still due can be kept and unflagged. The loop moves the cursor of dstItensVendaComissao to
// its end.
void TDMVendas::MarcarComissoesItem() {
    if (!dstItensVendaComissao.Active() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    const int numero = Item("NUMERO").AsInteger(), item = Item("ITEM").AsInteger();
    for (dstItensVendaComissao.First(); !dstItensVendaComissao.Eof(); dstItensVendaComissao.Next()) {
        if (dstItensVendaComissao.FieldByName("NUMERO")->AsInteger() != numero ||
            dstItensVendaComissao.FieldByName("ITEM")->AsInteger() != item)
            continue;
        dstItensVendaComissao.Edit();
        dstItensVendaComissao.FieldByName("EXCLUIR")->SetAsString("S");
        dstItensVendaComissao.Post();
    }
}

// Second half of the sweep: deletes each row still flagged "S", whichever item it belongs to, not
// just those of the current item.
void TDMVendas::ExcluirComissoesMarcadas() {
    if (!dstItensVendaComissao.Active()) return;
    // A pending edit is posted first so that its EXCLUIR value is settled before the scan starts.
    if (db::InEditModes(dstItensVendaComissao.State())) dstItensVendaComissao.Post();
    dstItensVendaComissao.First();
    while (!dstItensVendaComissao.Eof()) {
        // Delete makes the following row current, so calling Next as well would skip a row.
        if (rtl::Trim(dstItensVendaComissao.FieldByName("EXCLUIR")->AsString()) == "S") dstItensVendaComissao.Delete();
        else dstItensVendaComissao.Next();
    }
}

// Rebuilds the current item's executor rows and its COMISSAO_EXECUTOR. All its rows are flagged
// for removal first, then those still due are unflagged or added; the rest wait for
// ExcluirComissoesMarcadas. In mode 0 every row of the item stays flagged and the rate is 0.
void TDMVendas::AtualizarComissoesExecutores() {
    if (!TabelaDetalhe.Active() || !db::InEditModes(TabelaDetalhe.State()) || !dstItensVendaComissao.Active()) return;
    MarcarComissoesItem();
    double taxa = 0;
    const int modo = ModoExecutores();
    if (modo != 0) {
        const TProdutoVenda p = LocalizarProduto(Item("PRODUTO").AsString());
        const bool servico = p.Servico();
        struct TExecutor {
            int Codigo;
            std::string Nome;
            double ComissaoServicos;
        };
        std::vector<TExecutor> executores;
        const bool porEquipe = FConfig.TipoComissao == "F" && modo == 2;
        const int executor = Item("FUNCIONARIO").AsInteger();
        const int equipe = Item("EQUIPE_FUNCIONARIOS").AsInteger();
        // With no team or executor on the item the query is skipped, the list stays empty and the
        // old rows keep their removal flag.
        if (porEquipe ? equipe > 0 : executor > 0)
            ExecutarConsulta(porEquipe ? "select FU.CODIGO, PE.NOME_RAZAOSOCIAL, coalesce(FU.COMISSAOS, 0)\n"
                                         "from FUNCIONARIOS FU join PESSOAS PE on PE.CODIGO = FU.CODIGO\n"
                                         "where FU.EQUIPE = :EQUIPE order by FU.CODIGO"
                                       : "select FU.CODIGO, PE.NOME_RAZAOSOCIAL, coalesce(FU.COMISSAOS, 0)\n"
                                         "from FUNCIONARIOS FU join PESSOAS PE on PE.CODIGO = FU.CODIGO\n"
                                         "where FU.CODIGO = :FUNCIONARIO",
                             [&](db::TIBSQL& q) {
                                 if (porEquipe) q.ParamByName("EQUIPE")->SetAsInteger(equipe);
                                 else q.ParamByName("FUNCIONARIO")->SetAsInteger(executor);
                             },
                             [&](db::TIBSQL& q) {
                                 executores.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsString(), q.Fields(2)->AsFloat()});
                             });
        // Outside "F" the rate comes from the product, whoever the executor is and even if none
        // was found. It survives only for services, since the last branch below resets it for
        // other products.
        if (FConfig.TipoComissao != "F") taxa = FTipoPagamento == 0 ? p.Comissao : p.ComissaoP;
        for (const TExecutor& e : executores) {
            if (ExecutorNoItem(e.Codigo)) {
                // Reusing the row avoids a second one for the same sale, item and employee.
                dstItensVendaComissao.Edit();
            } else {
                dstItensVendaComissao.Append();
                dstItensVendaComissao.FieldByName("NUMERO")->SetAsInteger(Item("NUMERO").AsInteger());
                dstItensVendaComissao.FieldByName("ITEM")->SetAsInteger(Item("ITEM").AsInteger());
                dstItensVendaComissao.FieldByName("FUNCIONARIO")->SetAsInteger(e.Codigo);
            }
            dstItensVendaComissao.FieldByName("NOME_FUNCIONARIO")->SetAsString(e.Nome);
            dstItensVendaComissao.FieldByName("COMISSAO")->SetAsFloat(servico ? e.ComissaoServicos : 0);
            dstItensVendaComissao.FieldByName("TIPO")->SetAsInteger(0);
            // Lifts the flag set by MarcarComissoesItem; without this the row would be deleted in
            // the sweep.
            dstItensVendaComissao.FieldByName("EXCLUIR")->SetAsString("N");
            dstItensVendaComissao.Post();
        }
        // In seller mode a service pays its executor's (or the team's) own
        // rate; anything else pays none.
        if (FConfig.TipoComissao == "F") {
            taxa = 0;
            // The members' rates are added up: a team with 2, 3 and 1.5 gives the item 6.5, while
            // each row keeps its own member's rate.
            if (servico)
                for (const TExecutor& e : executores) taxa += e.ComissaoServicos;
        } else if (!servico) {
            taxa = 0;
        }
    }
    // Written in every mode, so switching executor commissions off also resets a rate left from
    // before.
    Atribuir(Item("COMISSAO_EXECUTOR"), taxa);
}

}  // namespace quarv
