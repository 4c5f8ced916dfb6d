/*
 * Compares what a stock movement should contain with what is counted by reading its products.
 * Starting a check copies the movement's lines as expected quantities; each reading then changes
 * the measured quantity of lines and of the totals row of the same product and unit, in one
 * transaction. The check's SITUACAO is 0 while open, 1 when finished and 2 when cancelled. Header,
 * lines and totals are held in memory and refreshed as the database changes. Separate functions
 * list a day's movements with the state of their latest check.
 */
#include "business/products/ConferenciaMovimentoEstoqueDados.h"

#include <algorithm>
#include <cmath>

#include "business/products/AjusteDados.h"
#include "business/products/ImpEtiquetas.h"
#include "business/products/ProdutosDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/RelatorioDados.h"
#include "framework/SelecaoGrid.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

namespace {

// Quantities are doubles that pass through products and quotients of unit factors, so equality and
// zero are tested within this margin.
constexpr double Tolerancia = 1e-9;

// One statement on the guarded transaction of q, its parameters set by Binder.
void executar(db::TIBSQL& q, const std::string& SQL, const std::function<void(db::TIBSQL&)>& Binder) {
    // One query object serves several statements in a row, so it is closed before its text
    // changes.
    q.Close();
    q.SQL().SetText(SQL);
    if (Binder) Binder(q);
    q.ExecQuery();
}

// The movement's header (recipient, address, date and time) and its lines,
// by kind; every select takes the number as :NUMERO.
struct TMovimento {
    // Callers read the columns by position, so each kind keeps one layout: recipient, address,
    // date, time and name in Cabecalho; item, product, quantity, unit and factor in Linhas.
    // TipoTexto is empty where the header has no :TIPO_TEXTO, and the parameter is then not set.
    std::string Cabecalho, Linhas, TipoTexto;
};

// Gives the two statements that read a movement of this kind. Kinds that have no time of day
// select a null time to keep the common layout, and an unknown kind is refused.
TMovimento movimento(int Tipo) {
    const std::string pessoa = " left join PESSOAS PE on PE.CODIGO = ";
    switch (Tipo) {
    case tmcVenda:
        // A sale qualifies with TIPO_ENTREGA null or 0. uniaoMovimentos applies the same test, so
        // a sale that is listed can also be opened.
        return {"select V.CLIENTE, PE.ENDERECO, V.DATA, V.HORA, PE.NOME_RAZAOSOCIAL from VENDAS V" + pessoa +
                    "V.CLIENTE where V.NUMERO = :NUMERO and V.TIPO = 'V' and coalesce(V.TIPO_ENTREGA, 0) = 0",
                "select I.ITEM, I.PRODUTO, I.QUANT, I.UNIDADE, I.FATOR_UNIDADE from ITVENDA I where I.NUMERO = :NUMERO "
                "order by I.ITEM",
                ""};
    case tmcTransferencia:
    case tmcRemessa:
        return {"select T.PESSOA, PE.ENDERECO, T.DATA_ENTRADA_SAIDA, cast(null as time), PE.NOME_RAZAOSOCIAL from "
                "TRANSFERENCIA T" + pessoa + "T.PESSOA where T.NUMERO = :NUMERO and T.TIPO = :TIPO_TEXTO",
                "select I.ITEM, I.PRODUTO, I.QUANT, I.UNIDADE, I.FATOR_UNIDADE from ITTRANSF I where I.NUMERO = :NUMERO "
                "order by I.ITEM",
                Tipo == tmcTransferencia ? "S" : "R"};
    case tmcDevolucaoFornecedor:
        // The quantities of a return are in MOVIMENTO_PRODUTO, reached through each item's
        // MOVIMENTO_ID; a null multiplier counts as 1.
        return {"select D.FORNECEDOR, PE.ENDERECO, D.DATA, cast(null as time), PE.NOME_RAZAOSOCIAL from "
                "DEVOLUCAO_FORNECEDOR D" + pessoa + "D.FORNECEDOR where D.ID = :NUMERO and D.TIPO = 7",
                "select I.ITEM, M.PRODUTO, M.QUANTIDADE, M.UNIDADE, coalesce(M.MULTIPLICADOR_UNIDADE, 1) from "
                "ITEM_DEVOLUCAO_FORNECEDOR I join MOVIMENTO_PRODUTO M on M.ID = I.MOVIMENTO_ID where I.DEVOLUCAO_ID = "
                ":NUMERO and M.TIPO = 7 order by I.ITEM",
                ""};
    case tmcEntrega:
        // The name written on the delivery goes before the one in PESSOAS. Items of several sales
        // may be together here, so ITEM_VENDA can repeat; criar gives the repeated ones new
        // numbers.
        return {"select E.DESTINATARIO, E.ENDERECO, cast(E.DATAHORA_EMISSAO as date), cast(E.DATAHORA_EMISSAO as "
                "time), coalesce(E.NOME_DESTINATARIO, PE.NOME_RAZAOSOCIAL) from ENTREGA E" + pessoa +
                    "E.DESTINATARIO where E.ID = :NUMERO and E.SITUACAO = 0",
                "select IE.ITEM_VENDA, I.PRODUTO, IE.QUANTIDADE, IE.UNIDADE, IE.FATOR_UNIDADE from ITEM_ENTREGA IE "
                "join ITVENDA I on I.NUMERO = IE.NUMERO_VENDA and I.ITEM = IE.ITEM_VENDA where IE.ID = :NUMERO "
                "order by IE.NUMERO_VENDA, IE.ITEM_VENDA",
                ""};
    case tmcEntradaCP:
    case tmcEntradaRD:
    case tmcEntradaET:
    case tmcEntradaDV:
        // The entry kinds share one table and differ in the two-letter TIPO given as a parameter.
        return {"select C.FORNECEDOR, PE.ENDERECO, C.DATAENTRADA, cast(null as time), PE.NOME_RAZAOSOCIAL from "
                "COMPRAS C" + pessoa + "C.FORNECEDOR where C.NUMPEDIDO = :NUMERO and C.TIPO = :TIPO_TEXTO",
                "select I.ITEM, I.PRODUTO, I.QUANT, I.UNIDADE, I.FATOR_UNIDADE from ITCOMPRA I where I.NUMPEDIDO = "
                ":NUMERO order by I.ITEM",
                Tipo == tmcEntradaCP ? "CP" : Tipo == tmcEntradaRD ? "RD" : Tipo == tmcEntradaET ? "ET" : "DV"};
    default:
        throw rtl::Exception(rtl::Format("Tipo de movimento inválido: %d", {Tipo}));
    }
}

// Converts a quantity of the line's unit to base units: 2 of a unit with factor 12 are 24.
double base(const TLinhaConferencia& l, double q) { return q * l.Fator; }

// The totals row of the line's product and unit (made when missing, with the
// line's factor) changed by base quantities, in the row's own unit; its
// volumes are at least 1 and never more than the whole measured units.
void somarTotais(db::TIBSQL& q, int ID, const TLinhaConferencia& l, double PrevistaBase, double AferidaBase) {
    auto chave = [&](db::TIBSQL& s) {
        s.ParamByName("ID")->SetAsInteger(ID);
        s.ParamByName("PRODUTO")->SetAsString(l.Produto);
        s.ParamByName("UNIDADE")->SetAsString(l.Unidade);
    };
    // Inserts the row when it is missing and leaves an existing one alone, with its own factor.
    // That makes the update below valid in both cases. RDB$DATABASE is Firebird's one-row system
    // table, used here as the source.
    executar(q,
             "merge into TOTAIS_CONFERENCIA_MOV_ESTOQUE T using (select cast(:ID as integer) ID, cast(:PRODUTO as "
             "varchar(16)) PRODUTO, cast(:UNIDADE as varchar(6)) UNIDADE, cast(:FATOR as double precision) FATOR from "
             "RDB$DATABASE) N on T.ID = N.ID and T.PRODUTO = N.PRODUTO and upper(T.UNIDADE) = upper(N.UNIDADE) when "
             "not matched then insert (ID, PRODUTO, UNIDADE, FATOR_UNIDADE, QUANT_PREVISTA, QUANT_AFERIDA, "
             "QUANT_VOLUMES, G_ETQ_PRODUTO, G_ETQ_VOLUME) values (N.ID, N.PRODUTO, N.UNIDADE, N.FATOR, 0, 0, 0, 0, 0)",
             [&](db::TIBSQL& s) {
                 chave(s);
                 s.ParamByName("FATOR")->SetAsFloat(l.Fator);
             });
    // The quantities come in base units and are divided by the row's own factor, with 0 or null
    // counting as 1: 24 adds 2 to a row of factor 12. The set clause reads the old column values,
    // so the volumes repeat the addition. If 2.5 units are measured afterwards, 4 volumes drop to
    // 3 and 0 volumes become 1; if nothing is measured the result is 0.
    executar(q,
             "update TOTAIS_CONFERENCIA_MOV_ESTOQUE set QUANT_PREVISTA = QUANT_PREVISTA + cast(:PREVISTA as double precision) / "
             "coalesce(nullif(FATOR_UNIDADE, 0), 1), QUANT_AFERIDA = QUANT_AFERIDA + cast(:AFERIDA as double precision) / "
             "coalesce(nullif(FATOR_UNIDADE, 0), 1), QUANT_VOLUMES = minvalue(ceiling(QUANT_AFERIDA + cast(:AFERIDA as double precision) / "
             "coalesce(nullif(FATOR_UNIDADE, 0), 1)), maxvalue(coalesce(QUANT_VOLUMES, 0), 1)) where ID = :ID and "
             "PRODUTO = :PRODUTO and upper(UNIDADE) = upper(:UNIDADE)",
             [&](db::TIBSQL& s) {
                 chave(s);
                 s.ParamByName("PREVISTA")->SetAsFloat(PrevistaBase);
                 s.ParamByName("AFERIDA")->SetAsFloat(AferidaBase);
             });
}

}  // namespace

