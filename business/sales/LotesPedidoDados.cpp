/*
 * Keeps a batch and its orders as a main table over LOTES and a detail table over LOTE_VENDA.
 * Setting an order number on a detail row runs validarVenda, which checks the order and fills in
 * its client, value and weights. The totals of the batch follow each post and delete by
 * difference: anotar remembers what the current row contributes, and the detail events take that
 * off and add the new values. AntesGravar then sums the rows afresh, so the stored totals do not
 * depend on the running ones. AdicionarPedidos goes through the same path for a whole range of
 * orders.
 */
#include "business/sales/LotesPedidoDados.h"

#include "business/sales/VendasDados.h"
#include "common/FuncoesSQL.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;

// Defines fields, queries and update statements of both tables. The origins given to the main
// fields use the aliases LT and LV of GetSQLPrincipal, so an alias must be changed in both places.
TDMLotesPedido::TDMLotesPedido(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMLotesPedido");
    db::TIBDataSet& t = TabelaPrincipal;
    auto origem = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& o,
                      int tag = 0) { return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, o, tag, false); };
    origem("NUMERO", TFieldType::ftInteger, 0, "Lote nº", "LT.NUMERO", 1)->DisplayFormat = "00000";
    // Comes from LOTE_VENDA, not LOTES, and is therefore left out of the columns written below.
    origem("VENDA", TFieldType::ftInteger, 0, "Pedido nº", "LV.VENDA")->DisplayFormat = "0000000";
    origem("DATASAIDA", TFieldType::ftDate, 0, "Data de saída", "LT.DATASAIDA");
    origem("VALORTOTAL", TFieldType::ftBCD, 4, "Valor total R$", "LT.VALORTOTAL")->DisplayFormat = ",0.00";
    origem("PESOBRUTOTOTAL", TFieldType::ftFloat, 0, "Peso bruto", "LT.PESOBRUTOTOTAL")->DisplayFormat = ",0.# Kg";
    origem("PESOLIQTOTAL", TFieldType::ftFloat, 0, "Peso líquido", "LT.PESOLIQTOTAL")->DisplayFormat = ",0.# Kg";
    origem("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "LT.OBSERVACOES");
    // A saved batch is read again on its own row, also while it has no order
    // yet (the list shows batches by their orders).
    const std::string refresh =
        "select LT.NUMERO, (select min(LV.VENDA) from LOTE_VENDA LV where LV.LOTE = LT.NUMERO) VENDA, LT.DATASAIDA, "
        "LT.VALORTOTAL, LT.PESOBRUTOTOTAL, LT.PESOLIQTOTAL, LT.OBSERVACOES from LOTES LT where LT.NUMERO = :NUMERO";
    // The refresh returns one row per batch with its lowest order: a batch with orders 12 and 15
    // is listed twice but read back once, with 12. Without orders VENDA is null.
    DefinirSQLAtualizacao(t, "LOTES", {"NUMERO", "DATASAIDA", "OBSERVACOES", "VALORTOTAL", "PESOBRUTOTOTAL", "PESOLIQTOTAL"},
                          {"NUMERO"}, refresh);
    // New batches take their number from this generator; the detail rows copy it into LOTE.
    t.GeneratorField.Generator = "GEN_LOTES_NUMERO";
    t.GeneratorField.Field = "NUMERO";

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "LOTE", TFieldType::ftInteger, 0, "Lote nº", 1);
    // The check hangs on the field itself, so it runs for a typed number and for one set by
    // AdicionarPedidos alike.
    AdicionarCampo(d, "VENDA", TFieldType::ftInteger, 0, "Pedido nº", 1, true)->OnValidate =
        [this](db::TField& f) { validarVenda(f); };
    d.FieldByName("VENDA")->DisplayFormat = "0000000";
    // Data of the order, shown but not stored in the batch. On loading they come from the joins;
    // on a new or changed row validarVenda fills them.
    for (auto [nome, tipo, tam, rotulo] :
         {std::tuple{"DATA", TFieldType::ftDate, 0, "Data"}, std::tuple{"CLIENTE", TFieldType::ftInteger, 0, "Cliente"},
          std::tuple{"NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome / Razão social"},
          std::tuple{"TOTALGERAL", TFieldType::ftBCD, 4, "Total R$"},
          std::tuple{"CIDADE", TFieldType::ftString, 60, "Cidade"},
          std::tuple{"NOME_VENDEDOR", TFieldType::ftString, 120, "Vendedor"},
          std::tuple{"PESOBRUTO", TFieldType::ftFloat, 0, "Peso bruto"},
          std::tuple{"PESOLIQ", TFieldType::ftFloat, 0, "Peso líquido"}})
        AdicionarCampo(d, nome, tipo, tam, rotulo)->ReadOnly = true;
    d.FieldByName("TOTALGERAL")->DisplayFormat = ",0.00";
    // The weights stay hidden but must be in the row, since the totals are computed from them.
    d.FieldByName("PESOBRUTO")->Visible = false;
    d.FieldByName("PESOLIQ")->Visible = false;
    // Client, address, city and seller use left joins so that an order lacking one of them still
    // shows in its batch. The weights are summed over the order's items, with 0 for an order
    // without items.
    d.SelectSQL().SetText(
        "select LV.LOTE, LV.VENDA, VD.DATA, VD.CLIENTE, PE.NOME_RAZAOSOCIAL, VD.TOTALGERAL, CI.CIDADE,\n"
        " FU.NOME_RAZAOSOCIAL NOME_VENDEDOR,\n"
        " cast((select coalesce(sum(IT.PESOBRUTO), 0) from ITVENDA IT where IT.NUMERO = LV.VENDA) as double precision) PESOBRUTO,\n"
        " cast((select coalesce(sum(IT.PESOLIQ), 0) from ITVENDA IT where IT.NUMERO = LV.VENDA) as double precision) PESOLIQ\n"
        "from LOTE_VENDA LV\n"
        "join VENDAS VD on VD.NUMERO = LV.VENDA\n"
        "left join PESSOAS PE on PE.CODIGO = VD.CLIENTE\n"
        "left join ENDERECOS EN on EN.ID = PE.ENDERECO\n"
        "left join CIDADES CI on CI.CODIGO = EN.CIDADE\n"
        "left join PESSOAS FU on FU.CODIGO = VD.FUNCIONARIO\n"
        "where LV.LOTE = :NUMERO\norder by LV.LOTE, LV.VENDA");
    // Only the pair of batch and order is written, and it is also the key, so changing the order
    // of a row replaces the old pair.
    DefinirSQLAtualizacao(d, "LOTE_VENDA", {"LOTE", "VENDA"}, {"LOTE", "VENDA"});
}

