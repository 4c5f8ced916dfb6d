// The exchanges whose credit a sale takes, the deliveries of the sale and
// what is left to deliver of it, and the return of a whole sale as a "DV"
// purchase entry.
#include <algorithm>
#include <cmath>

#include "business/purchases/DadosCompras.h"
#include "business/sales/EntradaRetorno.h"
#include "business/sales/EntregasDados.h"
#include "business/sales/TrocasDados.h"
#include "business/sales/VendasDados.h"
#include "business/sales/filtroPedido.h"
#include "common/DataSetIterator.h"
#include "common/FuncoesSQL.h"
#include "common/TransacaoPropria.h"
#include "framework/AbrirCadastro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/InterfacesCompras.h"
#include "framework/InterfacesVendas.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;

namespace {

// Columns that carry an exchange from the database to the sale's in-memory list, TBTrocasVenda.
// CarregarTrocas copies all of them by name and AdicionarTroca all but PEDIDO and SITUACAO, so
// each name must exist in SQLTrocasBase and in the list built by criarTrocasVenda. Edits to the
// list change the header's CREDITOTROCAS at once through its events, while the table TROCAS is
// changed later, in VincularTrocas.
constexpr const char* CamposTroca[] = {"NUMERO", "DATA",       "RESPONSAVEL", "NOMERESP", "CLIENTE",
                                       "NOMECLIENTE", "VALORTOTAL", "TOTALCOMISSAO", "PEDIDO", "SITUACAO"};

// Ends without a where clause so that each user can add its own. The left joins keep an exchange
// whose client or responsible has no row in PESSOAS. FUNCIONARIO comes out under the alias
// RESPONSAVEL, the name the fields use.
const char* const SQLTrocasBase =
    "select TR.NUMERO, TR.DATA, TR.FUNCIONARIO RESPONSAVEL, RE.NOME_RAZAOSOCIAL NOMERESP, TR.CLIENTE,\n"
    "  PE.NOME_RAZAOSOCIAL NOMECLIENTE, TR.VALORTOTAL, TR.TOTALCOMISSAO, TR.PEDIDO, TR.SITUACAO\n"
    "from TROCAS TR\n"
    "left join PESSOAS RE on (RE.CODIGO = TR.FUNCIONARIO)\n"
    "left join PESSOAS PE on (PE.CODIGO = TR.CLIENTE)";

// Rounds to hundredths, the -2 being the power of ten, so a prorated amount never carries
// fractions of a cent.
Currency centavos(double v) { return Currency::FromDouble(rtl::SimpleRoundTo(v, -2)); }

// Here the parameter NUMERO is the number of the sale, not of the exchange.
std::string sqlTrocasDaVenda() {
    return std::string(SQLTrocasBase) + "\nwhere TR.PEDIDO = :NUMERO\norder by TR.DATA, TR.NUMERO";
}

}  // namespace

// ---- The exchange list ----