// Gives the same words as the ORIGEM column of uniaoMovimentos; the entry kinds share the default.
std::string OrigemMovimentoConferencia(int Tipo) {
    switch (Tipo) {
    case tmcVenda: return "VENDA";
    case tmcTransferencia: return "TRANSFERENCIA";
    case tmcRemessa: return "REMESSA";
    case tmcDevolucaoFornecedor: return "DEVOLUCAO";
    case tmcEntrega: return "ENTREGA";
    default: return "ENTRADA";
    }
}

namespace {

// The kinds' movements as rows of (TIPO_MOVIMENTO, ORIGEM, NUMERO, DATA, HORA,
// CLIENTE, NOME, ENDERECO_ID, VALOR_TOTAL), each kind only when shown; DATA
// compared by Comparacao (":DATA" the parameter).
std::string uniaoMovimentos(const TFiltroPendentes& f, const std::string& Comparacao) {
    // Each part must yield the nine columns in the same order. The literal kind numbers must equal
    // the tmc constants, because MovimentosPendentes compares them with the TIPO that criar
    // stored. With no kind shown the result is empty, and callers must test for that before
    // putting it in a from clause.
    std::vector<std::string> partes;
    const std::string pessoa = " left join PESSOAS PE on PE.CODIGO = ";
    if (f.Venda)
        partes.push_back("select 6, 'VENDA', V.NUMERO, V.DATA, V.HORA, V.CLIENTE, PE.NOME_RAZAOSOCIAL, PE.ENDERECO, "
                         "V.TOTALGERAL from VENDAS V" + pessoa + "V.CLIENTE where V.TIPO = 'V' and "
                         "coalesce(V.TIPO_ENTREGA, 0) = 0 and V.DATA " + Comparacao);
    // Transfers and shipments come from one table: TIPO 'S' becomes kind 9 and 'R' kind 15.
    if (f.Transferencia)
        partes.push_back("select iif(T.TIPO = 'S', 9, 15), iif(T.TIPO = 'S', 'TRANSFERENCIA', 'REMESSA'), T.NUMERO, "
                         "T.DATA_ENTRADA_SAIDA, cast(null as time), T.PESSOA, PE.NOME_RAZAOSOCIAL, PE.ENDERECO, "
                         "T.VALORTOTAL from TRANSFERENCIA T" + pessoa + "T.PESSOA where T.TIPO in ('S', 'R') and "
                         "T.DATA_ENTRADA_SAIDA " + Comparacao);
    if (f.Devolucao)
        // The movement's VALOR_TOTAL is already net of its discount.
        partes.push_back("select 7, 'DEVOLUCAO', D.ID, D.DATA, cast(null as time), D.FORNECEDOR, PE.NOME_RAZAOSOCIAL, "
                         "PE.ENDERECO, (select sum(M.VALOR_TOTAL) from ITEM_DEVOLUCAO_FORNECEDOR I join "
                         "MOVIMENTO_PRODUTO M on M.ID = I.MOVIMENTO_ID where I.DEVOLUCAO_ID = D.ID) from "
                         "DEVOLUCAO_FORNECEDOR D" + pessoa + "D.FORNECEDOR where D.TIPO = 7 and D.DATA " + Comparacao);
    // The value sums, per sale line, its total less its discount and less its share of the sale's
    // CREDITOTROCAS. With a credit of 10 on a subtotal of 200, a line of 50 loses 2.5. A subtotal
    // of 0 or null is replaced by 1 to avoid a division by zero.
    if (f.Entrega)
        partes.push_back("select 16, 'ENTREGA', E.ID, cast(E.DATAHORA_EMISSAO as date), cast(E.DATAHORA_EMISSAO as "
                         "time), E.DESTINATARIO, coalesce(E.NOME_DESTINATARIO, PE.NOME_RAZAOSOCIAL), E.ENDERECO, "
                         "(select sum(I.VALORTOTAL - I.VDESCONTO - coalesce(V.CREDITOTROCAS, 0) / "
                         "iif(coalesce(V.SUBTOTAL, 0) = 0, 1, V.SUBTOTAL) * I.VALORTOTAL) from ITEM_ENTREGA IE join "
                         "ITVENDA I on I.NUMERO = IE.NUMERO_VENDA and I.ITEM = IE.ITEM_VENDA join VENDAS V on V.NUMERO "
                         "= I.NUMERO where IE.ID = E.ID) from ENTREGA E" + pessoa + "E.DESTINATARIO where E.SITUACAO = "
                         "0 and cast(E.DATAHORA_EMISSAO as date) " + Comparacao);
    // CP, RD and ET become kinds 1, 2 and 8; the where clause leaves DV as the one type that
    // reaches the default, 17.
    if (f.Entrada)
        partes.push_back("select decode(C.TIPO, 'CP', 1, 'RD', 2, 'ET', 8, 17), 'ENTRADA', C.NUMPEDIDO, C.DATAENTRADA, "
                         "cast(null as time), C.FORNECEDOR, PE.NOME_RAZAOSOCIAL, PE.ENDERECO, C.TOTAL_NOTA from "
                         "COMPRAS C" + pessoa + "C.FORNECEDOR where C.TIPO in ('CP', 'RD', 'ET', 'DV') and "
                         "C.DATAENTRADA " + Comparacao);
    std::string sql;
    for (const std::string& p : partes) sql += (sql.empty() ? "" : "\nunion all\n") + p;
    return sql;
}

// Finds the nearest other day with a movement of the chosen kinds: the earliest one after Data or
// the latest one before it. The time of day in Data is dropped, so the comparison is between whole
// days.
double dataPendente(const TFiltroPendentes& f, double Data, bool Posterior, db::TIBDatabase* bd) {
    const std::string uniao = uniaoMovimentos(f, Posterior ? "> :DATA" : "< :DATA");
    // 0 stands for "no date", so choosing no kind and finding no movement end in the same
    // exception.
    double r = 0;
    if (!uniao.empty())
        ConsultarLinhas(
            std::string("select ") + (Posterior ? "min" : "max") + "(X.DATA) from (" + uniao +
                ") X (TIPO_MOVIMENTO, ORIGEM, NUMERO, DATA, HORA, CLIENTE, NOME, ENDERECO_ID, VALOR_TOTAL)",
            [&](db::TIBSQL& q) { q.ParamByName("DATA")->SetAsDateTime(std::floor(Data)); },
            [&](db::TIBSQL& q) {
                // min and max over no rows still return one row, holding null.
                if (!q.Fields(0)->IsNull()) r = q.Fields(0)->AsDateTime();
            },
            bd);
    if (r == 0)
        throw rtl::Exception(Posterior ? "Não há movimento pendente posterior" : "Não há movimento pendente anterior");
    return r;
}

}  // namespace