// One row per order of a batch: the search finds a batch by any of its
// orders, and a batch without orders is not listed.
std::string TDMLotesPedido::GetSQLPrincipal() {
    return "select LT.NUMERO, LV.VENDA, LT.DATASAIDA, LT.VALORTOTAL, LT.PESOBRUTOTOTAL, LT.PESOLIQTOTAL, LT.OBSERVACOES "
           "from LOTES LT inner join LOTE_VENDA LV on LV.LOTE = LT.NUMERO";
}

void TDMLotesPedido::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATASAIDA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    // The totals start at zero because the detail events add to and subtract from them.
    for (const char* c : {"VALORTOTAL", "PESOBRUTOTOTAL", "PESOLIQTOTAL"}) DataSet.FieldByName(c)->SetAsInteger(0);
    // Opens the detail for the new record here, since the scroll event skips a record being
    // inserted.
    abrirPedidos();
}

void TDMLotesPedido::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // Reopening would reload the detail and lose rows being worked on, so it is left alone during
    // a save and while a new batch is being entered.
    if (FGravando || DataSet.State() == db::TDataSetState::dsInsert) return;
    abrirPedidos();
}

// Reloads the orders of the current batch. The detail is closed first so that it runs again with
// the new parameter; a batch still without a number is queried as 0.
void TDMLotesPedido::abrirPedidos() {
    TabelaDetalhe.Close();
    db::TField* n = TabelaPrincipal.FieldByName("NUMERO");
    TabelaDetalhe.ParamByName("NUMERO")->SetAsInteger(n->IsNull() ? 0 : n->AsInteger());
    TabelaDetalhe.Open();
}

// Remembers value and weights of the current detail row, the part of the batch totals that a later
// change or deletion of this row has to take off. It must run whenever the current row changes.
void TDMLotesPedido::anotar() {
    db::TDataSet& d = TabelaDetalhe;
    FValor = d.FieldByName("TOTALGERAL")->AsCurrency();
    FPesoBruto = d.FieldByName("PESOBRUTO")->AsFloat();
    FPesoLiq = d.FieldByName("PESOLIQ")->AsFloat();
}