void TDMVendas::criarTrocasVenda() {
    db::TIBDataSet& tr = TBTrocas;
    tr.SelectSQL().SetText(sqlTrocasDaVenda());
    // A field that already exists is left alone, as a second one of the same name would clash.
    for (const auto& [n, tipo, tam, r] :
         {std::tuple{"RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável"},
          std::tuple{"NOMERESP", TFieldType::ftString, 120, "Responsável"},
          std::tuple{"NOMECLIENTE", TFieldType::ftString, 120, "Cliente"},
          std::tuple{"TOTALCOMISSAO", TFieldType::ftBCD, 4, "Comissão R$"}})
        if (!tr.FindField(n)) AdicionarCampo(tr, n, tipo, tam, r);
    // In this statement NUMERO is the exchange's own key, so a refresh rereads one row, unlike the
    // select above, where the same name holds the sale.
    tr.RefreshSQL().SetText(std::string(SQLTrocasBase) + "\nwhere TR.NUMERO = :NUMERO");

    // This list is what the user edits. It has no link to the table, so rows added or deleted here
    // stay in memory until VincularTrocas compares them with TROCAS.
    db::TClientDataSet& l = TBTrocasVenda;
    l.Name = "TBTrocasVenda";
    for (const auto& [n, tipo, tam, r] :
         {std::tuple{"NUMERO", TFieldType::ftInteger, 0, "Nº troca"}, std::tuple{"DATA", TFieldType::ftDate, 0, "Data"},
          std::tuple{"RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável"},
          std::tuple{"NOMERESP", TFieldType::ftString, 120, "Responsável"},
          std::tuple{"CLIENTE", TFieldType::ftInteger, 0, "Cliente"},
          std::tuple{"NOMECLIENTE", TFieldType::ftString, 120, "Cliente"},
          std::tuple{"VALORTOTAL", TFieldType::ftBCD, 4, "Valor R$"},
          std::tuple{"TOTALCOMISSAO", TFieldType::ftBCD, 4, "Comissão R$"},
          std::tuple{"PEDIDO", TFieldType::ftInteger, 0, "Pedido"},
          std::tuple{"SITUACAO", TFieldType::ftString, 1, "Situação"}})
        AdicionarCampo(l, n, tipo, tam, r);
    l.FieldByName("NUMERO")->DisplayFormat = "0000000";
    l.FieldByName("VALORTOTAL")->DisplayFormat = ",0.00";
    l.CreateDataSet();
    // The credit follows the list: a row posted changes it by its new value
    // less its value when it became current, a row deleted takes its value.
    l.AfterScroll = [this](db::TDataSet& d) {
        // Keeps the value the current row already contributes to the credit, which AfterPost needs
        // as the amount to replace. An empty list contributes zero.
        FValorTrocaAtual = d.IsEmpty() ? Currency() : d.FieldByName("VALORTOTAL")->AsCurrency();
    };
    l.AfterPost = [this](db::TDataSet& d) {
        // Rows posted while CarregarTrocas fills the list are already part of the stored credit
        // and must not be added again.
        if (FCarregandoTrocas) return;
        const Currency valor = d.FieldByName("VALORTOTAL")->AsCurrency();
        if (CabecalhoEmEdicao()) {
            // With a credit of 80 of which this row gave 30, posting the row at 45 gives 80 - 30 +
            // 45 = 95. The commission percentage is recalculated after the credit has its new
            // value.
            Cab("CREDITOTROCAS").SetAsCurrency(Cab("CREDITOTROCAS").AsCurrency() - FValorTrocaAtual + valor);
            AtualizarPercentualComissaoVenda();
        }
        // Without this, a second post of the same row would be measured from the old value and
        // count the difference twice.
        FValorTrocaAtual = valor;
    };
    l.BeforeDelete = [this](db::TDataSet& d) {
        // The refusal has to come before the row goes, since AfterDelete writes to the header
        // without asking whether it is in edit.
        if (!FCarregandoTrocas && !CabecalhoEmEdicao())
            throw rtl::Exception("A venda não está em edição");
        // The value is taken now because in AfterDelete the fields already belong to another row,
        // or to none.
        FValorTrocaAtual = d.FieldByName("VALORTOTAL")->AsCurrency();
    };
    l.AfterDelete = [this](db::TDataSet& d) {
        if (FCarregandoTrocas) return;
        Cab("CREDITOTROCAS").SetAsCurrency(Cab("CREDITOTROCAS").AsCurrency() - FValorTrocaAtual);
        AtualizarPercentualComissaoVenda();
        // The deletion made another row current, so the remembered value must become that row's,
        // or zero when the list is left empty.
        FValorTrocaAtual = d.IsEmpty() ? Currency() : d.FieldByName("VALORTOTAL")->AsCurrency();
    };

    // Labels and format are set after each opening, on the fields found then; a column that is not
    // there is skipped.
    QyItensAEntregar.AfterOpen = [](db::TDataSet& d) {
        for (const auto& [campo, rotulo] : {std::pair{"PRODUTO", "Produto"}, std::pair{"DESCRICAO", "Descrição"},
                                            std::pair{"QTD_ENTREGAR", "A entregar"}})
            if (db::TField* f = d.FindField(campo)) f->SetDisplayLabel(rotulo);
        if (db::TField* f = d.FindField("QTD_ENTREGAR")) f->DisplayFormat = ",0.###";
    };
    QyItensAEntregar.SetTransaction(&TRLocal);
    if (DMDados) QyItensAEntregar.SetDatabase(&DMDados->BDDados);
    // Builds a subquery that adds up quantities in the base unit (quantity times the factor of its
    // own row) and converts them to the unit of the sale item. For an item sold with factor 12,
    // movements of 24 base units give 24 / 12 = 2. No movements count as 0, and a null or zero
    // factor is taken as 1 to avoid dividing by zero.
    auto emUnidade = [](const char* soma, const char* de, const char* onde) {
        return std::string("coalesce((select sum(") + soma + ") " + de + " where " + onde +
               "), 0) / coalesce(nullif(ITV.FATOR_UNIDADE, 0), 1)";
    };
    // The inner select gives one row per sale item and the outer one adds them by product, so a
    // product sold on two items shows a single balance. Ten sold with 4 in a delivery leave
    // QTD_ENTREGAR at 6. The small margin in the having clause drops products whose balance is a
    // mere rounding residue of the divisions. The parameters are filled in AbrirEntregas.
    QyItensAEntregar.SQL().SetText(
        "select PRODUTO, DESCRICAO, sum(QUANTVD) QUANTVD, sum(QTD_ENTREGA_AGENDADA) QTD_ENTREGA_AGENDADA,\n"
        "  sum(QTD_TROCA) QTD_TROCA, sum(QTD_DEVOLUCAO) QTD_DEVOLUCAO,\n"
        "  sum(QUANTVD) - sum(QTD_ENTREGA_AGENDADA) - sum(QTD_TROCA) - sum(QTD_DEVOLUCAO) QTD_ENTREGAR\n"
        "from (select ITV.PRODUTO, PR.DESCRICAO, ITV.QUANTVD,\n  " +
        emUnidade("IE.QUANTIDADE * IE.FATOR_UNIDADE", "from ITEM_ENTREGA IE inner join ENTREGA E on (E.ID = IE.ID)",
                  "IE.NUMERO_VENDA = ITV.NUMERO and IE.ITEM_VENDA = ITV.ITEM and E.SITUACAO in "
                  "(:COD_ENTREGUE, :COD_EM_ENTREGA, :COD_AGENDADA)") +
        " QTD_ENTREGA_AGENDADA,\n  " +
        emUnidade("IT.QUANTIDADE * IT.FATOR_UNIDADE", "from ITTROCA IT inner join TROCAS T on (T.NUMERO = IT.NUMERO)",
                  "IT.PEDIDO = ITV.NUMERO and IT.ITEM = ITV.ITEM and T.TIPO_DEVOLUCAO = :TIPO_DEVOLUCAO") +
        " QTD_TROCA,\n  " +
        emUnidade("IC.QUANT * IC.FATOR_UNIDADE", "from ITCOMPRA IC inner join COMPRAS C on (C.NUMPEDIDO = IC.NUMPEDIDO)",
                  "IC.PEDIDO_NUMERO = ITV.NUMERO and IC.PEDIDO_ITEM = ITV.ITEM and IC.TIPO = 'DV' "
                  "and C.TIPO_DEVOLUCAO = :TIPO_DEVOLUCAO") +
        " QTD_DEVOLUCAO\n"
        "  from ITVENDA ITV inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO)\n"
        "  inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
        "  where ITV.NUMERO = :NUMERO and VD.TIPO = 'V') X\n"
        "group by PRODUTO, DESCRICAO\n"
        "having sum(QUANTVD) > sum(QTD_ENTREGA_AGENDADA) + sum(QTD_TROCA) + sum(QTD_DEVOLUCAO) + 0.0000001\n"
        "order by PRODUTO");
}