// Lists the movements of the single day f.Data, each with the state of its latest check, or -1
// when it has had none.
std::vector<TMovimentoPendente> MovimentosPendentes(const TFiltroPendentes& f, db::TIBDatabase* bd) {
    std::vector<TMovimentoPendente> r;
    const std::string uniao = uniaoMovimentos(f, "= :DATA");
    if (uniao.empty()) return r;
    // The latest check of the movement: the one of the highest ID among the
    // lines of its kind and number.
    const std::string situacao =
        "coalesce((select first 1 C.SITUACAO from ITEM_CONFERENCIA_MOV_ESTOQUE I join CONFERENCIA_MOV_ESTOQUE C on "
        "C.ID = I.ID and C.EMPRESA_ID = 1 where I.TIPO = X.TIPO_MOVIMENTO and I.CHAVE = cast(X.NUMERO as "
        "varchar(20)) order by C.ID desc), -1)";
    // Number 0 stands for all numbers. Without Encerradas, movements whose latest check is
    // finished are left out, while those cancelled, open or without a check remain. The state
    // expression is repeated in the where clause because a column of the select list cannot be
    // referred to there.
    ConsultarLinhas(
        "select X.TIPO_MOVIMENTO, X.ORIGEM, X.NUMERO, X.DATA, X.HORA, X.CLIENTE, X.NOME, X.ENDERECO_ID, "
        "coalesce(X.VALOR_TOTAL, 0), " + situacao + ", EN.LOGRADOURO, EN.NUMERO, EN.BAIRRO, EN.CEP, CI.CIDADE, CI.UF "
        "from (" + uniao + ") X (TIPO_MOVIMENTO, ORIGEM, NUMERO, DATA, HORA, CLIENTE, NOME, ENDERECO_ID, VALOR_TOTAL) "
        "left join ENDERECOS EN on EN.ID = X.ENDERECO_ID left join CIDADES CI on CI.CODIGO = EN.CIDADE "
        "where (:NUMERO = 0 or X.NUMERO = :NUMERO) and (:ENCERRADAS = 1 or " + situacao + " <> 1) "
        "order by X.DATA, X.HORA, X.TIPO_MOVIMENTO, X.NUMERO",
        [&](db::TIBSQL& q) {
            q.ParamByName("DATA")->SetAsDateTime(std::floor(f.Data));
            q.ParamByName("NUMERO")->SetAsInteger(f.Numero);
            q.ParamByName("ENCERRADAS")->SetAsInteger(f.Encerradas ? 1 : 0);
        },
        [&](db::TIBSQL& q) {
            TMovimentoPendente m;
            m.Tipo = q.Fields(0)->AsInteger();
            m.Origem = rtl::Trim(q.Fields(1)->AsString());
            m.Numero = q.Fields(2)->AsInteger();
            m.Data = q.Fields(3)->AsDateTime();
            // Kinds without a time of day come with null and show dashes instead of midnight.
            m.HoraFmt = q.Fields(4)->IsNull() ? "--:--" : rtl::FormatDateTime("hh:nn", q.Fields(4)->AsDateTime());
            m.Destinatario = q.Fields(5)->AsInteger();
            m.Nome = rtl::Trim(q.Fields(6)->AsString());
            m.Endereco = q.Fields(7)->AsInteger();
            m.ValorTotal = q.Fields(8)->AsCurrency();
            m.SituacaoConferencia = q.Fields(9)->AsInteger();
            m.Logradouro = rtl::Trim(q.Fields(10)->AsString());
            m.NumeroEndereco = rtl::Trim(q.Fields(11)->AsString());
            m.Bairro = rtl::Trim(q.Fields(12)->AsString());
            m.CEP = rtl::Trim(q.Fields(13)->AsString());
            m.Cidade = rtl::Trim(q.Fields(14)->AsString());
            m.UF = rtl::Trim(q.Fields(15)->AsString());
            r.push_back(m);
        },
        bd ? bd : GetBancoDados());
    return r;
}

double DataPendenteAnterior(const TFiltroPendentes& Filtro, double Data, db::TIBDatabase* bd) {
    return dataPendente(Filtro, Data, false, bd ? bd : GetBancoDados());
}

double DataPendentePosterior(const TFiltroPendentes& Filtro, double Data, db::TIBDatabase* bd) {
    return dataPendente(Filtro, Data, true, bd ? bd : GetBancoDados());
}

// Reads the settings once, for the life of the object; the two label choices are also updated by
// ImprimirEtiquetasConferencia. Without a database given, the one from GetBancoDados is used.
TDMConferenciaMovimentoEstoque::TDMConferenciaMovimentoEstoque(db::TIBDatabase* BancoDados)
    : FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    const std::string s = "conferencia_movimento_estoque.";
    FConfig.PermitirDiferenca = LerConfiguracaoBool(s + "permitir_diferenca", true, false, FBancoDados);
    FConfig.PermitirAdicionar = LerConfiguracaoBool(s + "permitir_adicionar", false, false, FBancoDados);
    FConfig.HabilitarQuantidade = LerConfiguracaoBool(s + "habilitar_quantidade", true, false, FBancoDados);
    FConfig.EtiquetaProduto = LerConfiguracaoInt(s + "etiqueta_produto", 0, false, FBancoDados);
    FConfig.EtiquetaVolume = LerConfiguracaoInt(s + "etiqueta_volume", 0, false, FBancoDados);
    // The qualified name reaches the free function; the bare one would be the member being
    // assigned here.
    Confirmar = [](const std::string& texto) { return quarv::Confirmar(texto, true); };
}

