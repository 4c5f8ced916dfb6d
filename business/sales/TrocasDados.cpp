/*
 * Runs the exchange of sold items. A header record in TROCAS carries the client, the responsible
 * and the totals, and its lines in ITTROCA each point at an item of an earlier order. Choosing an
 * order item fills a line from the sale, calculated fields price it, and the events after a post
 * or delete carry the difference into the header totals. That bookkeeping relies on the line
 * amounts remembered in FValorItem and FComissaoItem, while FPreenchendo silences the field events
 * during programmatic filling. Once the status is 'E', the exchange can no longer be edited or
 * deleted.
 */
#include "business/sales/TrocasDados.h"

#include <cmath>

#include "business/products/TiposProduto.h"
#include "business/sales/VendasDados.h"
#include "business/sales/filtroPedido.h"
#include "common/FuncoesSQL.h"
#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/DadosClientes.h"
#include "registers/FuncionariosDados.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;

// ---- TTotalizador ----

void TTotalizador::Adicionar(const std::string& Nome, Currency Valor) {
    // The search ignores case, so a name occurs once and its amounts add up: "Cash" 10 followed by
    // "CASH" 5 leaves one row, "Cash", with 15. The first spelling stays.
    for (size_t i = 0; i < FNomes.size(); ++i)
        if (rtl::SameText(FNomes[i], Nome)) {
            SetValor(static_cast<int>(i), GetValor(static_cast<int>(i)) + Valor);
            return;
        }
    // FNomes and FValores are parallel lists matched by index, so an entry must be pushed to both.
    FNomes.push_back(Nome);
    FValores.push_back(rtl::CurrToStr(Valor));
}

Currency TTotalizador::GetValor(int i) const {
    // Amounts are held as text, and text that can't be read as a number counts as zero. A bad
    // index throws from at(), a negative one too, because the cast turns it into a huge value.
    return rtl::StrToCurrDef(FValores.at(static_cast<size_t>(i)), Currency());
}

void TTotalizador::SetValor(int i, Currency Valor) { FValores.at(static_cast<size_t>(i)) = rtl::CurrToStr(Valor); }

std::string TTotalizador::GetLinha(int i) const {
    // Two decimals are a matter of display only; the stored amount isn't rounded here.
    return rtl::Format("%s=%.2f", {GetNome(i), GetValor(i).ToDouble()});
}

// ---- The order item ----

std::string SQLItensTroca(int Limite, int Cliente) {
    // The same two SQL fragments serve as output columns and inside the condition below, so the
    // quantities shown are the ones the filter judged by.
    const std::string trocado = SomaTrocadaItemVenda, devolvido = SomaDevolvidaItemVenda;
    std::string sql = "select ";
    // A limit of zero or less means no limit. Firebird expects "first n" directly after "select",
    // which is why the statement is built in pieces.
    if (Limite > 0) sql += "first " + std::to_string(Limite) + " ";
    sql += "VD.NUMERO, VD.DATA, VD.HORA, " + std::string(ListaNotasFiscaisVenda) +
           ", VD.CLIENTE, PC.NOME_RAZAOSOCIAL NOME_CLIENTE,\n"
           "  ITV.ITEM, ITV.PRODUTO, PR.PRIMREF REFERENCIA, PR.DESCRICAO, PR.CODIGO_BARRAS, ITV.QUANTVD, ITV.UNIDADE,\n"
           "  ITV.VALORUNIT, ITV.VDESCONTO, ITV.VALORTOTAL, VD.FUNCIONARIO VENDEDOR, PV.NOME_RAZAOSOCIAL NOMEVENDEDOR,\n"
           "  " + trocado + " QTDTROCAS, " + devolvido + " QTD_DEVOLUCAO\n"
           "from ITVENDA ITV\n"
           "inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO)\n"
           "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
           // The sale's seller (the item's FUNCIONARIO is a service's
           // executor, empty on a product's row).
           "inner join PESSOAS PV on (PV.CODIGO = VD.FUNCIONARIO)\n"
           "inner join PESSOAS PC on (PC.CODIGO = VD.CLIENTE)";
    // Keeps the items that still have something left. With 10 sold, 4 exchanged and 6 returned, 10
    // < 10 is false and the item drops out; with 5 returned, 9 < 10 keeps it.
    AdicionarCondicao(sql, ccAnd, "VD.TIPO = 'V' and " + trocado + " + " + devolvido + " < ITV.QUANTVD");
    // Client 0 stands for all clients.
    if (Cliente > 0) AdicionarCondicao(sql, ccAnd, "VD.CLIENTE = " + std::to_string(Cliente));
    return sql;
}

// ---- The module ----