// Rebuilds the in-memory list from the exchanges stored for the current sale, leaving the credit
// of the header as it was read.
void TDMVendas::CarregarTrocas() {
    TBTrocas.Close();
    // The text is set again because VincularTrocas leaves a wider select in the same dataset.
    TBTrocas.SelectSQL().SetText(sqlTrocasDaVenda());
    TBTrocas.ParamByName("NUMERO")->SetAsInteger(NumeroPedido());
    TBTrocas.Open();
    // Stays raised until the method returns, so the list's events neither change the credit nor
    // demand a sale in edit.
    rtl::TFlagGuard carregando(FCarregandoTrocas);
    db::TClientDataSet& l = TBTrocasVenda;
    l.DisableControls();
    l.EmptyDataSet();
    if (TBTrocas.Active())
        for (TBTrocas.First(); !TBTrocas.Eof(); TBTrocas.Next()) {
            l.Append();
            for (const char* c : CamposTroca) l.FieldByName(c)->SetAsVariant(TBTrocas.FieldByName(c)->AsVariant());
            l.Post();
        }
    l.First();
    l.EnableControls();
    // AfterPost returned early for the loaded rows, so the starting value for the next edit is set
    // here from the row left current.
    FValorTrocaAtual = l.IsEmpty() ? Currency() : l.FieldByName("VALORTOTAL")->AsCurrency();
}