// Finds the check to go on with: an open one first, otherwise the newest finished one, and 0 when
// there is neither. Cancelled checks do not count, so their movement can be checked again from the
// start.
int TDMConferenciaMovimentoEstoque::LocalizarConferencia(int Tipo, int Numero) {
    int id = 0;
    ConsultarLinhas(
        "select first 1 C.ID from ITEM_CONFERENCIA_MOV_ESTOQUE I join CONFERENCIA_MOV_ESTOQUE C on C.ID = I.ID and "
        "C.EMPRESA_ID = 1 where I.TIPO = :TIPO and I.CHAVE = :CHAVE and C.SITUACAO in (0, 1) order by C.SITUACAO, "
        "C.ID desc",
        [&](db::TIBSQL& q) {
            q.ParamByName("TIPO")->SetAsInteger(Tipo);
            q.ParamByName("CHAVE")->SetAsString(std::to_string(Numero));
        },
        [&](db::TIBSQL& q) { id = q.Fields(0)->AsInteger(); }, FBancoDados);
    return id;
}

// Loads a check with its header, lines and totals. ID and state are reset first, so an ID that is
// not found leaves the object without a check.
void TDMConferenciaMovimentoEstoque::abrir(int ID) {
    FID = 0;
    FSituacao = -1;
    ConsultarLinhas(
        "select C.SITUACAO, coalesce(C.CONFERENTE, 0), coalesce(C.QUANT_VOLUMES, 0), PE.NOME_RAZAOSOCIAL from "
        "CONFERENCIA_MOV_ESTOQUE C left join PESSOAS PE on PE.CODIGO = C.CONFERENTE where C.ID = :ID and "
        "C.EMPRESA_ID = 1",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(ID); },
        [&](db::TIBSQL& q) {
            FID = ID;
            FSituacao = q.Fields(0)->AsInteger();
            FConferente = q.Fields(1)->AsInteger();
            FVolumes = q.Fields(2)->AsInteger();
            // An open check belongs to the user who started it; this test does not apply to a
            // finished one.
            if (FSituacao == 0 && FConferente != Usuario.Codigo)
                throw rtl::Exception(rtl::Format("Conferência já iniciada pelo usuário %5.5d:%s",
                                                 {FConferente, rtl::Trim(q.Fields(3)->AsString())}));
        },
        FBancoDados);
    lerCabecalho();
    Recarregar();
}

// Clears the old header and sellers before reading, so that nothing of a previous check remains
// when there is none now. The left joins keep the header even without an address or a collector.
void TDMConferenciaMovimentoEstoque::lerCabecalho() {
    FCabecalho = {};
    FVendedores.clear();
    if (FID <= 0) return;
    ConsultarLinhas(
        "select C.DATA, C.HORA, coalesce(C.DESTINATARIO, 0), DE.NOME_RAZAOSOCIAL, coalesce(C.COLETADOR, 0), "
        "COL.NOME_RAZAOSOCIAL, COF.NOME_RAZAOSOCIAL, C.OBSERVACOES, EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, "
        "EN.BAIRRO, EN.CEP, CI.CIDADE, CI.UF from CONFERENCIA_MOV_ESTOQUE C left join PESSOAS DE on DE.CODIGO = "
        "C.DESTINATARIO left join ENDERECOS EN on EN.ID = C.ENDERECO left join CIDADES CI on CI.CODIGO = EN.CIDADE "
        "left join PESSOAS COL on COL.CODIGO = C.COLETADOR left join PESSOAS COF on COF.CODIGO = C.CONFERENTE "
        "where C.ID = :ID and C.EMPRESA_ID = 1",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(FID); },
        [&](db::TIBSQL& q) {
            TCabecalhoConferencia& c = FCabecalho;
            c.Data = q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsDateTime();
            c.HoraFmt = q.Fields(1)->IsNull() ? "--:--" : rtl::FormatDateTime("hh:nn", q.Fields(1)->AsDateTime());
            c.Destinatario = q.Fields(2)->AsInteger();
            c.NomeDestinatario = rtl::Trim(q.Fields(3)->AsString());
            c.Coletador = q.Fields(4)->AsInteger();
            c.NomeColetador = rtl::Trim(q.Fields(5)->AsString());
            c.NomeConferente = rtl::Trim(q.Fields(6)->AsString());
            c.Observacoes = q.Fields(7)->AsString();
            c.Logradouro = rtl::Trim(q.Fields(8)->AsString());
            c.NumeroEndereco = rtl::Trim(q.Fields(9)->AsString());
            c.Complemento = rtl::Trim(q.Fields(10)->AsString());
            c.Bairro = rtl::Trim(q.Fields(11)->AsString());
            c.CEP = rtl::Trim(q.Fields(12)->AsString());
            c.Cidade = rtl::Trim(q.Fields(13)->AsString());
            c.UF = rtl::Trim(q.Fields(14)->AsString());
        },
        FBancoDados);
    // The sellers of the sales the check's lines come from.
    ConsultarLinhas(
        "select distinct V.FUNCIONARIO, PE.NOME_RAZAOSOCIAL from ITEM_CONFERENCIA_MOV_ESTOQUE I join VENDAS V on "
        "V.NUMERO = cast(I.CHAVE as integer) left join PESSOAS PE on PE.CODIGO = V.FUNCIONARIO where I.ID = :ID and "
        "I.TIPO = :TIPO_VENDA and V.FUNCIONARIO is not null order by 1",
        [&](db::TIBSQL& q) {
            q.ParamByName("ID")->SetAsInteger(FID);
            // CHAVE holds the movement's number as text for all kinds. The kind must be tested
            // too, or a transfer with number 50 would bring in the seller of sale 50.
            q.ParamByName("TIPO_VENDA")->SetAsInteger(tmcVenda);
        },
        [&](db::TIBSQL& q) { FVendedores.push_back({q.Fields(0)->AsInteger(), rtl::Trim(q.Fields(1)->AsString())}); },
        FBancoDados);
}

// Rereads lines and totals from the database. The lines must come in item order, because
// RegistrarLeitura fills them from the first and empties them from the last.
void TDMConferenciaMovimentoEstoque::Recarregar() {
    FLinhas.clear();
    FTotais.clear();
    if (FID <= 0) return;
    ConsultarLinhas(
        "select I.ITEM, I.PRODUTO, P.DESCRICAO, I.UNIDADE, coalesce(I.FATOR_UNIDADE, 1), I.QUANT_PREVISTA, "
        "I.QUANT_AFERIDA, P.CODIGO_BARRAS, P.LOCACAO from ITEM_CONFERENCIA_MOV_ESTOQUE I left join PRODUTOS P on "
        "P.CODIGO = I.PRODUTO where I.ID = :ID order by I.ITEM",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(FID); },
        [&](db::TIBSQL& q) {
            FLinhas.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsString(), q.Fields(2)->AsString(),
                               q.Fields(3)->AsString(), q.Fields(4)->AsFloat(), q.Fields(5)->AsFloat(),
                               q.Fields(6)->AsFloat(), rtl::Trim(q.Fields(7)->AsString()),
                               rtl::Trim(q.Fields(8)->AsString())});
        },
        FBancoDados);
    ConsultarLinhas(
        "select T.PRODUTO, P.DESCRICAO, T.UNIDADE, coalesce(T.FATOR_UNIDADE, 1), T.QUANT_PREVISTA, T.QUANT_AFERIDA, "
        "T.QUANT_VOLUMES, T.G_ETQ_PRODUTO, T.G_ETQ_VOLUME from TOTAIS_CONFERENCIA_MOV_ESTOQUE T left join PRODUTOS P "
        "on P.CODIGO = T.PRODUTO where T.ID = :ID order by P.DESCRICAO, T.PRODUTO",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(FID); },
        [&](db::TIBSQL& q) {
            FTotais.push_back({q.Fields(0)->AsString(), q.Fields(1)->AsString(), q.Fields(2)->AsString(),
                               q.Fields(3)->AsFloat(), q.Fields(4)->AsFloat(), q.Fields(5)->AsFloat(),
                               q.Fields(6)->AsInteger(), q.Fields(7)->AsInteger() != 0, q.Fields(8)->AsInteger() != 0});
        },
        FBancoDados);
}