TDMTrocas::TDMTrocas(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMTrocas");
    db::TIBDataSet& t = TabelaPrincipal;
    // Each header field is declared with the qualified column it comes from, since names such as
    // NOME_CLIENTE are only aliases in GetSQLPrincipal. A change to an alias or join there must be
    // repeated here.
    auto origem = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* o, int tag = 0,
                      bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, o, tag, obrigatorio);
    };
    origem("NUMERO", TFieldType::ftInteger, 0, "Nº Troca", "TR.NUMERO", 1)->DisplayFormat = "0000000";
    origem("DATA", TFieldType::ftDate, 0, "Data", "TR.DATA", 0, true);
    db::TField* cliente = origem("CLIENTE", TFieldType::ftInteger, 0, "Cliente", "TR.CLIENTE", 0, true);
    cliente->DisplayFormat = "00000";
    // The code and name fields update each other. The circle ends because validarCliente stores
    // FNomeCliente before it writes the name, and nomeClienteDigitado returns when the text equals
    // FNomeCliente.
    cliente->OnValidate = [this](db::TField& f) { validarCliente(f); };
    db::TField* nomeCliente =
        origem("NOME_CLIENTE", TFieldType::ftString, 120, "Nome do Cliente", "PE.NOME_RAZAOSOCIAL", 0, true);
    nomeCliente->OnValidate = [this](db::TField& f) { nomeClienteDigitado(f); };
    db::TField* funcionario = origem("FUNCIONARIO", TFieldType::ftInteger, 0, "Responsável", "TR.FUNCIONARIO", 0, true);
    funcionario->DisplayFormat = "00000";
    funcionario->OnValidate = [this](db::TField& f) { validarResponsavel(f); };
    origem("NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do Responsável", "RE.NOME_RAZAOSOCIAL")->OnValidate =
        [this](db::TField& f) { nomeResponsavelDigitado(f); };
    db::TField* situacao = origem("SITUACAO", TFieldType::ftFixedChar, 1, "Situação", "TR.SITUACAO", 0, true);
    // Only the displayed text changes; the field itself keeps 'P' or 'E', which the status checks
    // compare against.
    situacao->OnGetText = [](db::TField& f, std::string& texto, bool) {
        const std::string s = f.AsString();
        texto = s == "P" ? "Pendente" : s == "E" ? "Efetivada" : "()";
    };
    origem("TIPO_DEVOLUCAO", TFieldType::ftInteger, 0, "Tipo da devolução", "TR.TIPO_DEVOLUCAO")->OnGetText =
        [](db::TField& f, std::string& texto, bool) {
            // Null has to be caught before the number is read, because 0 is a real kind here and
            // an undefined one must show blank, not "0-Desistência".
            if (f.IsNull()) return texto.clear();
            const int v = f.AsInteger();
            texto = std::to_string(v) + "-" + (v == 0 ? "Desistência" : v == 1 ? "Devolução" : "");
        };
    for (const auto& [n, r, o] : {std::tuple{"VALORTOTAL", "Valor total R$", "TR.VALORTOTAL"},
                                  std::tuple{"TOTALCOMISSAO", "Total da comissão R$", "TR.TOTALCOMISSAO"}})
        origem(n, TFieldType::ftBCD, 4, r, o, 0, true)->DisplayFormat = "###,###,##0.00";
    origem("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "TR.OBSERVACOES");
    // The number comes from the joined NOTASFISCAIS row and isn't among the columns written to
    // TROCAS, so it can't be edited.
    db::TField* nota = origem("NOTA_FISCAL", TFieldType::ftInteger, 0, "Nº Nota Fiscal", "NF.NUMERO");
    nota->DisplayFormat = "000000";
    nota->ReadOnly = true;
    // The refresh statement is the main select narrowed to one record, so refreshing a row also
    // brings back the joined names and the note number.
    std::string refresh = GetSQLPrincipal();
    AdicionarCondicao(refresh, ccAnd, "TR.NUMERO = :NUMERO");
    DefinirSQLAtualizacao(t, "TROCAS",
                          {"CLIENTE", "DATA", "FUNCIONARIO", "NUMERO", "OBSERVACOES", "SITUACAO", "TOTALCOMISSAO",
                           "VALORTOTAL", "TIPO_DEVOLUCAO"},
                          {"NUMERO"}, refresh);
    t.GeneratorField.Generator = "GEN_TROCAS_NUMERO";
    t.GeneratorField.Field = "NUMERO";
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(std::string("E")), ui::clBlue, "Efetivada");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(std::string("P")), ui::clRed, "Pendente");

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "NUMERO", TFieldType::ftInteger, 0, "Nº Troca");
    db::TField* pedido = AdicionarCampo(d, "PEDIDO", TFieldType::ftInteger, 0, "Pedido Nº", 1, true);
    pedido->DisplayFormat = "0000000";
    AdicionarCampo(d, "ITEM", TFieldType::ftInteger, 0, "Item", 1, true)->DisplayFormat = "000";
    // Either half of the key may be typed first; buscaItemPedido does nothing until both are
    // filled.
    for (const char* c : {"PEDIDO", "ITEM"})
        d.FieldByName(c)->OnChange = [this](db::TField&) { buscaItemPedido(); };
    db::TField* quant = AdicionarCampo(d, "QUANTIDADE", TFieldType::ftBCD, 4, "Quant.", 0, true);
    quant->DisplayFormat = ",0.####";
    quant->OnValidate = [this](db::TField&) { validarQuantidade(); };
    AdicionarCampo(d, "UNIDADE", TFieldType::ftString, 6, "Un.", 0, true)->OnValidate =
        [this](db::TField& f) { validarUnidade(f); };
    AdicionarCampo(d, "FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator", 0, true);
    AdicionarCampo(d, "PRODUTO", TFieldType::ftString, 16, "Produto")->ReadOnly = true;
    AdicionarCampo(d, "DESCRICAO", TFieldType::ftString, 60, "Descrição")->ReadOnly = true;
    // The fields from here to FATOR_UNIDADE_PRODUTO describe the original sale and the product.
    // They feed the calculation but aren't saved with the line: the select joins them in, and
    // buscaItemPedido fills them on a line that is being entered.
    AdicionarCampo(d, "VALORTOTAL_VENDA", TFieldType::ftBCD, 4, "Total da venda");
    AdicionarCampo(d, "FATOR_UNIDADE_VENDA", TFieldType::ftFloat, 0, "Fator da venda");
    AdicionarCampo(d, "PDESCONTO", TFieldType::ftFloat, 0, "Desc. %");
    AdicionarCampo(d, "COMISSAO", TFieldType::ftFloat, 0, "Comissão")->DisplayFormat = "##0.##%";
    AdicionarCampo(d, "QUANTVD", TFieldType::ftBCD, 4, "Vendido");
    AdicionarCampo(d, "FATOR_UNIDADE_PRODUTO", TFieldType::ftFloat, 0, "Fator do produto");
    for (const auto& [n, tipo, r, formato] :
         {std::tuple{"VALOR_UNITARIO", TFieldType::ftFloat, "Unit. R$", ",0.00####"},
          std::tuple{"SUBTOTAL", TFieldType::ftBCD, "Subtotal R$", ",0.00"},
          std::tuple{"VDESCONTO", TFieldType::ftBCD, "Desc. R$", ",0.00"},
          std::tuple{"VALORTOTAL", TFieldType::ftBCD, "Valor Total R$", ",0.00"},
          std::tuple{"FATOR_CONVERSAO", TFieldType::ftFloat, "Fator", ",0.000######"}}) {
        db::TField* f = d.AddField(n, tipo, tipo == TFieldType::ftBCD ? 4 : 0, db::TFieldKind::fkCalculated);
        f->SetDisplayLabel(r);
        f->DisplayFormat = formato;
    }
    // Prices a line from what the client paid. Say 2 boxes of factor 12 were sold for 240.00 and 6
    // single units of factor 1 come back: 240 / 2 / 12 * 1 gives 10 a unit, and 6 of them make a
    // subtotal of 60.00. With a PDESCONTO of 10 the discount is 6.00 and the total 54.00.
    d.OnCalcFields = [](db::TDataSet& ds) {
        auto v = [&](const char* c) { return ds.FieldByName(c)->AsFloat(); };
        const double vendido = v("QUANTVD"), fatorVenda = v("FATOR_UNIDADE_VENDA");
        const Currency totalVenda = ds.FieldByName("VALORTOTAL_VENDA")->AsCurrency();
        // A new line has no sale data yet, so zero divisors give a unit price of 0.
        const double unitario = vendido != 0 && fatorVenda != 0
                                    ? totalVenda.ToDouble() / vendido / fatorVenda * v("FATOR_UNIDADE")
                                    : 0;
        // The subtotal is rounded to cents before the discount is taken from it, and the discount
        // is rounded by itself, so the three amounts shown always add up. A raw 6.6666 becomes
        // 6.67, 10% of that is 0.667 and becomes 0.67, and the total is 6.00.
        const Currency subtotal = Currency::FromDouble(rtl::SimpleRoundTo(unitario * v("QUANTIDADE"), -2));
        const Currency desconto =
            Currency::FromDouble(rtl::SimpleRoundTo(v("PDESCONTO") * subtotal.ToDouble() / 100, -2));
        ds.FieldByName("VALOR_UNITARIO")->SetAsFloat(unitario);
        ds.FieldByName("SUBTOTAL")->SetAsCurrency(subtotal);
        ds.FieldByName("VDESCONTO")->SetAsCurrency(desconto);
        ds.FieldByName("VALORTOTAL")->SetAsCurrency(subtotal - desconto);
        const double fatorProduto = v("FATOR_UNIDADE_PRODUTO");
        // Expresses the line's unit in terms of the product's own: a box of factor 12 for a
        // product of factor 1 gives 12.
        ds.FieldByName("FATOR_CONVERSAO")->SetAsFloat(fatorProduto != 0 ? v("FATOR_UNIDADE") / fatorProduto : 0);
    };
    d.SelectSQL().SetText(
        "select IT.NUMERO, IT.PEDIDO, IT.ITEM, IT.QUANTIDADE, IT.UNIDADE, IT.FATOR_UNIDADE, ITV.PRODUTO, PR.DESCRICAO,\n"
        "  ITV.VALORTOTAL VALORTOTAL_VENDA, ITV.FATOR_UNIDADE FATOR_UNIDADE_VENDA, ITV.PDESCONTO, ITV.COMISSAO,\n"
        "  ITV.QUANTVD, PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO\n"
        "from ITTROCA IT\n"
        "inner join ITVENDA ITV on (ITV.NUMERO = IT.PEDIDO and ITV.ITEM = IT.ITEM)\n"
        "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
        "where IT.NUMERO = :NUMERO");
    // A stored line holds just its key, quantity, unit and factor. Prices aren't saved, so each
    // opening works them out again from the ITVENDA row.
    DefinirSQLAtualizacao(d, "ITTROCA", {"NUMERO", "PEDIDO", "ITEM", "QUANTIDADE", "UNIDADE", "FATOR_UNIDADE"},
                          {"NUMERO", "PEDIDO", "ITEM"});

    // The search options: the user's own, else the machine's for "all clients".
    rtl::TIniFile ini(ArquivoIniUsuario());
    // The shared setting is read first because it serves as the default for the user's own value
    // in the next line.
    const bool todas = TIniComum().ReadBool("Trocas", "PesquisarTodas", true);
    FPesquisarTodas = ini.ReadBool("Trocas", "PesquisarTodas", todas);
    FPesquisarLimiteVendas = ini.ReadBool("Trocas", "PesquisarLimiteVendas", false);
    FPesquisarLimiteVendasQtd = ini.ReadInteger("Trocas", "PesquisarLimiteVendasQtd", 50);
}