// Adds one exchange to the list, found by its number or, when Numero is 0, chosen by the user in a
// search. The credit grows through the list's AfterPost. Nothing is written to TROCAS, and an
// exchange held by another sale is not refused here but in VincularTrocas.
void TDMVendas::AdicionarTroca(int Numero) {
    db::TIBTransaction tr(FBancoDados);
    db::TIBQuery consulta(FBancoDados, &tr);
    const struct {
        const char* Campo;
        TFieldType Tipo;
        int Tamanho;
        const char* Rotulo;
        const char* Origem;
    } colunas[] = {{"NUMERO", TFieldType::ftInteger, 0, "Nº troca", "TR.NUMERO"},
                   {"DATA", TFieldType::ftDate, 0, "Data", "TR.DATA"},
                   {"RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável", "TR.FUNCIONARIO"},
                   {"NOMERESP", TFieldType::ftString, 120, "Nome do responsável", "RE.NOME_RAZAOSOCIAL"},
                   {"CLIENTE", TFieldType::ftInteger, 0, "Cliente", "TR.CLIENTE"},
                   {"NOMECLIENTE", TFieldType::ftString, 120, "Nome do cliente", "PE.NOME_RAZAOSOCIAL"},
                   {"VALORTOTAL", TFieldType::ftBCD, 4, "Valor R$", "TR.VALORTOTAL"},
                   {"TOTALCOMISSAO", TFieldType::ftBCD, 4, "Comissão R$", "TR.TOTALCOMISSAO"},
                   {"PEDIDO", TFieldType::ftInteger, 0, "Pedido", "TR.PEDIDO"},
                   {"SITUACAO", TFieldType::ftString, 1, "Situação", "TR.SITUACAO"}};
    // Origin ties each alias to its real column, as with NOMERESP and RE.NOME_RAZAOSOCIAL, since
    // an alias cannot be used in a where clause.
    for (const auto& c : colunas) AdicionarCampo(consulta, c.Campo, c.Tipo, c.Tamanho, c.Rotulo)->Origin = c.Origem;
    consulta.FieldByName("NUMERO")->Tag = 1;
    std::string sql = SQLTrocasBase;
    if (Numero != 0) {
        AdicionarCondicao(sql, ccAnd, "TR.NUMERO = " + std::to_string(Numero));
        consulta.SQL().SetText(sql);
        NovaLeitura(tr);
        consulta.Open();
    } else {
        // The pending exchanges, whatever their client, and this sale's own.
        AdicionarCondicao(sql, ccAnd, "(TR.SITUACAO = 'P' or TR.PEDIDO = " + std::to_string(NumeroPedido()) + ")");
        if (!PesquisarSelecao(consulta, tr, sql, false, {}, "Trocas", "", "Trocas")) return;
    }
    if (!consulta.Active() || consulta.IsEmpty()) return;
    db::TClientDataSet& l = TBTrocasVenda;
    // The number is read from the row found, because the argument is 0 when the exchange came from
    // the search.
    const int numero = consulta.FieldByName("NUMERO")->AsInteger();
    // The same exchange twice in the list would add its value to the credit twice.
    for (auto it = TDataSetIterator::Create(l); it->Next();)
        if (l.FieldByName("NUMERO")->AsInteger() == numero) {
            ui::MessageDlg("Troca já adicionada a esta venda", ui::mtError, ui::mbOK);
            return;
        }
    l.Append();
    // PEDIDO and SITUACAO stay blank in the list: the link and the state are settled in
    // VincularTrocas, which reads them from the table.
    for (const char* c : CamposTroca)
        if (std::string(c) != "PEDIDO" && std::string(c) != "SITUACAO")
            l.FieldByName(c)->SetAsVariant(consulta.FieldByName(c)->AsVariant());
    l.Post();
}