// Returns true with a check loaded and false when the user declines. An open or finished check is
// taken up without a question; otherwise the movement's data is shown and must be confirmed before
// anything is written.
bool TDMConferenciaMovimentoEstoque::IniciarConferencia(int Tipo, int Numero) {
    // Kept for a resumed check as well: a line added by RegistrarLeitura is stored with this kind
    // and number.
    FTipo = Tipo;
    FNumero = Numero;
    const int id = LocalizarConferencia(Tipo, Numero);
    if (id > 0) {
        abrir(id);
        return true;
    }
    const TMovimento m = movimento(Tipo);
    bool achou = false;
    int destinatario = 0;
    std::string nome, dataHora;
    ConsultarLinhas(
        m.Cabecalho,
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            if (!m.TipoTexto.empty()) q.ParamByName("TIPO_TEXTO")->SetAsString(m.TipoTexto);
        },
        [&](db::TIBSQL& q) {
            achou = true;
            destinatario = q.Fields(0)->AsInteger();
            nome = rtl::Trim(q.Fields(4)->AsString());
            double dh = q.Fields(2)->IsNull() ? 0 : q.Fields(2)->AsDateTime();
            // A date-time is whole days plus a fraction, so subtracting the floor leaves the time
            // alone: noon adds 0.5 to the date.
            if (!q.Fields(3)->IsNull()) dh += q.Fields(3)->AsDateTime() - std::floor(q.Fields(3)->AsDateTime());
            dataHora = rtl::FormatDateTime("dd/mm/yyyy hh:nn", dh);
        },
        FBancoDados);
    // Also reached when the number exists but the header's conditions exclude it, as for a sale
    // with TIPO_ENTREGA 1.
    if (!achou) throw rtl::Exception(rtl::Format("Movimento '%d' não encontrado", {Numero}));
    const std::string texto = rtl::Format(
        "Iniciando a conferência do movimento de estoque:\r\n\r\nOrigem: %s\r\nNúmero: %d\r\nData/hora: "
        "%s\r\nDestinatário: %5.5d - %s\r\n\r\nDeseja continuar?",
        {OrigemMovimentoConferencia(Tipo), Numero, dataHora, destinatario, nome});
    if (!Confirmar(texto)) return false;
    criar(Tipo, Numero);
    return true;
}

// Writes the check, its lines, their totals and the log row in one transaction, then loads the
// result. A failure part way leaves no half-made check.
void TDMConferenciaMovimentoEstoque::criar(int Tipo, int Numero) {
    const TMovimento m = movimento(Tipo);
    // A generator is not undone by a rollback, so a failed creation leaves a gap in the numbers.
    const int id = GenID("GEN_CONFERENCIA_MOV_ESTOQUE_ID", 1, FBancoDados);
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, FBancoDados));
    // The header is selected from the movement itself, so recipient and address are the stored
    // ones. Without rfReplaceAll just the first "select " changes, which limits the header query
    // to one row. The volumes start at 0, and FinalizarConferencia refuses the check until they
    // are set.
    executar(q,
             "insert into CONFERENCIA_MOV_ESTOQUE (ID, EMPRESA_ID, DATA, HORA, DESTINATARIO, ENDERECO, CONFERENTE, "
             "SITUACAO, QUANT_VOLUMES) select :ID, 1, current_date, cast(localtimestamp as time), X.DEST, X.ENDER, "
             ":CONFERENTE, 0, 0 from (" +
                 rtl::StringReplace(m.Cabecalho, "select ", "select first 1 ", rtl::rfNone) +
                 ") as X (DEST, ENDER, D, H, N)",
             [&](db::TIBSQL& s) {
                 s.ParamByName("ID")->SetAsInteger(id);
                 s.ParamByName("CONFERENTE")->SetAsInteger(Usuario.Codigo);
                 s.ParamByName("NUMERO")->SetAsInteger(Numero);
                 if (!m.TipoTexto.empty()) s.ParamByName("TIPO_TEXTO")->SetAsString(m.TipoTexto);
             });
    // The movement's lines with a quantity; a delivery of two sales may bring
    // one item number twice, so an item already taken goes after the last.
    struct TOrigem {
        int Item;
        std::string Produto, Unidade;
        double Quant, Fator;
    };
    std::vector<TOrigem> origem;
    ConsultarLinhas(
        m.Linhas, [&](db::TIBSQL& s) { s.ParamByName("NUMERO")->SetAsInteger(Numero); },
        [&](db::TIBSQL& s) {
            // A line without quantity leaves nothing to count and would look like an added line,
            // whose expected quantity is 0.
            if (std::fabs(s.Fields(2)->AsFloat()) < Tolerancia) return;
            origem.push_back({s.Fields(0)->AsInteger(), s.Fields(1)->AsString(), s.Fields(3)->AsString(),
                              s.Fields(2)->AsFloat(), s.Fields(4)->IsNull() ? 1 : s.Fields(4)->AsFloat()});
        },
        FBancoDados);
    std::vector<int> usados;
    int maior = 0;
    // The highest number has to be known before numbering starts, or a replacement could collide
    // with a later line. Items 1, 2 and 1 become 1, 2 and 3.
    for (const TOrigem& o : origem) maior = std::max(maior, o.Item);
    for (const TOrigem& o : origem) {
        int item = o.Item;
        if (std::find(usados.begin(), usados.end(), item) != usados.end()) item = ++maior;
        usados.push_back(item);
        executar(q,
                 "insert into ITEM_CONFERENCIA_MOV_ESTOQUE (ID, ITEM, TIPO, CHAVE, PRODUTO, QUANT_PREVISTA, UNIDADE, "
                 "FATOR_UNIDADE, QUANT_AFERIDA) values (:ID, :ITEM, :TIPO, :CHAVE, :PRODUTO, :QUANT, :UNIDADE, :FATOR, 0)",
                 [&](db::TIBSQL& s) {
                     s.ParamByName("ID")->SetAsInteger(id);
                     s.ParamByName("ITEM")->SetAsInteger(item);
                     s.ParamByName("TIPO")->SetAsInteger(Tipo);
                     s.ParamByName("CHAVE")->SetAsString(std::to_string(Numero));
                     s.ParamByName("PRODUTO")->SetAsString(o.Produto);
                     s.ParamByName("QUANT")->SetAsFloat(o.Quant);
                     s.ParamByName("UNIDADE")->SetAsString(o.Unidade);
                     s.ParamByName("FATOR")->SetAsFloat(o.Fator);
                 });
        // Lines of one product and unit add up in a single totals row: 2 and 3 units of factor 12
        // are passed as 24 and 36 and give 5 expected.
        somarTotais(q, id, {item, o.Produto, "", o.Unidade, o.Fator, o.Quant, 0, "", ""}, o.Quant * o.Fator, 0);
    }
    q.Close();
    // Written in the same transaction, so the log row exists exactly when the check does.
    GravarLogTabela(*q.Transaction(), "CONFERENCIA_MOV_ESTOQUE", std::to_string(id), "I", Usuario.Codigo, 0, "");
    guarda.Commit();
    abrir(id);
}