TDMTrocas::~TDMTrocas() {
    ui::Free(FClientes);
    ui::Free(FFuncionarios);
}

// The inner joins mean an exchange appears only if its client and responsible exist in their
// tables. The note is a left join, so an exchange without one is still listed, with NOTA_FISCAL
// null.
std::string TDMTrocas::GetSQLPrincipal() {
    return "select TR.NUMERO, TR.DATA, TR.CLIENTE, PE.NOME_RAZAOSOCIAL NOME_CLIENTE, TR.FUNCIONARIO,\n"
           "  RE.NOME_RAZAOSOCIAL NOME_RESPONSAVEL, TR.SITUACAO, TR.TIPO_DEVOLUCAO, TR.VALORTOTAL, TR.TOTALCOMISSAO,\n"
           "  TR.OBSERVACOES, NF.NUMERO NOTA_FISCAL\n"
           "from TROCAS TR\n"
           "inner join PESSOAS RE on (RE.CODIGO = TR.FUNCIONARIO)\n"
           "inner join CLIENTES CL on (CL.CODIGO = TR.CLIENTE)\n"
           "inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
           "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = TR.ID_NOTAFISCAL)";
}

void TDMTrocas::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // Lookup modules that already exist must be moved to the new database by hand; those not yet
    // created take FBancoDados when they are first asked for.
    if (FClientes) FClientes->SetBancoDados(FBancoDados);
    if (FFuncionarios) FFuncionarios->SetBancoDados(FBancoDados);
}