// Opens a new exchange in its own window and, if it was stored, adds it to this sale by the same
// path as one chosen by number.
void TDMVendas::NovaTroca() {
    if (!ClasseFormTrocas()) throw rtl::Exception("Usuário sem permissão para esta operação");
    auto* dm = ui::New<TDMTrocas>(nullptr, FBancoDados);
    // Frees the data module on every way out, including the early return and an exception from the
    // window.
    struct Liberar {
        TDMTrocas* d;
        ~Liberar() { ui::Free(d); }
    } liberar{dm};
    dm->Novo();
    if (!Cab("CLIENTE").IsNull()) dm->TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(Cab("CLIENTE").AsInteger());
    AbrirCadastroModal("rocas1", *dm, true);
    // A record still in edit when the window closes was not saved, so it is abandoned.
    if (dm->EmEdicao()) dm->Desistir();
    const db::TField* numero = dm->TabelaPrincipal.Active() ? dm->TabelaPrincipal.FindField("NUMERO") : nullptr;
    if (!numero || numero->IsNull() || numero->AsInteger() <= 0) return;
    // Only one that was stored.
    bool gravada = false;
    // A number in the module does not prove that the row exists, so the table is asked. The second
    // callback runs for a row found; with none, gravada stays false and the list is untouched.
    ConsultarLinhas(
        "select 1 from TROCAS where NUMERO = :NUMERO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero->AsInteger()); },
        [&](db::TIBSQL&) { gravada = true; }, FBancoDados);
    if (gravada) AdicionarTroca(numero->AsInteger());
}

// Shows the exchange of the current list row in its window. An empty list returns quietly, before
// the permission is checked.
void TDMVendas::AbrirTroca() {
    db::TClientDataSet& l = TBTrocasVenda;
    if (l.IsEmpty()) return;
    if (!ClasseFormTrocas()) throw rtl::Exception("Usuário sem permissão para esta operação");
    auto* dm = ui::New<TDMTrocas>(nullptr, FBancoDados);
    struct Liberar {
        TDMTrocas* d;
        ~Liberar() { ui::Free(d); }
    } liberar{dm};
    if (dm->Localizar("NUMERO", l.FieldByName("NUMERO")->AsString())) AbrirCadastroModal("rocas1", *dm, true);
}

// Makes TROCAS agree with the list: exchanges in the list get this sale's number and state 'E',
// and those linked to the sale but taken out of the list lose the number and go back to 'P'. The
// sale must already have its number.
void TDMVendas::VincularTrocas() {
    db::TClientDataSet& l = TBTrocasVenda;
    std::vector<int> numeros;
    for (auto it = TDataSetIterator::Create(l); it->Next();) numeros.push_back(l.FieldByName("NUMERO")->AsInteger());
    const int venda = NumeroPedido();
    std::string sql = std::string(SQLTrocasBase) + "\nwhere TR.PEDIDO = :NUMERO";
    // With an empty list the condition is left out, since "in ()" is not valid SQL; the select
    // then brings just the exchanges to release.
    if (!numeros.empty()) {
        std::string lista;
        for (int n : numeros) lista += (lista.empty() ? "" : ",") + std::to_string(n);
        sql += " or TR.NUMERO in (" + lista + ")";
    }
    TBTrocas.Close();
    TBTrocas.SelectSQL().SetText(sql + "\norder by TR.DATA, TR.NUMERO");
    TBTrocas.ParamByName("NUMERO")->SetAsInteger(venda);
    TBTrocas.Open();
    // One credit, one sale: an exchange another sale took since it was chosen
    // refuses the save before anything is linked.
    for (TBTrocas.First(); !TBTrocas.Eof(); TBTrocas.Next()) {
        const int numero = TBTrocas.FieldByName("NUMERO")->AsInteger();
        db::TField& pedido = *TBTrocas.FieldByName("PEDIDO");
        // An exchange already linked to this same sale passes, so saving a sale again is not
        // refused. This check has its own pass over all rows so that a conflict in the last one is
        // found before the first is changed.
        if (!pedido.IsNull() && pedido.AsInteger() != venda &&
            std::find(numeros.begin(), numeros.end(), numero) != numeros.end())
            throw rtl::Exception(rtl::Format("Troca %7.7d já utilizada no pedido %7.7d", {numero, pedido.AsInteger()}));
    }
    for (TBTrocas.First(); !TBTrocas.Eof(); TBTrocas.Next()) {
        const int numero = TBTrocas.FieldByName("NUMERO")->AsInteger();
        db::TField& pedido = *TBTrocas.FieldByName("PEDIDO");
        const bool naLista = std::find(numeros.begin(), numeros.end(), numero) != numeros.end();
        if (naLista) {
            // A row already linked and in state 'E' is not written again. After the first pass, a
            // number found here can only be this sale's.
            if (pedido.IsNull() || TBTrocas.FieldByName("SITUACAO")->AsString() != "E") {
                TBTrocas.Edit();
                pedido.SetAsInteger(venda);
                TBTrocas.FieldByName("SITUACAO")->SetAsString("E");
                TBTrocas.Post();
            }
        } else if (!pedido.IsNull()) {
            // A row outside the list was selected because its PEDIDO is this sale, so it is this
            // sale's to release. Number and state change together: the search in AdicionarTroca
            // offers exchanges by state 'P'.
            TBTrocas.Edit();
            pedido.Clear();
            TBTrocas.FieldByName("SITUACAO")->SetAsString("P");
            TBTrocas.Post();
        }
    }
}