void TDMLotesPedido::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    // Ties the new row to the batch on screen; LOTE is part of the key of LOTE_VENDA.
    AtribuirCalculado(*DataSet.FieldByName("LOTE"), TabelaPrincipal.FieldByName("NUMERO")->AsVariant());
    // Replaces the figures of the row left behind, which would otherwise be taken off the totals
    // when this one is posted.
    anotar();
}

void TDMLotesPedido::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    anotar();
}

void TDMLotesPedido::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // The totals can be assigned only while the main record is being edited or inserted; otherwise
    // they are left as they are.
    if (db::InEditModes(TabelaPrincipal.State())) {
        db::TField& v = *TabelaPrincipal.FieldByName("VALORTOTAL");
        db::TField& b = *TabelaPrincipal.FieldByName("PESOBRUTOTOTAL");
        db::TField& l = *TabelaPrincipal.FieldByName("PESOLIQTOTAL");
        // Old share out, new share in: with a total of 500, a row that goes from an order of 100
        // to one of 150 gives 500 - 100 + 150 = 550. A new row has nothing to take off.
        v.SetAsCurrency(v.AsCurrency() - FValor + DataSet.FieldByName("TOTALGERAL")->AsCurrency());
        b.SetAsFloat(b.AsFloat() - FPesoBruto + DataSet.FieldByName("PESOBRUTO")->AsFloat());
        l.SetAsFloat(l.AsFloat() - FPesoLiq + DataSet.FieldByName("PESOLIQ")->AsFloat());
    }
    // The posted values are now the row's share; without this a second post of the same row would
    // take off the 100 again instead of the 150.
    anotar();
}

void TDMLotesPedido::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    // The row is already gone, so its share comes from the remembered figures. They must not be
    // renewed before the subtraction, or the share of another row would be taken off.
    if (db::InEditModes(TabelaPrincipal.State())) {
        db::TField& v = *TabelaPrincipal.FieldByName("VALORTOTAL");
        v.SetAsCurrency(v.AsCurrency() - FValor);
        TabelaPrincipal.FieldByName("PESOBRUTOTOTAL")->SetAsFloat(TabelaPrincipal.FieldByName("PESOBRUTOTOTAL")->AsFloat() - FPesoBruto);
        TabelaPrincipal.FieldByName("PESOLIQTOTAL")->SetAsFloat(TabelaPrincipal.FieldByName("PESOLIQTOTAL")->AsFloat() - FPesoLiq);
    }
    // The row that is now current becomes the remembered one. With none left there is nothing to
    // read, and the next new row notes its own figures.
    if (!DataSet.IsEmpty()) anotar();
}

void TDMLotesPedido::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (!db::InEditModes(TabelaPrincipal.State()) || !TabelaDetalhe.Active()) return;
    // A row still being edited is posted first, so that it is checked and its final values enter
    // the sum.
    if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    Currency valor;
    double pesoBruto = 0, pesoLiquido = 0;
    // The loop moves through the detail, so the place is kept and restored afterwards; the
    // bookmark is tested because it may not point to a row, as in an empty batch.
    const db::TBookmark marca = TabelaDetalhe.GetBookmark();
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
        valor += TabelaDetalhe.FieldByName("TOTALGERAL")->AsCurrency();
        pesoBruto += TabelaDetalhe.FieldByName("PESOBRUTO")->AsFloat();
        pesoLiquido += TabelaDetalhe.FieldByName("PESOLIQ")->AsFloat();
    }
    if (TabelaDetalhe.BookmarkValid(marca)) TabelaDetalhe.GotoBookmark(marca);
    // Overwrites the running totals, which also clears rounding left in the weights by repeated
    // adding and subtracting. A batch without orders is stored with zeros.
    TabelaPrincipal.FieldByName("VALORTOTAL")->SetAsCurrency(valor);
    TabelaPrincipal.FieldByName("PESOBRUTOTOTAL")->SetAsFloat(pesoBruto);
    TabelaPrincipal.FieldByName("PESOLIQTOTAL")->SetAsFloat(pesoLiquido);
}