// Takes one reading: finds the product, converts the quantity to base units, spreads it over the
// product's lines in memory and then writes the differences in one transaction. Remover takes the
// quantity away instead of adding it. Lines and totals are reread at the end.
void TDMConferenciaMovimentoEstoque::RegistrarLeitura(const std::string& Texto, bool Remover, double Quantidade) {
    if (!ConferenciaAberta()) throw rtl::Exception("Nenhum registro selecionado");
    std::string codigo = rtl::Trim(Texto);
    if (FConfig.HabilitarQuantidade) {
        // A quantity written in the text with an asterisk goes before the Quantidade argument.
        if (codigo.find('*') != std::string::npos) Quantidade = ExtrairQtdTexto(codigo);
        codigo = ExtrairProdutoTexto(codigo);
    }
    if (codigo.empty()) return;
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negatives.
    if (!(Quantidade > 0)) throw rtl::Exception(MsgQuantidadeInvalida);
    // The product read: the same look-up as the stock adjustment's reading.
    db::TIBDataSet qry;
    CriarTransacaoBD(qry, FBancoDados);
    qry.SelectSQL().SetText(SQLProdutoLido());
    qry.ParamByName("TABELA")->SetAsInteger(0);
    // The one text read is offered as code, barcode, description and reference, cut to 16, 14, 60
    // and 13 characters.
    qry.ParamByName("CODIGO")->SetAsString(rtl::Copy(codigo, 1, 16));
    qry.ParamByName("CODIGO_BARRAS")->SetAsString(rtl::Copy(codigo, 1, 14));
    qry.ParamByName("DESCRICAO")->SetAsString(rtl::Copy(codigo, 1, 60));
    qry.ParamByName("REFERENCIA")->SetAsString(rtl::Copy(codigo, 1, 13));
    qry.Open();
    qry.FetchAll();
    const std::string naoEncontrado = rtl::Format("%s '%s' não encontrado", {std::string("Produto"), codigo});
    if (qry.IsEmpty()) throw rtl::Exception(naoEncontrado);
    qry.First();
    // Several products may match, as with a description; the user then picks one, and without a
    // choice the reading is dropped silently.
    if (qry.RecordCount() > 1 && !SelecionarLinhaGrid(qry)) return;
    const std::string produto = qry.FieldByName("CODIGO")->AsString();
    // Set before the quantity is checked, so the product recognised is remembered even if the
    // reading is refused further down.
    FProdutoAtual = produto;
    FDescricaoProdutoAtual = rtl::Trim(qry.FieldByName("DESCRICAO")->AsString());
    // A null, zero or negative factor counts as 1, so the reading is not multiplied away.
    const double fatorLido = qry.FieldByName("FATOR_UNIDADE")->AsFloat() > 0 ? qry.FieldByName("FATOR_UNIDADE")->AsFloat() : 1;
    const std::string unidadeLida = qry.FieldByName("UNIDADE")->AsString();
    qry.Close();

    // The writing loop compares this copy with FLinhas by index, so until then no line may be
    // inserted, removed or moved in FLinhas. That is why a new line goes to novas.
    std::vector<TLinhaConferencia> antes = FLinhas;
    std::vector<size_t> doProduto;
    double aferidaBase = 0;
    for (size_t i = 0; i < FLinhas.size(); ++i)
        if (FLinhas[i].Produto == produto) {
            doProduto.push_back(i);
            aferidaBase += base(FLinhas[i], FLinhas[i].Aferida);
        }
    // From here on the reading is in base units, so it can be spread over lines of other units: 2
    // read with factor 12 are 24, which is 4 on a line of factor 6.
    double resto = Quantidade * fatorLido;
    std::vector<TLinhaConferencia> novas;
    if (doProduto.empty()) {
        // A product outside the check cannot be removed, and can be added only where the
        // configuration allows it.
        if (Remover || !FConfig.PermitirAdicionar) throw rtl::Exception(naoEncontrado);
        int maior = 0;
        for (const TLinhaConferencia& l : FLinhas) maior = std::max(maior, l.Item);
        // Expected 0 marks a line added during the check; whatever it holds counts as a difference
        // in FinalizarConferencia.
        novas.push_back({maior + 1, produto, "", unidadeLida, fatorLido, 0, Quantidade, "", ""});
    } else if (Remover) {
        // Tested against all lines of the product before any changes, so a removal that is too
        // large takes nothing.
        if (resto > aferidaBase + Tolerancia) throw rtl::Exception("Não é possível remover além da quantidade atual");
        // Looks first for a line measured above its expected quantity, then for the last line with
        // anything measured. With 5 and 5 expected and 5 and 3 measured, removing 4 takes 3 from
        // the second line and 1 from the first, leaving 4 and 0.
        while (resto > Tolerancia) {
            TLinhaConferencia* alvo = nullptr;
            for (size_t i : doProduto)
                if (FLinhas[i].Aferida > FLinhas[i].Prevista + Tolerancia) {
                    alvo = &FLinhas[i];
                    break;
                }
            if (!alvo)
                for (auto it = doProduto.rbegin(); it != doProduto.rend(); ++it)
                    if (FLinhas[*it].Aferida > Tolerancia) {
                        alvo = &FLinhas[*it];
                        break;
                    }
            // Rounding could leave a small rest with no line to take it from; without this the
            // loop would not end.
            if (!alvo) break;
            const double tira = std::min(resto, base(*alvo, alvo->Aferida));
            alvo->Aferida -= tira / alvo->Fator;
            // Turns a rounding residue into an exact zero before it is stored.
            if (std::fabs(alvo->Aferida) < Tolerancia) alvo->Aferida = 0;
            resto -= tira;
        }
    } else {
        // Fills incomplete lines in item order, each up to its expected quantity; once all are
        // complete the rest goes to the first line as surplus. With 5 and 5 expected and 4 and 0
        // measured, a reading of 8 gives 1 to the first, 5 to the second and the last 2 to the
        // first again: 7 and 5.
        while (resto > Tolerancia) {
            TLinhaConferencia* alvo = nullptr;
            for (size_t i : doProduto)
                if (FLinhas[i].Aferida < FLinhas[i].Prevista - Tolerancia) {
                    alvo = &FLinhas[i];
                    break;
                }
            double leva = resto;
            if (alvo) leva = std::min(resto, base(*alvo, alvo->Prevista - alvo->Aferida));
            else alvo = &FLinhas[doProduto.front()];
            // The line keeps its own unit, so the base quantity is divided by its factor again.
            alvo->Aferida += leva / alvo->Fator;
            resto -= leva;
        }
    }
    // Every changed line, its totals row and, for a line left empty, its
    // deletion: one transaction.
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, FBancoDados));
    for (size_t i = 0; i < FLinhas.size(); ++i) {
        const TLinhaConferencia& l = FLinhas[i];
        const TLinhaConferencia& a = antes[i];
        // Only lines this reading changed are written.
        if (std::fabs(l.Aferida - a.Aferida) < Tolerancia) continue;
        // A line copied from the movement has an expected quantity and stays with 0 measured; only
        // one added during the check can end here.
        const bool apagar = std::fabs(l.Prevista) < Tolerancia && std::fabs(l.Aferida) < Tolerancia;
        executar(q,
                 apagar ? "delete from ITEM_CONFERENCIA_MOV_ESTOQUE where ID = :ID and ITEM = :ITEM"
                        : "update ITEM_CONFERENCIA_MOV_ESTOQUE set QUANT_AFERIDA = :QUANT where ID = :ID and ITEM = :ITEM",
                 [&](db::TIBSQL& s) {
                     s.ParamByName("ID")->SetAsInteger(FID);
                     s.ParamByName("ITEM")->SetAsInteger(l.Item);
                     if (!apagar) s.ParamByName("QUANT")->SetAsFloat(l.Aferida);
                 });
        // Passes the change, not the new value, so it is negative for a removal. It runs for a
        // deleted line too, whose totals row must also go down.
        somarTotais(q, FID, l, 0, base(l, l.Aferida - a.Aferida));
    }
    // Holds at most one line, made when the product had none in the check.
    for (const TLinhaConferencia& l : novas) {
        executar(q,
                 "insert into ITEM_CONFERENCIA_MOV_ESTOQUE (ID, ITEM, TIPO, CHAVE, PRODUTO, QUANT_PREVISTA, UNIDADE, "
                 "FATOR_UNIDADE, QUANT_AFERIDA) values (:ID, :ITEM, :TIPO, :CHAVE, :PRODUTO, 0, :UNIDADE, :FATOR, :QUANT)",
                 [&](db::TIBSQL& s) {
                     s.ParamByName("ID")->SetAsInteger(FID);
                     s.ParamByName("ITEM")->SetAsInteger(l.Item);
                     // With the movement's kind and number the added line belongs to the same
                     // movement as the copied ones.
                     s.ParamByName("TIPO")->SetAsInteger(FTipo);
                     s.ParamByName("CHAVE")->SetAsString(std::to_string(FNumero));
                     s.ParamByName("PRODUTO")->SetAsString(l.Produto);
                     s.ParamByName("UNIDADE")->SetAsString(l.Unidade);
                     s.ParamByName("FATOR")->SetAsFloat(l.Fator);
                     s.ParamByName("QUANT")->SetAsFloat(l.Aferida);
                 });
        somarTotais(q, FID, l, 0, base(l, l.Aferida));
    }
    q.Close();
    guarda.Commit();
    // Reread instead of patched: the totals and their volumes were worked out by the database, and
    // deleted or added lines must show.
    Recarregar();
}