// Adds the full VDESCONTO of each item with a quantity exchanged, whatever that quantity is. With
// the items closed the result is zero.
Currency TDMVendas::DescontoItensTrocados() {
    Currency total;
    if (!TabelaDetalhe.Active()) return total;
    for (auto it = TDataSetIterator::Create(TabelaDetalhe); it->Next();)
        if (Item("QTDTROCA").AsFloat() > 0) total += Item("VDESCONTO").AsCurrency();
    return total;
}

// ---- Deliveries ----

void TDMVendas::AbrirEntregas() {
    const int numero = NumeroPedido();
    QyEntregas.Close();
    QyEntregas.ParamByName("NUMERO")->SetAsInteger(numero);
    QyEntregas.Open();
    QyItensAEntregar.Close();
    QyItensAEntregar.ParamByName("NUMERO")->SetAsInteger(numero);
    // Items in deliveries of these three states count as already taken from the balance; those in
    // any other state remain to be delivered.
    QyItensAEntregar.ParamByName("COD_ENTREGUE")->SetAsInteger(EntregaEntregue);
    QyItensAEntregar.ParamByName("COD_EM_ENTREGA")->SetAsInteger(EntregaEmEntrega);
    QyItensAEntregar.ParamByName("COD_AGENDADA")->SetAsInteger(EntregaAgendada);
    // Exchanges and returns of this kind are of goods given up before delivery, so they reduce
    // what is left to deliver. Those of goods handed over do not, as the delivery itself has
    // already counted them.
    QyItensAEntregar.ParamByName("TIPO_DEVOLUCAO")->SetAsInteger(TrocaDesistencia);
    QyItensAEntregar.Open();
}

void TDMVendas::AbrirEntrega() {
    if (!QyEntregas.Active() || QyEntregas.IsEmpty()) return;
    if (!ClasseFormEntregas()) throw rtl::Exception("Usuário sem permissão para esta operação");
    auto* dm = ui::New<TDMEntregas>(nullptr, FBancoDados);
    struct Liberar {
        TDMEntregas* d;
        ~Liberar() { ui::Free(d); }
    } liberar{dm};
    if (dm->Localizar("ID", QyEntregas.FieldByName("ID")->AsString())) AbrirCadastroModal("Entregas2", *dm, true);
    // The window may have changed the delivery, so the list and the balance are read again.
    AbrirEntregas();
}

// Starts a delivery with the sale's client, address and items filled in, and lets the user finish
// it in its window.
void TDMVendas::NovaEntrega() {
    if (!ClasseFormEntregas()) throw rtl::Exception("Usuário sem permissão para esta operação");
    auto* dm = ui::New<TDMEntregas>(nullptr, FBancoDados);
    struct Liberar {
        TDMEntregas* d;
        ~Liberar() { ui::Free(d); }
    } liberar{dm};
    dm->Novo();
    db::TDataSet& e = dm->TabelaPrincipal;
    if (!Cab("CLIENTE").IsNull()) e.FieldByName("DESTINATARIO")->SetAsInteger(Cab("CLIENTE").AsInteger());
    // A null, zero or negative address leaves the delivery's own field as Novo set it.
    if (!Cab("ENDERECO").IsNull() && Cab("ENDERECO").AsInteger() > 0)
        e.FieldByName("ENDERECO")->SetAsInteger(Cab("ENDERECO").AsInteger());
    dm->AdicionarItens(NumeroPedido(), "", 0, 0, 0);
    AbrirCadastroModal("Entregas2", *dm, true);
    if (dm->EmEdicao()) dm->Desistir();
    // Read again whether the delivery was saved or abandoned, as both queries must show what is
    // stored.
    AbrirEntregas();
}

// ---- The return of the sale ----