// Accepts an order only if no other batch holds it, it exists and its type is V; otherwise it
// throws and the number is refused. When accepted, the row's display columns have been filled as a
// side effect.
void TDMLotesPedido::validarVenda(db::TField& f) {
    // An emptied field is let through here, without a lookup.
    if (f.IsNull()) return;
    const int venda = f.AsInteger();
    int outro = 0;
    // The current batch is excluded, so entering again an order that it already holds in the table
    // is no clash with itself.
    ConsultarLinhas("select LOTE from LOTE_VENDA where VENDA = :VENDA and LOTE <> :LOTE_ATUAL",
                    [&](db::TIBSQL& q) {
                        q.ParamByName("VENDA")->SetAsInteger(venda);
                        q.ParamByName("LOTE_ATUAL")->SetAsInteger(TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
                    },
                    [&](db::TIBSQL& q) { outro = q.Fields(0)->AsInteger(); }, FBancoDados);
    // Stays 0 when no other batch has the order. The batch number is padded to five digits, as in
    // the list: 12 shows as 00012.
    if (outro > 0)
        throw rtl::Exception(rtl::Format("%s '%s' já está relacionado no lote nº %5.5d",
                                         {f.DisplayLabel(), std::to_string(venda), outro}));
    // Two separate results, so that an order that does not exist and one of the wrong type get
    // different messages once the query is done.
    bool achou = false;
    std::string tipo;
    db::TDataSet& d = TabelaDetalhe;
    ConsultarLinhas(
        "select VD.DATA, VD.CLIENTE, PE.NOME_RAZAOSOCIAL NOME_CLIENTE, VD.TOTALGERAL, CI.CIDADE, VD.TIPO,\n"
        " FU.NOME_RAZAOSOCIAL NOME_VENDEDOR,\n"
        " cast((select coalesce(sum(IT.PESOBRUTO), 0) from ITVENDA IT where IT.NUMERO = VD.NUMERO) as double precision) PESOBRUTO,\n"
        " cast((select coalesce(sum(IT.PESOLIQ), 0) from ITVENDA IT where IT.NUMERO = VD.NUMERO) as double precision) PESOLIQ\n"
        "from VENDAS VD left join PESSOAS PE on PE.CODIGO = VD.CLIENTE\n"
        "left join ENDERECOS EN on EN.ID = PE.ENDERECO left join CIDADES CI on CI.CODIGO = EN.CIDADE\n"
        "left join PESSOAS FU on FU.CODIGO = VD.FUNCIONARIO\n"
        "where VD.NUMERO = :VENDA",
        [&](db::TIBSQL& q) { q.ParamByName("VENDA")->SetAsInteger(venda); },
        [&](db::TIBSQL& q) {
            achou = true;
            tipo = rtl::Trim(q.FieldByName("TIPO")->AsString());
            // Leaves the row's columns untouched for an order that is about to be refused below.
            if (tipo != "V") return;
            // These columns are ReadOnly for the user, so they are set through AtribuirCalculado
            // and not by plain assignment.
            AtribuirCalculado(*d.FieldByName("DATA"), q.FieldByName("DATA")->AsVariant());
            AtribuirCalculado(*d.FieldByName("CLIENTE"), q.FieldByName("CLIENTE")->AsVariant());
            AtribuirCalculado(*d.FieldByName("NOME_RAZAOSOCIAL"), q.FieldByName("NOME_CLIENTE")->AsVariant());
            AtribuirCalculado(*d.FieldByName("TOTALGERAL"), q.FieldByName("TOTALGERAL")->AsVariant());
            AtribuirCalculado(*d.FieldByName("CIDADE"), q.FieldByName("CIDADE")->AsVariant());
            AtribuirCalculado(*d.FieldByName("NOME_VENDEDOR"), q.FieldByName("NOME_VENDEDOR")->AsVariant());
            // Value and weights must be in place before the row is posted, because
            // TabelaDetalheAfterPost adds them to the batch totals.
            AtribuirCalculado(*d.FieldByName("PESOBRUTO"), q.FieldByName("PESOBRUTO")->AsVariant());
            AtribuirCalculado(*d.FieldByName("PESOLIQ"), q.FieldByName("PESOLIQ")->AsVariant());
        },
        FBancoDados);
    if (!achou)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), std::to_string(venda)}));
    if (tipo != "V")
        throw rtl::Exception(
            rtl::Format("%s '%s' não foi faturado. Tipo inválido.", {f.DisplayLabel(), std::to_string(venda)}));
}