// The lookup module is created on first use and then kept until the destructor, so its filters are
// set only once. Inactive and blocked clients stay out of the searches made through it.
TDMClientes& TDMTrocas::clientes() {
    if (!FClientes) {
        ModuloPesquisa(FClientes, FBancoDados);
        FClientes->SetOcultarInativos(true);
        FClientes->SetOcultarBloqueados(true);
    }
    return *FClientes;
}

TDMFuncionarios& TDMTrocas::funcionarios() {
    if (!FFuncionarios) {
        ModuloPesquisa(FFuncionarios, FBancoDados);
        FFuncionarios->SetMostrarInativos(false);
    }
    return *FFuncionarios;
}

bool TDMTrocas::CabecalhoEmEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

// Judges by the row as loaded, without a query; situacaoGravada is the one that asks the database.
bool TDMTrocas::TrocaPendente() {
    return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() &&
           TabelaPrincipal.FieldByName("SITUACAO")->AsString() == "P";
}

// Returns 0 when there is no current number, and callers treat 0 as "no exchange".
int TDMTrocas::numeroAtual() {
    db::TField* n = TabelaPrincipal.FieldByName("NUMERO");
    return TabelaPrincipal.Active() && !n->IsNull() ? n->AsInteger() : 0;
}

// Reads the status from the table, because the loaded row may be older than what another user has
// saved since. The result is empty when no such exchange is stored.
std::string TDMTrocas::situacaoGravada() {
    std::string s;
    ConsultarLinhas(
        "select SITUACAO from TROCAS where NUMERO = :NUMERO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numeroAtual()); },
        [&](db::TIBSQL& q) { s = q.Fields(0)->AsString(); }, FBancoDados);
    return s;
}