namespace {

// One statement on the check's row, with its audit row, committed.
void atualizarConferencia(db::TIBDatabase* bd, int ID, const std::string& Atribuicoes,
                          const std::function<void(db::TIBSQL&)>& Binder, const std::string& Justificativa,
                          int Supervisor) {
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, bd));
    // Atribuicoes is the set clause, given by the callers as fixed text; the values go in as
    // parameters through Binder.
    executar(q, "update CONFERENCIA_MOV_ESTOQUE set " + Atribuicoes + " where ID = :ID and EMPRESA_ID = 1",
             [&](db::TIBSQL& s) {
                 s.ParamByName("ID")->SetAsInteger(ID);
                 if (Binder) Binder(s);
             });
    q.Close();
    // A log row is written when there is a justification. Finishing and cancelling give one;
    // volumes, collector and notes pass an empty text and are not logged.
    if (!Justificativa.empty())
        GravarLogTabela(*q.Transaction(), "CONFERENCIA_MOV_ESTOQUE", std::to_string(ID), "A", Usuario.Codigo,
                        Supervisor, Justificativa);
    guarda.Commit();
}

// Decides who may finish a check with differences; applied to the current user first and then to
// the person who authorises.
bool liberaDiferenca(const TUsuario& u) { return u.Master != 0 || u.LiberarSEst; }

}  // namespace

// Sets the volumes of the whole check, apart from those kept per product in the totals. Does
// nothing unless the check is open, and a negative number is stored as 0.
void TDMConferenciaMovimentoEstoque::SetQuantidadeVolumes(int Volumes) {
    if (!ConferenciaAberta()) return;
    atualizarConferencia(FBancoDados, FID, "QUANT_VOLUMES = :VOLUMES",
                         [&](db::TIBSQL& s) { s.ParamByName("VOLUMES")->SetAsInteger(std::max(0, Volumes)); }, "", 0);
    FVolumes = std::max(0, Volumes);
}

// A positive code must exist in FUNCIONARIOS; 0 or less removes the collector by storing null.
// Ignored unless the check is open.
void TDMConferenciaMovimentoEstoque::SetColetador(int Codigo) {
    if (!ConferenciaAberta()) return;
    if (Codigo > 0) {
        bool achou = false;
        ConsultarLinhas(
            "select 1 from FUNCIONARIOS where CODIGO = :CODIGO",
            [&](db::TIBSQL& s) { s.ParamByName("CODIGO")->SetAsInteger(Codigo); },
            [&](db::TIBSQL&) { achou = true; }, FBancoDados);
        if (!achou)
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {std::string("Coletador"), std::to_string(Codigo)}));
    }
    atualizarConferencia(FBancoDados, FID, "COLETADOR = :COLETADOR",
                         [&](db::TIBSQL& s) {
                             if (Codigo > 0) s.ParamByName("COLETADOR")->SetAsInteger(Codigo);
                             else s.ParamByName("COLETADOR")->Clear();
                         },
                         "", 0);
    // Rereads the header so that the collector's name follows the new code.
    lerCabecalho();
}

// An unchanged text causes no write, and an empty one is stored as null. Ignored unless the check
// is open.
void TDMConferenciaMovimentoEstoque::SetObservacoes(const std::string& Texto) {
    if (!ConferenciaAberta() || Texto == FCabecalho.Observacoes) return;
    atualizarConferencia(FBancoDados, FID, "OBSERVACOES = :OBSERVACOES",
                         [&](db::TIBSQL& s) {
                             if (Texto.empty()) s.ParamByName("OBSERVACOES")->Clear();
                             else s.ParamByName("OBSERVACOES")->SetAsString(Texto);
                         },
                         "", 0);
    FCabecalho.Observacoes = Texto;
}

// Needs a loaded check but not an open one, so finished and cancelled checks can be printed as
// well.
void TDMConferenciaMovimentoEstoque::ImprimirDemonstrativo(bool Visualizar) {
    if (FID <= 0) throw rtl::Exception("Nenhum registro selecionado");
    TParametroArray p;
    AdicionarParametro(p, "ID", rtl::Variant(FID));
    DMRelatorio().Executar("ConfMovEstoque1", p, Visualizar);
}

// Answers true at once while no totals row is marked as having labels; after that, a further
// printing needs the authorisation of a master user.
bool TDMConferenciaMovimentoEstoque::AutorizarReimpressaoEtiquetas() {
    if (FID <= 0 || FTotais.empty()) throw rtl::Exception("Nenhum registro selecionado");
    const bool impressas = std::any_of(FTotais.begin(), FTotais.end(), [](const TTotalConferencia& t) {
        return t.EtiquetaProduto || t.EtiquetaVolume;
    });
    if (!impressas) return true;
    return AutorizarProdutos(rtl::Format("Reimpressão de etiquetas do movimento de estoque %d", {FID}),
                             [](const TUsuario& u) { return u.Master != 0; });
}