void TDMLotesPedido::AdicionarPedidos(int PedidoInicial, int PedidoFinal, rtl::TDateTime DataInicial,
                                      rtl::TDateTime DataFinal, const std::string& Cidade, int Vendedor) {
    // The numbers are collected first and added afterwards, so the search has ended before each
    // added order runs the queries of validarVenda.
    std::vector<int> pedidos;
    ConsultarLinhas(
        "select VD.NUMERO from VENDAS VD\n"
        "inner join PESSOAS PE on (PE.CODIGO = VD.CLIENTE)\n"
        "inner join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "where VD.TIPO = :TIPO\n"
        "and VD.NUMERO between :PEDIDO_INICIAL and :PEDIDO_FINAL\n"
        "and VD.DATA between :DATA_INICIAL and :DATA_FINAL\n"
        "and not exists\n"
        " (select VENDA from LOTE_VENDA LV where LV.VENDA = VD.NUMERO and LV.LOTE <> :LOTE)\n"
        "and (:temCIDADE = 0 or CI.CIDADE = :CIDADE)\n"
        "and (:temVENDEDOR = 0 or VD.FUNCIONARIO = :VENDEDOR)\n"
        "order by VD.NUMERO",
        [&](db::TIBSQL& q) {
            q.ParamByName("TIPO")->SetAsString("V");
            // Orders of this same batch are not filtered out by the query; the Locate below skips
            // them.
            q.ParamByName("LOTE")->SetAsInteger(TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
            q.ParamByName("PEDIDO_INICIAL")->SetAsInteger(PedidoInicial);
            // The condition needs an upper bound in any case, so 0 is replaced by the largest
            // 32-bit integer.
            q.ParamByName("PEDIDO_FINAL")->SetAsInteger(PedidoFinal == 0 ? 2147483647 : PedidoFinal);
            q.ParamByName("DATA_INICIAL")->SetAsDate(DataInicial);
            q.ParamByName("DATA_FINAL")->SetAsDate(DataFinal);
            // A flag of 0 makes its condition true for each row: with an empty Cidade the first
            // half holds and the city is not compared. The value is set all the same, as the
            // parameter is part of the statement.
            q.ParamByName("temCIDADE")->SetAsInteger(Cidade.empty() ? 0 : 1);
            q.ParamByName("CIDADE")->SetAsString(Cidade);
            q.ParamByName("temVENDEDOR")->SetAsInteger(Vendedor > 0 ? 1 : 0);
            q.ParamByName("VENDEDOR")->SetAsInteger(Vendedor);
        },
        [&](db::TIBSQL& q) { pedidos.push_back(q.Fields(0)->AsInteger()); }, FBancoDados);
    // Keeps the screen from following each added row; it has to be matched by EnableControls on
    // both ways out.
    TabelaDetalhe.DisableControls();
    try {
        for (int p : pedidos) {
            if (TabelaDetalhe.Locate("VENDA", rtl::Variant(p))) continue;
            TabelaDetalhe.Append();
            // Setting the number runs validarVenda, which fills the row, and the post then updates
            // the totals. An exception here ends the run, and the orders already added stay in the
            // batch.
            TabelaDetalhe.FieldByName("VENDA")->SetAsInteger(p);
            TabelaDetalhe.Post();
        }
    } catch (...) {
        TabelaDetalhe.EnableControls();
        throw;
    }
    TabelaDetalhe.EnableControls();
}

bool TDMLotesPedido::Excluir() {
    // A user with the right to delete batches, or a master, goes straight to the deletion; others
    // need someone who has it to authorise.
    if (!Usuario.Master && !Usuario.ExcluirLotePed) {
        TPedidoAutorizacao pedido;
        pedido.Texto = "Exclusão de Lote de Pedidos";
        pedido.Captura = CapturarTelaDono();
        TUsuario autorizador;
        // A refused or cancelled request is turned into code 0, so the test below covers it
        // together with an authoriser who lacks the right.
        if (!PedirAutorizacaoVenda(pedido, autorizador, FBancoDados)) autorizador.Codigo = 0;
        if (autorizador.Codigo <= 0 || !(autorizador.Master || autorizador.ExcluirLotePed)) {
            ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
            return false;
        }
        // Recorded before the inherited deletion runs, so that the authoriser's code is already
        // set at that point.
        FSupervisor = autorizador.Codigo;
    }
    return TDMCadastro1xNQUARV::Excluir();
}

}  // namespace quarv