bool TDMTrocas::Excluir() {
    // The loaded status is tested first, so the query runs only when the row doesn't already say
    // 'E'. Refusal here is a message and false, whereas AntesGravar throws.
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() &&
        (TabelaPrincipal.FieldByName("SITUACAO")->AsString() == "E" || situacaoGravada() == "E")) {
        ui::MessageDlg("Troca não pode ser excluída pois já foi efetivada", ui::mtError, ui::mbOK);
        return false;
    }
    return TDMCadastro1xNQUARV::Excluir();
}

void TDMTrocas::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // Only an edit is checked against the table; a record being inserted has no stored status yet.
    if (TabelaPrincipal.State() == db::TDataSetState::dsEdit && situacaoGravada() == "E")
        throw rtl::Exception("Esta troca não pode ser alterada, pois já foi efetivada");
}

void TDMTrocas::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    AtribuirCalculado(*DataSet.FieldByName("SITUACAO"), std::string("P"));
    AtribuirCalculado(*DataSet.FieldByName("VALORTOTAL"), Currency());
    AtribuirCalculado(*DataSet.FieldByName("TOTALCOMISSAO"), Currency());
    AtribuirCalculado(*DataSet.FieldByName("TIPO_DEVOLUCAO"), TrocaDevolucao);
    // Drops the names remembered from the previously shown exchange, which would otherwise be
    // taken as this record's accepted client and responsible.
    lembrarNomes();
    // Opening the lines with number 0 gives the new exchange an empty list. During a save the
    // lines must stay as they are, so this is skipped.
    if (!FGravando) {
        TabelaDetalhe.Close();
        TabelaDetalhe.ParamByName("NUMERO")->SetAsInteger(0);
        TabelaDetalhe.Open();
    }
}

void TDMTrocas::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    lembrarNomes();
    // Reloading is skipped during a save, and also on insert, where TabelaPrincipalNewRecord has
    // already opened the empty list.
    if (FGravando || DataSet.State() == db::TDataSetState::dsInsert) return;
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("NUMERO")->SetAsInteger(numeroAtual());
    TabelaDetalhe.Open();
}

// Stores the accepted names. The name validators compare typed text with them and put them back
// when a search finds nothing.
void TDMTrocas::lembrarNomes() {
    db::TDataSet& t = TabelaPrincipal;
    const bool linha = t.Active() && !t.IsEmpty();
    FNomeCliente = linha ? t.FieldByName("NOME_CLIENTE")->AsString() : std::string();
    FNomeResponsavel = linha ? t.FieldByName("NOME_RESPONSAVEL")->AsString() : std::string();
}

// ---- Items ----

void TDMTrocas::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("NUMERO"), numeroAtual());
    // A new line has added nothing to the header totals, so there is nothing to take off when it
    // is first posted.
    FValorItem = Currency();
    FComissaoItem = Currency();
}

// Remembers what the current line already contributes to the header totals, so that a later post
// or delete can take exactly that off again.
void TDMTrocas::lembrarItem() {
    db::TDataSet& d = TabelaDetalhe;
    if (!d.Active() || d.IsEmpty() || d.State() == db::TDataSetState::dsInsert) {
        FValorItem = FComissaoItem = Currency();
        return;
    }
    FValorItem = d.FieldByName("VALORTOTAL")->AsCurrency();
    // COMISSAO is a percentage of the line total: 5 on 54.00 gives 2.70. TabelaDetalheAfterPost
    // uses the same formula, and the two must stay alike or the header total drifts.
    FComissaoItem = Currency::FromDouble(d.FieldByName("COMISSAO")->AsFloat() * FValorItem.ToDouble() / 100);
}

void TDMTrocas::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    lembrarItem();
}