void TDMVendas::GerarDevolucao() {
    // Without a stored sale of type "V" at rest there is nothing to return, and the call ends
    // without a message.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || CabecalhoEmEdicao() || GetTipo() != "V") return;
    if (!ClasseFormCompras()) throw rtl::Exception("Usuário sem permissão para esta operação");
    // The return kind by the deliveries: a delivery sale returns whole only
    // when all of it or none of it was delivered.
    int tipoDevolucao = -1;
    const int tipoEntrega = Cab("TIPO_ENTREGA").AsInteger();
    if (tipoEntrega == 0) tipoDevolucao = 1;
    else if (tipoEntrega == 1 || tipoEntrega == 2) {
        // The decision must rest on the deliveries as they are now, not on what was read when the
        // sale was opened.
        AbrirEntregas();
        const bool temEntregas = !QyEntregas.IsEmpty();
        const bool aEntregar = !QyItensAEntregar.IsEmpty();
        // Both true means part was delivered; both false means no delivery exists and yet nothing
        // is pending. For 10 sold, none delivered gives kind 0, 4 delivered is refused and all 10
        // delivered gives kind 1.
        if (temEntregas == aEntregar)
            throw rtl::Exception("Não é possível gerar a devolução para venda com entrega parcial. Efetue a entrega dos "
                                 "itens pendentes para gerar a devolução");
        tipoDevolucao = aEntregar ? 0 : 1;
    }
    // The sale's client becomes the other party of the entry. From here on the method just fills
    // the entry in memory; it is stored when the user saves it in the window.
    TEntradaRetorno entrada("DV", Cab("CLIENTE").AsInteger(), FBancoDados);
    TDMCompras* dm = entrada.DM;
    db::TDataSet& c = dm->TabelaPrincipal;
    std::string obs = rtl::Format("Devolução de venda referente ao pedido nº %.7d", {NumeroPedido()});
    if (const db::TField* notas = TabelaPrincipal.FindField("LISTA_NOTAFISCAL"); notas && !notas->AsString().empty())
        obs += ", NF " + notas->AsString();
    c.FieldByName("OBSERVACOES")->SetAsString(obs);
    if (tipoDevolucao >= 0) c.FieldByName("TIPO_DEVOLUCAO")->SetAsInteger(tipoDevolucao);
    c.FieldByName("TIPO_NOTA_FISCAL")->SetAsInteger(0);
    {
        // Held while items and payments are filled in and lowered at the end of the block, before
        // the window opens for the user.
        rtl::TFlagGuard interno(dm->PreenchimentoAutomatico);
        db::TDataSet& itens = dm->TabelaDetalhe;
        for (auto it = TDataSetIterator::Create(TabelaDetalhe); it->Next();) {
            // What was exchanged or returned since the sale was read counts.
            TabelaDetalhe.RefreshRecord();
            const double quant = Item("QUANT").AsFloat();
            const double jaSaiu = Item("QTD_TROCA_DEVOLUCAO").AsFloat();
            const double q = quant - jaSaiu;
            // An item already exchanged or returned in full is skipped, the margin absorbing
            // floating-point residue. Ten sold with 4 gone go on with 6.
            if (q <= 0.0000001) continue;
            itens.Append();
            itens.FieldByName("PEDIDO_NUMERO")->SetAsInteger(NumeroPedido());
            // Order number and item tie the entry's row to the sale's; the query of items to
            // deliver finds returns by this pair.
            itens.FieldByName("PEDIDO_ITEM")->SetAsInteger(Item("ITEM").AsInteger());
            itens.FieldByName("PRODUTO")->SetAsString(Item("PRODUTO").AsString());
            if (!Item("NUMERO_SERIE").IsNull() && !Item("NUMERO_SERIE").AsString().empty())
                itens.FieldByName("NUMERO_SERIE")->SetAsString(Item("NUMERO_SERIE").AsString());
            itens.FieldByName("QUANT")->SetAsFloat(q);
            itens.FieldByName("UNIDADE")->SetAsString(Item("UNIDADE").AsString());
            itens.FieldByName("FATOR_UNIDADE")->SetAsFloat(Item("FATOR_UNIDADE").AsFloat());
            Currency total = Item("VALORTOTAL").AsCurrency(), desconto = Item("VDESCONTO").AsCurrency();
            // An item with nothing gone keeps its exact amounts, free of rounding. Otherwise value
            // and discount are prorated: 6 left of 10, worth 500 with a discount of 50, give 300
            // and 30. The test on quant prevents a division by zero.
            if (jaSaiu != 0) {
                total = quant > 0 ? centavos(q * (total.ToDouble() / quant)) : Currency();
                desconto = quant > 0 ? centavos(q * (desconto.ToDouble() / quant)) : Currency();
            }
            itens.FieldByName("VALORTOTAL")->SetAsCurrency(total);
            itens.FieldByName("VDESCONTO")->SetAsCurrency(desconto);
            itens.Post();
        }
        // The payments in the proportion of the entry to the sale.
        dm->RecalcularTotais();
        const Currency totalVenda = Cab("VALORTOTAL").AsCurrency();
        const Currency totalEntrada = c.FieldByName("TOTALGERAL")->AsCurrency();
        // Scales an amount of the sale to the entry, rounding each one to cents. A sale of 500
        // returned for 300 turns a receipt of 240 into 240 / 500 * 300 = 144. A sale worth zero
        // gives zero instead of dividing by it.
        auto proporcao = [&](Currency v) {
            return totalVenda == Currency() ? Currency()
                                            : centavos(v.ToDouble() / totalVenda.ToDouble() * totalEntrada.ToDouble());
        };
        db::TDataSet& pag = dm->dstParcelamento;
        if (!pag.Active()) dm->AbrirParcelas();
        // Runs on through both loops, so cash rows and instalments share one sequence without
        // repeated numbers.
        int parcela = 0;
        if (dstAVista.Active())
            for (auto it = TDataSetIterator::Create(dstAVista); it->Next();) {
                auto v = [&](const char* n) { return dstAVista.FieldByName(n)->AsCurrency(); };
                pag.Append();
                pag.FieldByName("PARCELA")->SetAsInteger(++parcela);
                pag.FieldByName("TIPO")->SetAsInteger(0);
                pag.FieldByName("DATAVENCTO")->SetAsDateTime(dstAVista.FieldByName("DATA_CREDITO")->AsDateTime());
                // What the client really paid: a receipt of 250 with 10 of change counts as 240.
                pag.FieldByName("VALOR")->SetAsCurrency(proporcao(v("VALOR_RECEBIDO") - v("VALOR_TROCO") -
                                                                  v("DESC_PROMOCIONAL")));
                pag.FieldByName("NUMERO_DOC")->SetAsString(
                    rtl::Format("%7.7d", {dstAVista.FieldByName("NUMERO")->AsInteger()}));
                pag.FieldByName("FORMA_PAGAMENTO")->SetAsVariant(dstAVista.FieldByName("FORMA_PAGAMENTO")->AsVariant());
                pag.FieldByName("CONTA")->SetAsVariant(dstAVista.FieldByName("CONTA")->AsVariant());
                pag.Post();
            }
        if (TBPCVenda.Active())
            for (auto it = TDataSetIterator::Create(TBPCVenda); it->Next();) {
                auto f = [&](const char* n) { return TBPCVenda.FieldByName(n); };
                // The promotional amount is deducted from the instalment unless its situation is
                // 1, in which case the full value is prorated.
                const Currency promocional = f("SITUACAO_PROMOCIONAL")->AsInteger() == 1
                                                 ? Currency()
                                                 : f("PROMOCIONAL")->AsCurrency();
                pag.Append();
                pag.FieldByName("PARCELA")->SetAsInteger(++parcela);
                pag.FieldByName("TIPO")->SetAsInteger(1);
                pag.FieldByName("DATAVENCTO")->SetAsDateTime(f("DATAVENCTO")->AsDateTime());
                pag.FieldByName("VALOR")->SetAsCurrency(proporcao(f("VALOR")->AsCurrency() - promocional));
                // Sale and instalment number together, such as 0000012/01, keep the documents of
                // one sale apart.
                pag.FieldByName("NUMERO_DOC")->SetAsString(
                    rtl::Format("%7.7d/%2.2d", {f("NUMERO")->AsInteger(), f("PARCELA")->AsInteger()}));
                pag.FieldByName("FORMA_PAGAMENTO")->SetAsVariant(f("FORMA_PAGAMENTO")->AsVariant());
                pag.FieldByName("CONVENIO")->SetAsVariant(f("PESSOA")->AsVariant());
                pag.Post();
            }
        // A partial return: the user lowers the quantities, the refund follows.
        dm->ParcelasAcompanhamTotal();
    }
    // Called outside the block, once the flag is down, so that what the user changes in the window
    // is treated as the user's own editing.
    entrada.Abrir();
}

}  // namespace quarv