// Records which labels were generated for each product and unit, all in one transaction, and
// rereads the totals, on which AutorizarReimpressaoEtiquetas relies.
void TDMConferenciaMovimentoEstoque::ConsolidarEtiquetasGeradas(const std::vector<TTotalConferencia>& Novos) {
    if (FID <= 0) throw rtl::Exception("Nenhum registro selecionado");
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, FBancoDados));
    // A flag set before stays set, whatever the dialog left.
    for (const TTotalConferencia& n : Novos) {
        if (!n.EtiquetaProduto && !n.EtiquetaVolume) continue;
        // maxvalue keeps a stored 1 when the new flag is 0. The coalesce is needed because
        // maxvalue gives null as soon as one argument is null.
        executar(q,
                 "update TOTAIS_CONFERENCIA_MOV_ESTOQUE set G_ETQ_PRODUTO = maxvalue(coalesce(G_ETQ_PRODUTO, 0), "
                 ":PRODUTO_ETQ), G_ETQ_VOLUME = maxvalue(coalesce(G_ETQ_VOLUME, 0), :VOLUME_ETQ) where ID = :ID and "
                 "PRODUTO = :PRODUTO and upper(UNIDADE) = upper(:UNIDADE)",
                 [&](db::TIBSQL& s) {
                     s.ParamByName("PRODUTO_ETQ")->SetAsInteger(n.EtiquetaProduto ? 1 : 0);
                     s.ParamByName("VOLUME_ETQ")->SetAsInteger(n.EtiquetaVolume ? 1 : 0);
                     s.ParamByName("ID")->SetAsInteger(FID);
                     s.ParamByName("PRODUTO")->SetAsString(n.Produto);
                     s.ParamByName("UNIDADE")->SetAsString(n.Unidade);
                 });
    }
    q.Close();
    guarda.Commit();
    Recarregar();
}

// Prints the product labels and then the volume labels; a label number of 0 skips that kind. It
// does not set the printed flags, which is the work of ConsolidarEtiquetasGeradas.
void TDMConferenciaMovimentoEstoque::ImprimirEtiquetasConferencia(const std::vector<TTotalConferencia>& Totais,
                                                                  int EtiquetaProduto, int MedidasProduto,
                                                                  int EtiquetaVolume) {
    if (FID <= 0) throw rtl::Exception("Nenhum registro selecionado");
    const std::string s = "conferencia_movimento_estoque.";
    // Stored before printing, so both choices are kept as the next defaults even if the printing
    // fails.
    GravarConfiguracao(s + "etiqueta_produto", TipoConfigInteiro, rtl::Variant(EtiquetaProduto), FBancoDados);
    GravarConfiguracao(s + "etiqueta_volume", TipoConfigInteiro, rtl::Variant(EtiquetaVolume), FBancoDados);
    FConfig.EtiquetaProduto = EtiquetaProduto;
    FConfig.EtiquetaVolume = EtiquetaVolume;
    if (EtiquetaProduto > 0) {
        // Rows marked for product labels ask for as many labels as units measured, rounded to the
        // nearest whole number: 2.4 gives 2 and 2.5 gives 3.
        TItemEtiquetaArray itens;
        for (const TTotalConferencia& t : Totais)
            if (t.EtiquetaProduto) itens.push_back({t.Produto, static_cast<int>(std::lround(t.Aferida))});
        if (!itens.empty()) ImprimirEtiquetasProdutos(false, itens, 1, 1, EtiquetaProduto, MedidasProduto, false, "", false);
    }
    if (EtiquetaVolume > 0) {
        std::string relatorio;
        ConsultarLinhas(
            "select NOME_RELATORIO from ETIQ_RELATORIO where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(EtiquetaVolume); },
            [&](db::TIBSQL& q) { relatorio = rtl::Trim(q.Fields(0)->AsString()); }, FBancoDados);
        // A label number without a report name prints nothing and gives no message. The report
        // receives the check's ID, not the rows of Totais.
        if (!relatorio.empty()) {
            TParametroArray p;
            AdicionarParametro(p, "EMPRESA_ATUAL", rtl::Variant(1));
            AdicionarParametro(p, "ID", rtl::Variant(FID));
            AdicionarParametro(p, "LINHA", rtl::Variant(1));
            AdicionarParametro(p, "COLUNA", rtl::Variant(1));
            DMRelatorio().Executar(relatorio, p, false);
        }
    }
}

// Finishes an open check that has at least one volume. A difference needs both the configuration's
// permission and a user entitled to accept it. Returns false, with the check still open, when the
// authorisation is not enough.
bool TDMConferenciaMovimentoEstoque::FinalizarConferencia() {
    if (!ConferenciaAberta()) throw rtl::Exception("Nenhum registro selecionado");
    if (FVolumes < 1) throw rtl::Exception("Informe a quantidade de volumes");
    // Surplus and shortage both count, line by line, so one line's excess does not make up for
    // another's lack.
    const bool diferenca = std::any_of(FLinhas.begin(), FLinhas.end(), [](const TLinhaConferencia& l) {
        return std::fabs(l.Aferida - l.Prevista) > Tolerancia;
    });
    // Goes into the log row with the finishing; it stays 0 when no one else had to authorise.
    int supervisor = 0;
    if (diferenca) {
        const std::string texto = rtl::Format("Conferência de movimento de estoque %d com diferença", {FID});
        if (!FConfig.PermitirDiferenca) throw rtl::Exception(texto);
        if (!liberaDiferenca(Usuario)) {
            TUsuario autorizador;
            supervisor = AutorizacaoProdutos()(texto, std::string(), autorizador);
            // A code below 1 means that nobody authorised; the person who did must also have the
            // right to accept differences.
            if (supervisor < 1 || !liberaDiferenca(autorizador)) {
                ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtInformation, ui::mbOK);
                return false;
            }
        }
    }
    atualizarConferencia(FBancoDados, FID, "SITUACAO = 1", nullptr, "Conferência finalizada", supervisor);
    // Changed after the commit, so a failed write leaves the check open in memory too.
    FSituacao = 1;
    return true;
}

// Unlike the setters, this also accepts a finished check. The rows stay in the database, but
// LocalizarConferencia passes over state 2, so the next IniciarConferencia for the movement makes
// a new check.
bool TDMConferenciaMovimentoEstoque::CancelarConferencia() {
    if (FID <= 0) throw rtl::Exception("Nenhum registro selecionado");
    // The state is read again because it may have changed in the database since the check was
    // loaded.
    ConsultarLinhas(
        "select SITUACAO from CONFERENCIA_MOV_ESTOQUE where ID = :ID and EMPRESA_ID = 1",
        [&](db::TIBSQL& s) { s.ParamByName("ID")->SetAsInteger(FID); },
        [&](db::TIBSQL& s) { FSituacao = s.Fields(0)->AsInteger(); }, FBancoDados);
    if (FSituacao == 2) throw rtl::Exception("Conferência atual já está cancelada");
    if (!Confirmar("Confirma o cancelamento da conferência?")) return false;
    atualizarConferencia(FBancoDados, FID, "SITUACAO = 2", nullptr, "Conferência cancelada", 0);
    FSituacao = 2;
    return true;
}

}  // namespace quarv