void TDMTrocas::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    const Currency valor = DataSet.FieldByName("VALORTOTAL")->AsCurrency();
    const Currency comissao = Currency::FromDouble(DataSet.FieldByName("COMISSAO")->AsFloat() * valor.ToDouble() / 100);
    db::TField& total = *TabelaPrincipal.FieldByName("VALORTOTAL");
    db::TField& totalComissao = *TabelaPrincipal.FieldByName("TOTALCOMISSAO");
    if (CabecalhoEmEdicao()) {
        // Swaps the line's old share for the new one. With a header total of 100 and a line going
        // from 30 to 45, the result is 100 - 30 + 45 = 115.
        AtribuirCalculado(total, total.AsCurrency() - FValorItem + valor);
        AtribuirCalculado(totalComissao, totalComissao.AsCurrency() - FComissaoItem + comissao);
    }
    // The posted amounts become the old share, so posting the same line a second time doesn't
    // count it twice.
    FValorItem = valor;
    FComissaoItem = comissao;
}

void TDMTrocas::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    // The deleted row can no longer be read, so its remembered amounts are subtracted. This has to
    // come before lembrarItem, which overwrites them with those of the line now current.
    if (CabecalhoEmEdicao()) {
        db::TField& total = *TabelaPrincipal.FieldByName("VALORTOTAL");
        db::TField& totalComissao = *TabelaPrincipal.FieldByName("TOTALCOMISSAO");
        AtribuirCalculado(total, total.AsCurrency() - FValorItem);
        AtribuirCalculado(totalComissao, totalComissao.AsCurrency() - FComissaoItem);
    }
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    lembrarItem();
}

// Both the prefill and the quantity check read the order item through here, with the header's
// present kind, so they work from the same figures. False means there is no item to work with.
bool TDMTrocas::LerItemTroca(int Pedido, int Item, TItemTroca& Lido) {
    return LerItemVendaDevolvido(FBancoDados, Pedido, Item, TabelaPrincipal.FieldByName("TIPO_DEVOLUCAO")->AsInteger(),
                                 numeroAtual(), 0, Lido);
}

void TDMTrocas::buscaItemPedido() {
    if (FPreenchendo) return;
    db::TDataSet& d = TabelaDetalhe;
    const int pedido = d.FieldByName("PEDIDO")->AsInteger(), item = d.FieldByName("ITEM")->AsInteger();
    if (pedido == 0 || item == 0) return;
    TItemTroca lido;
    if (!LerItemTroca(pedido, item, lido)) return;
    const int tipo = TabelaPrincipal.FieldByName("TIPO_DEVOLUCAO")->AsInteger();
    // Writing the quantity and unit below could set off their validators on a half-filled line;
    // they return at once while this flag is set. It also stops this method from entering itself.
    rtl::TFlagGuard preenchendo(FPreenchendo);
    auto por = [&](const char* c, const rtl::Variant& v) { AtribuirCalculado(*d.FieldByName(c), v); };
    por("PRODUTO", lido.Produto);
    por("DESCRICAO", lido.Descricao);
    por("QUANTVD", lido.Vendido);
    // Proposes all that is left for the kind, and never a negative quantity: if more was taken
    // than sold, the proposal is 0.
    por("QUANTIDADE", std::max(0.0, lido.Disponivel(tipo)));
    por("UNIDADE", lido.Unidade);
    // The line starts in the unit of the sale, so its factor and FATOR_UNIDADE_VENDA begin equal.
    // A later change of unit alters only FATOR_UNIDADE, and the price follows from the two.
    por("FATOR_UNIDADE", lido.Fator);
    por("VALORTOTAL_VENDA", lido.ValorTotal);
    por("FATOR_UNIDADE_VENDA", lido.Fator);
    por("FATOR_UNIDADE_PRODUTO", lido.FatorProduto);
    por("PDESCONTO", lido.PDesconto);
    por("COMISSAO", lido.Comissao);
}

// What the kind may still take of the order item, other exchanges of the
// kind and returns subtracted, compared in the order item's unit.
void TDMTrocas::validarQuantidade() {
    if (FPreenchendo) return;
    db::TDataSet& d = TabelaDetalhe;
    const int pedido = d.FieldByName("PEDIDO")->AsInteger(), item = d.FieldByName("ITEM")->AsInteger();
    if (pedido == 0 || item == 0) return;
    const double quantidade = d.FieldByName("QUANTIDADE")->AsFloat();
    if (quantidade < 0) throw rtl::Exception("Quantidade inválida");
    TItemTroca lido;
    if (!LerItemTroca(pedido, item, lido)) return;
    // Until the line has a factor of its own, the quantity is taken to be in the unit of the sale.
    const double fator = d.FieldByName("FATOR_UNIDADE")->IsNull() ? lido.Fator : d.FieldByName("FATOR_UNIDADE")->AsFloat();
    // Converts to the unit of the sale before comparing. For an item sold in boxes of 12, 18
    // single units are 18 * 1 / 12 = 1.5 boxes, which fits if 2 boxes remain. A sale factor of 0
    // leaves the quantity unconverted.
    const double noItem = lido.Fator != 0 ? quantidade * fator / lido.Fator : quantidade;
    if (QuantidadeAcima(noItem, lido.Disponivel(TabelaPrincipal.FieldByName("TIPO_DEVOLUCAO")->AsInteger())))
        throw rtl::Exception(MsgQuantidadeTrocaMaxima);
}

void TDMTrocas::validarUnidade(db::TField& Campo) {
    if (FPreenchendo || Campo.IsNull()) return;
    db::TDataSet& d = TabelaDetalhe;
    double fator = 1;
    // The unit must be one known for this product; the lookup also supplies the factor that prices
    // and limits the line.
    if (!FatorUnidadeProduto(d.FieldByName("PRODUTO")->AsString(), Campo.AsString(), fator, false, FBancoDados))
        throw rtl::Exception(rtl::Format("Unidade %s inválida para este item", {Campo.AsString()}));
    {
        // The block ends the guard before validarQuantidade is called, since that method returns
        // without checking while FPreenchendo is set. The check is needed again because the same
        // number now means another amount: 2 units turned into 2 boxes of 12 are 24.
        rtl::TFlagGuard preenchendo(FPreenchendo);
        AtribuirCalculado(*d.FieldByName("FATOR_UNIDADE"), fator);
    }
    validarQuantidade();
}

// ---- Client and responsible ----

void TDMTrocas::validarCliente(db::TField& Campo) {
    if (Campo.IsNull()) FNomeCliente.clear();
    else {
        bool achou = false;
        // A client without a status counts as 'P' and is accepted; 'I' and 'N' are treated as not
        // found. When nothing is found the exception leaves FNomeCliente as it was, still naming
        // the previous client.
        ConsultarLinhas(
            "select PE.NOME_RAZAOSOCIAL from CLIENTES CL inner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
            "where CL.CODIGO = :CODIGO and coalesce(CL.SITUACAO, 'P') not in ('I', 'N')",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                FNomeCliente = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou)
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    }
    AtribuirCalculado(*TabelaPrincipal.FieldByName("NOME_CLIENTE"),
                      FNomeCliente.empty() ? rtl::Variant() : rtl::Variant(FNomeCliente));
}

// Turns a typed name into a client. The text is searched as a prefix, and setting CLIENTE runs
// validarCliente, which replaces the typed part with the full name. If nothing is found, the field
// goes back to the name of the client already chosen, or to null if there was none.
void TDMTrocas::nomeClienteDigitado(db::TField& Campo) {
    if (Campo.IsNull() || rtl::SameText(Campo.AsString(), FNomeCliente)) return;
    const std::string digitado = Campo.AsString();
    TDMClientes& c = clientes();
    if (c.Localizar("NOME_RAZAOSOCIAL", digitado + "%", 2, true) && ModuloTemRegistro(&c))
        TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(c.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    // The name always shows the client in force.
    if (!rtl::SameText(Campo.AsString(), FNomeCliente))
        AtribuirCalculado(Campo, FNomeCliente.empty() ? rtl::Variant() : rtl::Variant(FNomeCliente));
}

void TDMTrocas::validarResponsavel(db::TField& Campo) {
    if (Campo.IsNull()) {
        FNomeResponsavel.clear();
        return;
    }
    // An unknown employee is taken without a word, the name as it was.
    ConsultarLinhas(
        "select PE.NOME_RAZAOSOCIAL from FUNCIONARIOS F inner join PESSOAS PE on (PE.CODIGO = F.CODIGO)\n"
        "where F.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger()); },
        [&](db::TIBSQL& q) {
            // The remembered name is set before the field, so nomeResponsavelDigitado sees equal
            // text and doesn't search again.
            FNomeResponsavel = q.Fields(0)->AsString();
            AtribuirCalculado(*TabelaPrincipal.FieldByName("NOME_RESPONSAVEL"), FNomeResponsavel);
        },
        FBancoDados);
}

// Works like nomeClienteDigitado: prefix search, code set through FUNCIONARIO, and the accepted
// name restored when the search fails.
void TDMTrocas::nomeResponsavelDigitado(db::TField& Campo) {
    if (Campo.IsNull() || rtl::SameText(Campo.AsString(), FNomeResponsavel)) return;
    TDMFuncionarios& f = funcionarios();
    if (f.Localizar("NOME_RAZAOSOCIAL", Campo.AsString() + "%", 2, true) && ModuloTemRegistro(&f))
        TabelaPrincipal.FieldByName("FUNCIONARIO")->SetAsInteger(f.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    if (!rtl::SameText(Campo.AsString(), FNomeResponsavel))
        AtribuirCalculado(Campo, FNomeResponsavel.empty() ? rtl::Variant() : rtl::Variant(FNomeResponsavel));
}

void TDMTrocas::PesquisarCliente() {
    if (!CabecalhoEmEdicao()) return;
    TDMClientes& c = clientes();
    // Only the code is set; its validation checks the client and fills in the name.
    if (c.Pesquisar() && ModuloTemRegistro(&c))
        TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(c.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMTrocas::PesquisarResponsavel() {
    if (!CabecalhoEmEdicao()) return;
    TDMFuncionarios& f = funcionarios();
    if (f.Pesquisar() && ModuloTemRegistro(&f))
        TabelaPrincipal.FieldByName("FUNCIONARIO")->SetAsInteger(f.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// ---- Adding items ----

void TDMTrocas::GravarOpcoesPesquisa() {
    // Writes the user's own file under the keys the constructor reads. The shared default isn't
    // touched.
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteBool("Trocas", "PesquisarTodas", FPesquisarTodas);
    ini.WriteBool("Trocas", "PesquisarLimiteVendas", FPesquisarLimiteVendas);
    ini.WriteInteger("Trocas", "PesquisarLimiteVendasQtd", FPesquisarLimiteVendasQtd);
    ini.UpdateFile();
}

void TDMTrocas::AdicionarItem() {
    if (!TrocaPendente()) throw rtl::Exception("Esta troca não pode ser alterada, não é possível adicionar itens");
    if (TabelaPrincipal.FieldByName("CLIENTE")->AsInteger() == 0)
        throw rtl::Exception("Antes de adicionar itens, defina o cliente");
    // The options are saved before the search opens, so they are kept even if the user cancels it.
    GravarOpcoesPesquisa();
    db::TDataSet& d = TabelaDetalhe;
    // An open line is posted first so that its amounts reach the header totals before the new line
    // resets the remembered ones.
    if (db::InEditModes(d.State())) d.Post();
    d.Append();
    // Cancelling the search leaves the new line open, and the order and item can still be typed
    // in.
    PesquisarItemVenda();
}

void TDMTrocas::PesquisarItemVenda() {
    if (!CabecalhoEmEdicao() || !TabelaDetalhe.Active()) return;
    // With the limit switched on, at least 1 is passed, because SQLItensTroca reads 0 as no limit
    // at all.
    const std::string sql =
        SQLItensTroca(FPesquisarLimiteVendas ? std::max(1, FPesquisarLimiteVendasQtd) : 0,
                      FPesquisarTodas ? 0 : TabelaPrincipal.FieldByName("CLIENTE")->AsInteger());
    // The search gets its own transaction. It is declared before the query because locals are
    // destroyed in reverse order, so the query goes first.
    db::TIBTransaction tr(FBancoDados);
    db::TIBQuery consulta(FBancoDados, &tr);
    CamposItensVenda(consulta, false);
    if (!PesquisarSelecao(consulta, tr, sql, false, {}, "Itens de Troca", "VD.DATA desc, VD.HORA desc, VD.NUMERO desc",
                          "Trocas"))
        return;
    if (consulta.IsEmpty()) return;
    db::TDataSet& d = TabelaDetalhe;
    if (!db::InEditModes(d.State())) d.Edit();
    {
        // Without the guard, setting PEDIDO would at once look up the new order with the item
        // number of the old one. The block closes before buscaItemPedido, which would otherwise
        // return without filling anything.
        rtl::TFlagGuard preenchendo(FPreenchendo);
        d.FieldByName("PEDIDO")->SetAsInteger(consulta.FieldByName("NUMERO")->AsInteger());
        d.FieldByName("ITEM")->SetAsInteger(consulta.FieldByName("ITEM")->AsInteger());
    }
    buscaItemPedido();
}

// ---- Note and receipt ----

void TDMTrocas::GerarNotaFiscal() {
    // The note is built from the exchange's number alone, so the record must exist and not be in
    // the middle of an edit.
    if (TabelaPrincipal.State() != db::TDataSetState::dsBrowse || numeroAtual() == 0) return;
    // Having no note form class is taken to mean that the user lacks the right to this operation.
    if (!ClasseFormNotasFiscais()) throw rtl::Exception("Usuário sem permissão para esta operação");
    TNotaGeradaVenda nota;
    if (!GerarNotaOrigem(numeroAtual(), 9, nota)) return;
    // Re-reads the row so that NOTA_FISCAL shows the new note's number before the note is opened.
    TabelaPrincipal.RefreshRecord();
    AbrirNotaGerada(nota);
}

// The report receives only the exchange's number and has to find the rest of the data by it.
void TDMTrocas::ImprimirComprovante() {
    if (numeroAtual() == 0) return;
    TParametroArray par;
    AdicionarParametro(par, "NUMERO", rtl::Variant(numeroAtual()));
    DMRelatorio().Executar("Troca1", par, true, 1, false, TZoomRelatorio::PaginaInteira);
}

}  // namespace quarv
