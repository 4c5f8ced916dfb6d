/*
 * Keeps the state of restaurant tables and their open orders. A table is a set of
 * "mesas.<n>.<key>" rows in CONFIGURACAO, one of which names its order in VENDAS, and TMesa is the
 * copy in memory that the methods read and update. TDMMesa opens an order, enters and removes its
 * items, and closes or discards it. Items and totals are written on trPedido and kept by retaining
 * commits, while trConsulta serves the reading of the order's header. The tip row exists only from
 * LancarGorjeta until the next removal, so the items' sum is kept without it. Methods that change
 * TMesa in memory rely on the caller to run GravarMesa.
 */
#include "business/sales/MesaDados.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <map>

#include "business/sales/CalculosVenda.h"
#include "business/sales/VendasDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Dialogs.h"
#include "registers/ConsultaProdutoVenda.h"

namespace quarv {

using rtl::Currency;

namespace {

// One order with its items and its tip summed apart. The inner join means that an order whose
// attendant has no row in PESSOAS is not found, and its table is then treated as free.
const char* const SQLAtendimento =
    "select V.NUMERO, V.TIPO, V.DATA, V.HORA, V.CLIENTE, V.FUNCIONARIO, VN.NOME_RAZAOSOCIAL NOME_ATENDENTE, V.PRAZO,\n"
    "  V.SUBTOTAL, V.PDESCONTO, V.VDESCONTO, V.CREDITOTROCAS, V.TOTALGERAL, V.TRANSPORTADOR, V.OBS_CUPOM,\n"
    "  V.NUMCTRLVEND, V.TIPO_ENTREGA,\n"
    "  (select sum(I.VALORTOTAL) from ITVENDA I where I.NUMERO = V.NUMERO and I.PRODUTO <> :ITEM_GORJETA) VALOR_ITENS,\n"
    "  (select sum(I.VALORTOTAL) from ITVENDA I where I.NUMERO = V.NUMERO and I.PRODUTO = :ITEM_GORJETA) VALOR_GORJETA,\n"
    "  (select sum(A.VALOR_RECEBIDO) from VENDA_AVISTA A where A.NUMERO = V.NUMERO) VALOR_RECEBIDO,\n"
    "  (select count(*) from VENDA_AVISTA A where A.NUMERO = V.NUMERO) QTD_PAGAMENTOS\n"
    "from VENDAS V inner join PESSOAS VN on VN.CODIGO = V.FUNCIONARIO\n"
    "where V.NUMERO = :NUMERO";

// The open orders the tables' keys name ("mesas.<n>.pedido_id"), each with
// the tip item of its table left out of the items' sum.
const char* const SQLAtendimentosMesas =
    "select C.NOME, V.NUMERO, V.TIPO, V.DATA, V.HORA, V.FUNCIONARIO, VN.NOME_RAZAOSOCIAL NOME_ATENDENTE, V.VDESCONTO,\n"
    "  V.OBS_CUPOM, V.NUMCTRLVEND,\n"
    "  (select sum(I.VALORTOTAL) from ITVENDA I where I.NUMERO = V.NUMERO\n"
    "     and I.PRODUTO is distinct from G.VALOR) VALOR_ITENS,\n"
    "  (select sum(A.VALOR_RECEBIDO) from VENDA_AVISTA A where A.NUMERO = V.NUMERO) VALOR_RECEBIDO,\n"
    "  (select count(*) from VENDA_AVISTA A where A.NUMERO = V.NUMERO) QTD_PAGAMENTOS\n"
    "from CONFIGURACAO C\n"
    "inner join VENDAS V on V.NUMERO = iif(trim(C.VALOR) similar to '[0-9]{1,9}', cast(trim(C.VALOR) as integer), null)\n"
    "inner join PESSOAS VN on VN.CODIGO = V.FUNCIONARIO\n"
    "left join CONFIGURACAO G on G.NOME = substring(C.NOME from 1 for char_length(C.NOME) - 9) || 'item_gorjeta'\n"
    "where C.NOME starting with 'mesas.' and C.NOME like 'mesas.%.pedido_id'";

// A null database means the main one.
db::TIBDatabase* BancoOuPrincipalMesas(db::TIBDatabase* bd) { return bd ? bd : GetBancoDados(); }

// DESCRICAO comes from PRODUTOS and is there for display; it is not among the columns written
// back. The order by ITEM matters, as the highest item number is taken from the last row.
const char* const SQLItens =
    "select I.NUMERO, I.ITEM, I.PRODUTO, P.DESCRICAO, I.QUANT, I.UNIDADE, I.FATOR_UNIDADE, I.VALORUNIT, I.VALORTOTAL,\n"
    "  I.CUSTO_MEDIO, I.VALORNORMAL, I.VALORAUT, I.VALORORIG, I.VDESCONTO, I.PDESCONTO, I.COMISSAO, I.VALOR_COMISSAO\n"
    "from ITVENDA I inner join PRODUTOS P on P.CODIGO = I.PRODUTO\n"
    "where I.NUMERO = :NUMERO order by I.ITEM";

// The insert and update statements are both generated from this list. Names must be parted by
// exactly a comma and one blank, which is what the constructor splits on.
const char* const ColunasItem =
    "NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, CUSTO_MEDIO, VALORNORMAL, VALORAUT, "
    "VALORORIG, PDESCONTO, COMISSAO, VALOR_COMISSAO";

// The key names of a table and what each holds.
const char* const ChavePedido = "pedido_id";
const char* const ChaveSituacao = "situacao";
const char* const ChavePagantes = "qtd_pagantes";
const char* const ChaveTaxa = "taxa_gorjeta";
const char* const ChaveItem = "item_gorjeta";
const char* const ChaveAdicionar = "adicionar_gorjeta";

// With nowait, a row held by another station raises an error at once instead of blocking the
// screen, and conflito depends on getting that error. The parameters are cleared first so that the
// list is not added to an earlier one.
void prepararTransacao(db::TIBTransaction& t, db::TIBDatabase* bd) {
    t.SetDefaultDatabase(bd);
    t.Params().Clear();
    for (const char* p : {"read_committed", "rec_version", "nowait"}) t.Params().Add(p);
}

// A rate that cannot be read counts as 0, so one bad setting does not keep the table from loading.
double lerTaxa(const std::string& texto) {
    try {
        return TextoConfiguracaoParaDecimal(texto);
    } catch (const std::exception&) {
        return 0;
    }
}

// True when another station got there first: either it holds or has changed the row, or it has
// inserted the same key.
bool conflito(const db::EIBError& e) {
    return e.IsUpdateConflict() || e.HasCode(db::isc::unique_key_violation) || e.HasCode(db::isc::no_dup);
}

std::string mensagemOcupada(int mesa) { return rtl::Format("Mesa %2.2d já está ocupada", {mesa}); }

}  // namespace

// Chave(3, "pedido_id") gives "mesas.3.pedido_id". With an empty name it gives the prefix
// "mesas.3.", whose final dot keeps table 1 from matching table 10.
std::string TDMMesa::Chave(int Mesa, const char* Nome) { return "mesas." + std::to_string(Mesa) + "." + Nome; }

// Sets the whole stored state of the table. A key that is absent or no number counts as 0 or
// empty, so a table never saved reads as having no order.
void AplicarChavesMesa(TMesa& Mesa, const std::map<std::string, std::string>& Valores) {
    auto valor = [&](const char* chave) {
        auto it = Valores.find(chave);
        return it == Valores.end() ? std::string() : it->second;
    };
    Mesa.PedidoID = rtl::StrToIntDef(rtl::Trim(valor(ChavePedido)), 0);
    Mesa.Situacao = rtl::StrToIntDef(rtl::Trim(valor(ChaveSituacao)), 0);
    Mesa.QtdPagantes = rtl::StrToIntDef(rtl::Trim(valor(ChavePagantes)), 0);
    // The flag before the rate: the rate is kept only with the flag on.
    Mesa.SetAdicionarGorjeta(rtl::StrToIntDef(rtl::Trim(valor(ChaveAdicionar)), 0) != 0);
    Mesa.SetTaxaGorjeta(lerTaxa(valor(ChaveTaxa)));
    Mesa.ItemGorjeta = valor(ChaveItem);
}

// Fills the table from its order's row. Campo hides where the row comes from, so one table
// (TIBQuery) and all tables (TIBSQL) share these rules. It is not called when Encontrado is false.
void PreencherAtendimentoMesa(TMesa& Mesa, const std::function<db::TField*(const char*)>& Campo, bool Encontrado) {
    const std::string tipo = Encontrado ? rtl::Trim(Campo("TIPO")->AsString()) : std::string();
    // IniciarAtendimento creates orders as "M"; "P" also counts as open. With another type, or no
    // row at all, the table no longer has an order.
    if (tipo != "P" && tipo != "M") {
        // Closed or removed elsewhere: free, in memory only.
        Mesa.Limpar();
        return;
    }
    Mesa.Funcionario = Campo("FUNCIONARIO")->AsInteger();
    Mesa.NomeAtendente = TMesa::NomeCurto(Campo("NOME_ATENDENTE")->AsString());
    // Date and time are stored in two columns, so the day is taken from one and the time of day
    // from the other.
    Mesa.DataHoraChegada = rtl::DateOf(Campo("DATA")->AsDateTime()) + rtl::TimeOf(Campo("HORA")->AsDateTime());
    Mesa.ValorItens = Campo("VALOR_ITENS")->AsCurrency();
    Mesa.Identificacao = rtl::Trim(Campo("OBS_CUPOM")->AsString());
    Mesa.QtdPagamentos = Campo("QTD_PAGAMENTOS")->AsInteger();
    Mesa.ValorRecebido = Campo("VALOR_RECEBIDO")->AsCurrency();
    Mesa.ValorDesconto = Campo("VDESCONTO")->AsCurrency();
    // The reverse of what IniciarAtendimento stores: the text when there is one, otherwise the
    // number. A comanda "123" was kept as a number only and comes back from there.
    if (Mesa.Identificacao.empty() && !Campo("NUMCTRLVEND")->IsNull())
        Mesa.Identificacao = Campo("NUMCTRLVEND")->AsString();
}

// Loads many tables with two statements, one for the keys and one for the open orders, instead of
// one pair per table. The table numbers must differ: for two objects with the same number only the
// last receives the keys.
void LerMesas(const std::vector<TMesa*>& Mesas, db::TIBDatabase* bd) {
    std::map<int, TMesa*> porNumero;
    for (TMesa* m : Mesas) porNumero[m->Numero()] = m;
    // "mesas.<n>.<key>": the table and the key.
    auto mesaDaChave = [&](const std::string& nome, std::string* chave = nullptr) -> TMesa* {
        // For "mesas.12.pedido_id" the dots are at 5 and 8, giving table 12 and key "pedido_id".
        // Names with fewer or more than two dots are passed over.
        const size_t a = nome.find('.'), b = nome.find('.', a + 1);
        if (a == std::string::npos || b == std::string::npos || nome.find('.', b + 1) != std::string::npos)
            return nullptr;
        int n = 0;
        if (!rtl::TryStrToInt(nome.substr(a + 1, b - a - 1), n)) return nullptr;
        auto it = porNumero.find(n);
        // A table that exists in the settings but was not asked for.
        if (it == porNumero.end()) return nullptr;
        if (chave) *chave = nome.substr(b + 1);
        return it->second;
    };
    auto tr = NovaTransacao(bd);
    db::TTransactionGuard guarda(*tr);
    db::TIBSQL q(BancoOuPrincipalMesas(bd), tr.get());
    std::map<TMesa*, std::map<std::string, std::string>> valores;
    // Makes an entry for each table, even without keys, so that those too go through
    // AplicarChavesMesa and lose any old state.
    for (TMesa* m : Mesas) valores[m];
    q.SQL().SetText("select NOME, VALOR from CONFIGURACAO where NOME starting with 'mesas.'");
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        std::string chave;
        if (TMesa* m = mesaDaChave(q.Fields(0)->AsString(), &chave)) valores[m][chave] = q.Fields(1)->AsString();
    }
    q.Close();
    for (auto& [m, v] : valores) AplicarChavesMesa(*m, v);
    // Tables whose keys name an order. Each is struck off when its order is found, and what is
    // left has lost its order.
    std::map<int, TMesa*> abertas;
    for (TMesa* m : Mesas)
        if (m->PedidoID > 0) abertas[m->Numero()] = m;
    if (!abertas.empty()) {
        // Every open order of the tables with its sums, in one statement.
        q.SQL().SetText(SQLAtendimentosMesas);
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            TMesa* m = mesaDaChave(q.FieldByName("NOME")->AsString());
            // The key is read again by this statement and may name another order than before. Such
            // a row is skipped, and the table ends up cleared with the ones not found.
            if (!m || m->PedidoID != q.FieldByName("NUMERO")->AsInteger()) continue;
            PreencherAtendimentoMesa(*m, [&](const char* c) { return q.FieldByName(c); }, true);
            abertas.erase(m->Numero());
        }
        q.Close();
        // The orders no longer there.
        for (auto& [n, m] : abertas) m->Limpar();
    }
    guarda.Commit();
}

// Sets up the queries without opening them. The items and the product search run on trPedido, the
// order's header on trConsulta.
TDMMesa::TDMMesa(ui::TComponent* AOwner, db::TIBDatabase* bd)
    : ui::TComponent(AOwner), FBancoDados(bd ? bd : GetBancoDados()) {
    SetName("DMMesa");
    prepararTransacao(trPedido, FBancoDados);
    prepararTransacao(trConsulta, FBancoDados);
    qryAtendimento.SetDatabase(FBancoDados);
    qryAtendimento.SetTransaction(&trConsulta);
    qryAtendimento.SQL().SetText(SQLAtendimento);
    qryItem.SetDatabase(FBancoDados);
    qryItem.SetTransaction(&trPedido);
    qryItem.SelectSQL().SetText(SQLItens);
    std::string valores = ColunasItem;
    // Turns "NUMERO, ITEM" into ":NUMERO, :ITEM", with one parameter named after each column.
    valores = ":" + rtl::StringReplace(valores, ", ", ", :", rtl::rfReplaceAll);
    qryItem.InsertSQL().SetText(std::string("insert into ITVENDA (") + ColunasItem + ") values (" + valores + ")");
    std::string sets;
    for (const std::string& c : rtl::SplitString(ColunasItem, ", "))
        sets += (sets.empty() ? "" : ", ") + c + " = :" + c;
    // The OLD_ parameters take the values from before the edit, so the right row is found even if
    // its key fields change.
    qryItem.ModifySQL().SetText("update ITVENDA set " + sets + " where NUMERO = :OLD_NUMERO and ITEM = :OLD_ITEM");
    qryItem.DeleteSQL().SetText("delete from ITVENDA where NUMERO = :OLD_NUMERO and ITEM = :OLD_ITEM");
    qryItem.AfterOpen = [this](db::TDataSet& d) {
        d.FieldByName("QUANT")->DisplayFormat = ",0.###";
        d.FieldByName("VALORUNIT")->DisplayFormat = ",0.00##";
        d.FieldByName("VALORTOTAL")->DisplayFormat = ",0.00";
        d.FieldByName("VDESCONTO")->DisplayFormat = ",0.00";
        // The rows are in ITEM order, so the last one has the highest number; novoItem continues
        // from there. The cursor then goes back to the first row for display.
        d.Last();
        FMaiorItem = d.IsEmpty() ? 0 : d.FieldByName("ITEM")->AsInteger();
        d.First();
    };
    qryProduto.SetDatabase(FBancoDados);
    qryProduto.SetTransaction(&trPedido);
    qryProduto.SQL().SetText(SQLConsultaProdutoVenda);
    // Without checks, so that the module can be created, and tables shown, before the defaults are
    // configured.
    carregarPadroes(false);
}

TDMMesa::~TDMMesa() {
    // Dropped first, so that nothing below can call into a window that is already gone.
    OnProdutoLocalizado = nullptr;
    // Each change of the table is committed as it is made: what is still
    // open when the tile goes is half-done work, and goes with it.
    for (db::TIBTransaction* t : {&trPedido, &trConsulta}) db::RollbackQuietly(*t);
}

// Loads the default client with its payment term and address for new orders. With verificar it
// throws at the first one missing; without it, missing values simply stay 0.
void TDMMesa::carregarPadroes(bool verificar) {
    TParametros p(FBancoDados);
    FClientePadrao = p.GetClientePadraoVenda();
    if (verificar && FClientePadrao == 0)
        throw rtl::Exception(
            "Não há cliente padrão para nova venda configurado. Acesse o menu Manutenção -> Parâmetros e defina um "
            "cliente padrão.");
    std::string nome;
    // Cleared beforehand because the query may return no row, and the values of an earlier client
    // must not survive that.
    FPrazoPadrao = FEnderecoPadrao = 0;
    ConsultarLinhas(
        "select C.PADPRAZO, P.ENDERECO, P.NOME_RAZAOSOCIAL from PESSOAS P left join CLIENTES C on C.CODIGO = P.CODIGO "
        "where P.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(FClientePadrao); },
        [&](db::TIBSQL& q) {
            FPrazoPadrao = q.Fields(0)->AsInteger();
            FEnderecoPadrao = q.Fields(1)->AsInteger();
            nome = q.Fields(2)->AsString();
        },
        FBancoDados);
    if (!verificar) return;
    if (FPrazoPadrao == 0)
        throw rtl::Exception(rtl::Format("Não há prazo padrão definido para iniciar novo pedido. Configure o prazo "
                                         "padrão no cadastro do cliente %d - %s",
                                         {FClientePadrao, nome}));
    if (FEnderecoPadrao == 0)
        throw rtl::Exception(rtl::Format("Não há endereço padrão definido para iniciar novo pedido. Configure o "
                                         "endereço no cadastro do cliente %d - %s",
                                         {FClientePadrao, nome}));
}

// The commit is the work: the order's data sets stay open on its transaction,
// and each change of the table is kept by a retaining commit.
void TDMMesa::commit() {
    // Does nothing when no transaction is running, so callers need not check.
    if (trPedido.InTransaction()) trPedido.CommitRetaining();
}

// Reads one table afresh. True means that the keys name no order. False is returned even when the
// order proved to be closed and the table was cleared, so callers should look at PedidoID.
bool TDMMesa::LerMesa(TMesa& Mesa) {
    const std::string prefixo = Chave(Mesa.Numero(), "");
    std::map<std::string, std::string> valores;
    ConsultarLinhas(
        "select NOME, VALOR from CONFIGURACAO where NOME starting with :PREFIXO",
        [&](db::TIBSQL& q) { q.ParamByName("PREFIXO")->SetAsString(prefixo); },
        [&](db::TIBSQL& q) {
            const std::string nome = q.Fields(0)->AsString();
            // "mesas.1." also starts the keys of no other table: the rest has no dot.
            if (nome.find('.', prefixo.size()) == std::string::npos)
                valores[nome.substr(prefixo.size())] = q.Fields(1)->AsString();
        },
        FBancoDados);
    AplicarChavesMesa(Mesa, valores);
    if (Mesa.PedidoID == 0) return true;
    // If the reading throws, the guard undoes the transaction instead of leaving it open.
    db::TTransactionGuard leitura(trConsulta);
    qryAtendimento.Close();
    qryAtendimento.ParamByName("NUMERO")->SetAsInteger(Mesa.PedidoID);
    qryAtendimento.ParamByName("ITEM_GORJETA")->SetAsString(Mesa.ItemGorjeta);
    qryAtendimento.Open();
    PreencherAtendimentoMesa(Mesa, [&](const char* c) { return qryAtendimento.FieldByName(c); },
                             !qryAtendimento.IsEmpty());
    qryAtendimento.Close();
    leitura.Commit();
    return false;
}

// Writes the six keys in one transaction, so that another station never reads half of a change. It
// is a transaction of its own, so that work pending on the order is not committed along with it.
void TDMMesa::GravarMesa(TMesa& Mesa) {
    auto tr = NovaTransacao(FBancoDados);
    db::TTransactionGuard guarda(*tr);
    const int n = Mesa.Numero();
    GravarConfiguracaoNaTransacao(*tr, Chave(n, ChavePedido), TipoConfigInteiro, rtl::Variant(Mesa.PedidoID), true,
                                  rtl::Variant(0));
    GravarConfiguracaoNaTransacao(*tr, Chave(n, ChavePagantes), TipoConfigInteiro, rtl::Variant(Mesa.QtdPagantes),
                                  true, rtl::Variant(0));
    GravarConfiguracaoNaTransacao(*tr, Chave(n, ChaveSituacao), TipoConfigInteiro, rtl::Variant(Mesa.Situacao), true,
                                  rtl::Variant(0));
    GravarConfiguracaoNaTransacao(*tr, Chave(n, ChaveTaxa), TipoConfigDecimal, rtl::Variant(Mesa.TaxaGorjeta()), true,
                                  rtl::Variant(0.0));
    GravarConfiguracaoNaTransacao(*tr, Chave(n, ChaveItem), TipoConfigTexto, rtl::Variant(Mesa.ItemGorjeta), true,
                                  rtl::Variant(std::string()));
    // Stored as 1 or 0; AplicarChavesMesa takes any number but 0 as on.
    GravarConfiguracaoNaTransacao(*tr, Chave(n, ChaveAdicionar), TipoConfigBooleano,
                                  rtl::Variant(Mesa.AdicionarGorjeta() ? 1 : 0), true, rtl::Variant(0));
    guarda.Commit();
}

// Returns a reference to one shared function, so assigning to it changes the clock for all
// modules. The default asks the database server, which gives every station the same time.
std::function<rtl::TDateTime(db::TIBDatabase*)>& RelogioServidorMesas() {
    static std::function<rtl::TDateTime(db::TIBDatabase*)> relogio = [](db::TIBDatabase* bd) {
        return DataHoraServidor(bd);
    };
    return relogio;
}

// Opens an order for a free table. The table's key and the new order are written in one
// transaction, so there is no order without its table and no table naming a missing order. The
// caller fills in attendant, arrival time and comanda beforehand.
void TDMMesa::IniciarAtendimento(TMesa& Mesa) {
    if (Mesa.PedidoID > 0) throw rtl::Exception("Atendimento já iniciado");
    const rtl::TDateTime agora = RelogioServidorMesas()(FBancoDados);
    FTotalDesconto = Currency();
    // Checked before a number is drawn, so that a missing default does not use one up.
    carregarPadroes(true);
    TParametros p(FBancoDados);
    // Generators are not undone by a rollback: a start refused further down leaves a gap in the
    // numbers.
    const int numero = GenID("GEN_VENDAS_NUMERO", 1, FBancoDados);
    // The rate is kept only while the tip flag is on, so the flag has to be set before this call.
    Mesa.SetTaxaGorjeta(p.GetTaxaGorjeta());
    Mesa.ItemGorjeta = p.GetItemGorjeta();
    Mesa.QtdPagantes = 1;
    const int n = Mesa.Numero();
    try {
        db::TTransactionGuard guarda(trPedido);
        db::TIBSQL q(FBancoDados, &trPedido);
        // The table taken by another station meanwhile: its key, read and
        // locked (or written) on this transaction, refuses the start.
        try {
            // The lock is held until the transaction ends, so two stations cannot both find the
            // table free. When the key has no row yet there is nothing to lock, and the write
            // below collides on the key instead.
            q.SQL().SetText("select VALOR from CONFIGURACAO where NOME = :NOME with lock");
            q.ParamByName("NOME")->SetAsString(Chave(n, ChavePedido));
            q.ExecQuery();
            const bool ocupada = !q.Eof() && rtl::StrToIntDef(rtl::Trim(q.Fields(0)->AsString()), 0) > 0;
            q.Close();
            if (ocupada) throw rtl::Exception(mensagemOcupada(n));
            GravarConfiguracaoNaTransacao(trPedido, Chave(n, ChavePedido), TipoConfigInteiro, rtl::Variant(numero),
                                          true, rtl::Variant(0));
        } catch (const db::EIBError& e) {
            // Losing the race is reported in the same words as a table found occupied; other
            // database errors pass unchanged.
            if (conflito(e)) throw rtl::Exception(mensagemOcupada(n));
            throw;
        }
        std::string digitos;
        for (char c : Mesa.Identificacao)
            if (std::isdigit(static_cast<unsigned char>(c))) digitos += c;
        // At most 18 digits are converted, which always fits in 64 bits. "A-12" gives 12, and a
        // comanda without digits gives 0.
        const int64_t controle = digitos.empty() ? 0 : rtl::StrToInt64Def(digitos.substr(0, 18), 0);
        // The column takes a 32-bit number. A larger one is stored as 0, and the text in OBS_CUPOM
        // keeps the comanda.
        const bool cabe = controle <= INT_MAX;
        const rtl::TDateTime chegada = rtl::TimeOf(Mesa.DataHoraChegada);
        rtl::TDateTime data = rtl::DateOf(agora);
        // Arrival has no date of its own. A time later than the present one must be from the day
        // before: arrival 23:50 entered at 00:10 belongs to yesterday.
        if (rtl::TimeOf(agora) < chegada) data = rtl::IncDay(data, -1);
        q.SQL().SetText(
            "insert into VENDAS (NUMERO, DATA, HORA, TIPO, NUMCTRLVEND, CLIENTE, ENDERECO, FUNCIONARIO, PRAZO, TIPOCOM, "
            "SUBTOTAL, PDESCONTO, VDESCONTO, CREDITOTROCAS, TIPO_ENTREGA, TRANSPORTADOR, OBS_CUPOM) values (:NUMERO, "
            ":DATA, :HORA, :TIPO, :NUMCTRLVEND, :CLIENTE, :ENDERECO, :FUNCIONARIO, :PRAZO, :TIPOCOM, :SUBTOTAL, "
            ":PDESCONTO, :VDESCONTO, :CREDITOTROCAS, :TIPO_ENTREGA, :TRANSPORTADOR, :OBS_CUPOM)");
        q.ParamByName("NUMERO")->SetAsInteger(numero);
        q.ParamByName("DATA")->SetAsDate(data);
        q.ParamByName("HORA")->SetAsTime(chegada);
        // The type of an open table order; LiberarMesa deletes orders of this type only.
        q.ParamByName("TIPO")->SetAsString("M");
        const std::string comanda = rtl::Trim(Mesa.Identificacao);
        if (comanda.empty()) {
            q.ParamByName("NUMCTRLVEND")->Clear();
            q.ParamByName("OBS_CUPOM")->Clear();
        } else {
            q.ParamByName("NUMCTRLVEND")->SetAsInteger(cabe ? static_cast<int>(controle) : 0);
            // The text is stored only when the number alone would not give it back. "12" needs
            // none, while "0012" and "A-12" both become 12 and so keep their text, cut to 40
            // characters.
            if (cabe && comanda == std::to_string(controle)) q.ParamByName("OBS_CUPOM")->Clear();
            else q.ParamByName("OBS_CUPOM")->SetAsString(rtl::Copy(comanda, 1, 40));
        }
        q.ParamByName("CLIENTE")->SetAsInteger(FClientePadrao);
        q.ParamByName("ENDERECO")->SetAsInteger(FEnderecoPadrao);
        q.ParamByName("FUNCIONARIO")->SetAsInteger(Mesa.Funcionario);
        q.ParamByName("PRAZO")->SetAsInteger(FPrazoPadrao);
        q.ParamByName("TIPOCOM")->Clear();
        q.ParamByName("TRANSPORTADOR")->Clear();
        for (const char* c : {"SUBTOTAL", "PDESCONTO", "VDESCONTO", "CREDITOTROCAS"})
            q.ParamByName(c)->SetAsCurrency(Currency());
        q.ParamByName("TIPO_ENTREGA")->SetAsInteger(0);
        q.ExecQuery();
        q.Close();
        // On the same transaction, so the audit row exists only if the order does.
        GravarLogTabela(trPedido, "VENDAS", std::to_string(numero), "I", Usuario.Codigo, 0, "");
        guarda.Commit();
        // Set only after the commit, so the table in memory never names an order that was rolled
        // back.
        Mesa.PedidoID = numero;
    } catch (const std::exception& e) {
        // The start failed, so the table goes back to having no order before the error is passed
        // on.
        Mesa.PedidoID = 0;
        try {
            // A failure to write the log is swallowed, so that the caller receives the original
            // error and not this one.
            GravarLog(rtl::Format("[%s] %s.%s [%d]: %s", {"E", Name(), "IniciarAtendimento", n, e.what()}));
        } catch (const std::exception&) {
        }
        throw;
    }
}

// Opens the order's header and takes over its discount total, which AtualizarTotaisPedido writes
// back later. Skipping this would overwrite the stored discount with an old value.
void TDMMesa::abrirAtendimento(TMesa& Mesa) {
    trConsulta.EnsureStarted();
    qryAtendimento.Close();
    qryAtendimento.ParamByName("NUMERO")->SetAsInteger(Mesa.PedidoID);
    qryAtendimento.ParamByName("ITEM_GORJETA")->SetAsString(Mesa.ItemGorjeta);
    qryAtendimento.Open();
    FTotalDesconto = qryAtendimento.IsEmpty() ? Currency() : qryAtendimento.FieldByName("VDESCONTO")->AsCurrency();
}

// Opens the items for editing; the table must be marked occupied and have an order. A tip row left
// by an earlier printout or payment is removed, since the tip is worked out afresh when needed.
void TDMMesa::AbrirAtendimento(TMesa& Mesa) {
    if (Mesa.Situacao != SituacaoMesaOcupada || Mesa.PedidoID <= 0)
        throw rtl::Exception("Não há atendimento aberto para esta mesa");
    abrirAtendimento(Mesa);
    trPedido.EnsureStarted();
    qryItem.Close();
    qryItem.ParamByName("NUMERO")->SetAsInteger(Mesa.PedidoID);
    qryItem.Open();
    RemoverItemGorjeta(Mesa);
}

// Looks the text up as code, barcode, description and reference at once. On success qryProduto
// stays on the chosen product, and callers read its price and unit from there. It throws when
// nothing is found, and returns false when the choice was cancelled, which callers treat as a
// quiet stop.
bool TDMMesa::LocalizarProduto(const std::string& Texto, bool& Cancelar) {
    Cancelar = false;
    trPedido.EnsureStarted();
    qryProduto.Close();
    qryProduto.ParamByName("TABELA")->SetAsInteger(0);
    for (const char* c : {"CODIGO", "CODIGO_ORIGINAL"}) qryProduto.ParamByName(c)->SetAsString(rtl::Copy(Texto, 1, 16));
    for (const char* c : {"CODIGO_BARRAS", "CODIGO_BARRAS_ORIGINAL"})
        qryProduto.ParamByName(c)->SetAsString(rtl::Copy(Texto, 1, 14));
    // The trailing % makes the text a pattern for the beginning of a description.
    qryProduto.ParamByName("DESCRICAO")->SetAsString(rtl::Copy(Texto, 1, 60) + "%");
    for (const char* c : {"REFERENCIA", "REFERENCIA_ORIGINAL"})
        qryProduto.ParamByName(c)->SetAsString(rtl::Copy(Texto, 1, 13));
    qryProduto.Open();
    struct {
        const char* campo;
        const char* rotulo;
        const char* formato;
    } const rotulos[] = {{"CODIGO", "Código", ""},
                         {"DESCRICAO", "Descrição", ""},
                         {"UNIDADE", "Un.", ""},
                         {"DESCSECAO", "Seção", ""},
                         {"VALOR", "Preço R$", ",0.00##"},
                         {"PMEDIO", "Preço médio R$", ",0.00##"},
                         {"NCM_VALIDO", "NCM válido", ""},
                         {"FRACIONADO", "Fracionado", ""},
                         {"FATOR_UNIDADE", "Fator unitário", ""},
                         {"FATOR_UNIDADE_PRODUTO", "Fator unitário do produto", ""}};
    // The captions are for the selection grid. FindField gives null for a column the query does
    // not have, and that one is skipped.
    for (const auto& r : rotulos)
        if (db::TField* f = qryProduto.FindField(r.campo)) {
            f->SetDisplayLabel(r.rotulo);
            if (*r.formato) f->DisplayFormat = r.formato;
        }
    if (qryProduto.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {std::string("Código"), Texto}));
    // The listener may move the cursor to another row or cancel. With no listener the first
    // product found is taken.
    if (OnProdutoLocalizado) OnProdutoLocalizado(qryProduto, Texto, Cancelar);
    return !Cancelar;
}

bool TDMMesa::ValidarComanda(const std::string&, std::string& Mensagem) {
    Mensagem.clear();
    return true;
}

void TDMMesa::postarItem() {
    qryItem.Post();
    commit();
    // max, because editing an older item must not lower the highest number.
    FMaiorItem = std::max(FMaiorItem, qryItem.FieldByName("ITEM")->AsInteger());
}

// Deletes the current item. Its discount is read first, as the cursor is on another row
// afterwards, and is taken off the total only once the deletion is committed.
void TDMMesa::excluirItem() {
    const Currency desconto = qryItem.FieldByName("VDESCONTO")->AsCurrency();
    qryItem.Delete();
    commit();
    FTotalDesconto = FTotalDesconto - desconto;
}

// The log has its own commit, after the change it records has already been kept.
void TDMMesa::gravarLog(TMesa& Mesa, const char* Tipo) {
    trPedido.EnsureStarted();
    GravarLogTabela(trPedido, "VENDAS", std::to_string(Mesa.PedidoID), Tipo, Usuario.Codigo, 0, "");
    commit();
}

// Appends an item from the product that qryProduto stands on, so LocalizarProduto must have
// succeeded just before.
void TDMMesa::novoItem(TMesa& Mesa, const std::string& Produto, double Quant, Currency Preco) {
    qryItem.Append();
    auto f = [&](const char* c) { return qryItem.FieldByName(c); };
    f("NUMERO")->SetAsInteger(Mesa.PedidoID);
    // Numbers are not reused while the items stay open: after 1, 2 and 3, deleting 3 still makes
    // the next one 4.
    f("ITEM")->SetAsInteger(FMaiorItem + 1);
    f("PRODUTO")->SetAsString(Produto);
    // For the grid only; the insert statement does not write the description.
    f("DESCRICAO")->SetAsString(qryProduto.FieldByName("DESCRICAO")->AsString());
    f("UNIDADE")->SetAsString(qryProduto.FieldByName("UNIDADE")->AsString());
    f("QUANT")->SetAsFloat(Quant);
    f("FATOR_UNIDADE")->SetAsFloat(qryProduto.FieldByName("FATOR_UNIDADE")->AsFloat());
    for (const char* c : {"VALORUNIT", "VALORNORMAL", "VALORAUT", "VALORORIG"}) f(c)->SetAsCurrency(Preco);
    // Rounded to currency once, after the multiplication: 2,50 times 3 gives 7,50.
    f("VALORTOTAL")->SetAsCurrency(Currency::FromDouble(Preco.ToDouble() * Quant));
    f("CUSTO_MEDIO")->SetAsFloat(qryProduto.FieldByName("PMEDIO")->AsFloat());
    for (const char* c : {"PDESCONTO", "COMISSAO"}) f(c)->SetAsFloat(0);
    f("VALOR_COMISSAO")->SetAsCurrency(Currency());
    postarItem();
}

// Adds or removes a quantity of a product. Items are matched by product and price together: with 2
// units at 5,00 on the order, 3 more at 5,00 make one item of 5 worth 25,00, while 3 at 4,50
// become a new one. A cancelled product choice or price question returns without any change.
void TDMMesa::LancarItem(TMesa& Mesa, const std::string& Texto, bool Remover, double Quantidade) {
    // The tip item may not be entered by hand, since LancarGorjeta manages its row and the items'
    // sum leaves it out.
    if (!Mesa.ItemGorjeta.empty() && rtl::SameText(rtl::Trim(Texto), rtl::Trim(Mesa.ItemGorjeta)))
        throw rtl::Exception("Item inválido");
    if (!(Quantidade > 0)) throw rtl::Exception("Quantidade inválida");
    bool cancelar = false;
    if (!LocalizarProduto(Texto, cancelar)) return;
    const std::string produto = qryProduto.FieldByName("CODIGO")->AsString();
    // Checked before the price is asked for, so the user is not questioned about a product that is
    // not on the order.
    if (Remover && !qryItem.Locate("PRODUTO", rtl::Variant(produto)))
        throw rtl::Exception(rtl::Format("Item %s não existe no atendimento atual", {produto}));
    Currency preco = qryProduto.FieldByName("VALOR")->AsCurrency();
    // The price is asked for when the settings allow changing it, and also when the product has
    // none.
    if (Parametros().GetPermitirAlteracaoPrecoPDV() || preco == Currency()) {
        std::string resposta = rtl::FormatCurr(",0.00", preco);
        if (!ui::InputQuery("Preço de venda", "Informe o preço de venda:", resposta)) return;
        preco = ArredondarCentavos(rtl::KeyedToCurr(resposta, "Preço de venda").ToDouble());
    }
    bool achou = false;
    for (qryItem.First(); !qryItem.Eof(); qryItem.Next())
        if (qryItem.FieldByName("PRODUTO")->AsString() == produto &&
            qryItem.FieldByName("VALORUNIT")->AsCurrency() == preco) {
            achou = true;
            break;
        }
    // Both start at zero, which is what a new item needs for antes and a deleted one for depois.
    Currency antes, depois;
    if (achou) {
        antes = qryItem.FieldByName("VALORTOTAL")->AsCurrency();
        const double atual = qryItem.FieldByName("QUANT")->AsFloat();
        double nova = atual + Quantidade;
        if (Remover) {
            // The small margin allows for fractions that binary numbers cannot hold exactly, so
            // 0,3 entered as three times 0,1 can still be removed in full.
            if (Quantidade > atual + 1e-9)
                throw rtl::Exception("Quantidade a remover é superior a quantidade já lançada");
            nova = atual - Quantidade;
        }
        // Nothing is left, so the row goes instead of staying with quantity 0.
        if (Remover && nova <= 1e-9) {
            excluirItem();
        } else {
            qryItem.Edit();
            qryItem.FieldByName("QUANT")->SetAsFloat(nova);
            // Worked out from the new quantity and not added to the old total, so roundings do not
            // pile up.
            depois = Currency::FromDouble(preco.ToDouble() * nova);
            qryItem.FieldByName("VALORTOTAL")->SetAsCurrency(depois);
            postarItem();
        }
    } else {
        if (Remover)
            throw rtl::Exception(rtl::Format("Item %s com valor R$: %.2n não existe no atendimento atual",
                                             {produto, preco.ToDouble()}));
        if (preco < Currency::FromDouble(0.01)) throw rtl::Exception("Preço inválido");
        novoItem(Mesa, produto, Quantidade, preco);
        depois = qryItem.FieldByName("VALORTOTAL")->AsCurrency();
    }
    // Replaces this item's share of the sum: with 40,00 on the table, an item going from 10,00 to
    // 25,00 makes 55,00. This must come before the totals are written, as they use it.
    Mesa.ValorItens = Mesa.ValorItens - antes + depois;
    AtualizarTotaisPedido(Mesa);
    gravarLog(Mesa, "A");
}

// Gives the item under the cursor a new discount, which replaces the earlier one. An empty or
// cancelled answer changes nothing.
void TDMMesa::DescontoItem(TMesa& Mesa) {
    if (!qryItem.Active() || qryItem.IsEmpty()) return;
    std::string resposta;
    if (!ui::InputQuery("Desconto do item", "Informe o valor do desconto:", resposta)) return;
    if (rtl::Trim(resposta).empty()) return;
    const Currency valor = rtl::KeyedToCurr(resposta, "Desconto do item");
    const Currency total = qryItem.FieldByName("VALORTOTAL")->AsCurrency();
    if (valor < Currency() || valor > total)
        throw rtl::Exception(rtl::Format("Desconto do item inválido: informe de R$ 0,00 a R$ %s",
                                         {rtl::FormatCurr(",0.00", total)}));
    // An item worth nothing can only have a discount of zero, and the percentage below would
    // divide by zero.
    if (total == Currency()) return;
    const Currency antigo = qryItem.FieldByName("VDESCONTO")->AsCurrency();
    qryItem.Edit();
    qryItem.FieldByName("VDESCONTO")->SetAsCurrency(valor);
    // Kept to four decimals: 1,00 off 3,00 is stored as 33,3333.
    const double percentual = std::round(valor.ToDouble() / total.ToDouble() * 100 * 10000) / 10000;
    qryItem.FieldByName("PDESCONTO")->SetAsFloat(percentual);
    postarItem();
    // Only the difference reaches the order: a total of 5,00 with an item going from 2,00 to 3,00
    // becomes 6,00.
    FTotalDesconto = FTotalDesconto - antigo + valor;
    Mesa.ValorDesconto = FTotalDesconto;
    // Besides dropping a tip row, this writes the order's totals, which is how the new discount
    // reaches VENDAS.
    RemoverItemGorjeta(Mesa);
}

// Writes the order's subtotal and discount from the figures in memory, so ValorItens and
// FTotalDesconto must be up to date. It ends by committing whatever is pending on trPedido.
void TDMMesa::AtualizarTotaisPedido(TMesa& Mesa) {
    trPedido.EnsureStarted();
    const Currency subtotal = Mesa.ValorGorjeta() + Mesa.ValorItens;
    db::TIBSQL q(FBancoDados, &trPedido);
    q.SQL().SetText(
        "update VENDAS set SUBTOTAL = :SUBTOTAL, VDESCONTO = :VDESCONTO, PDESCONTO = :PDESCONTO where NUMERO = :NUMERO");
    q.ParamByName("SUBTOTAL")->SetAsCurrency(subtotal);
    q.ParamByName("VDESCONTO")->SetAsCurrency(FTotalDesconto);
    // The percentage is of the subtotal with the tip: 10,00 off 200,00 is 5. Without a discount,
    // or with a subtotal of zero, it is 0, which avoids the division.
    const double pdesc = FTotalDesconto > Currency() && subtotal != Currency()
                             ? FTotalDesconto.ToDouble() / subtotal.ToDouble() * 100
                             : 0;
    q.ParamByName("PDESCONTO")->SetAsFloat(pdesc);
    q.ParamByName("NUMERO")->SetAsInteger(Mesa.PedidoID);
    q.ExecQuery();
    q.Close();
    commit();
}

// Loops because there may be more than one tip row. The totals are written even when none was
// found, and callers count on that.
void TDMMesa::RemoverItemGorjeta(TMesa& Mesa) {
    if (qryItem.Active() && !Mesa.ItemGorjeta.empty())
        while (qryItem.Locate("PRODUTO", rtl::Variant(Mesa.ItemGorjeta))) excluirItem();
    AtualizarTotaisPedido(Mesa);
}

// Replaces the tip row with one for the present amount, so calling it repeatedly does not add tips
// up. The items must be open.
void TDMMesa::LancarGorjeta(TMesa& Mesa) {
    // No tip item set: there is no tip row (the look-up would offer every product).
    if (rtl::Trim(Mesa.ItemGorjeta).empty()) {
        RemoverItemGorjeta(Mesa);
        return;
    }
    bool cancelar = false;
    // Done before the old row is removed, so that a cancelled choice leaves the order as it was.
    if (!LocalizarProduto(Mesa.ItemGorjeta, cancelar)) return;
    RemoverItemGorjeta(Mesa);
    if (!Mesa.AdicionarGorjeta()) return;
    AtualizarTotaisPedido(Mesa);
    const Currency gorjeta = Mesa.ValorGorjeta();
    // The product found above is still current here and gives the new row its description and
    // unit. A tip of zero gets no row.
    if (gorjeta > Currency()) novoItem(Mesa, qryProduto.FieldByName("CODIGO")->AsString(), 1, gorjeta);
    AtualizarTotaisPedido(Mesa);
    gravarLog(Mesa, "A");
}

// Closes the order through the sale module and returns whether it was closed. False means that the
// user or the module declined; the items are then closed here, and the caller opens them again if
// the order still stands.
bool TDMMesa::FinalizarAtendimento(TMesa& Mesa) {
    auto* vendas = ui::New<TDMVendas>(this, FBancoDados);
    struct TLiberar {
        TDMVendas* v;
        // Frees the sale module on every way out, including the exceptions thrown below.
        ~TLiberar() { ui::Free(v); }
    } liberar{vendas};
    vendas->IncluirPedidosMesa();
    if (!vendas->Localizar("NUMERO", std::to_string(Mesa.PedidoID)))
        throw rtl::Exception(
            rtl::Format("%s '%s' não encontrado", {vendas->Cab("NUMERO").DisplayLabel(), std::to_string(Mesa.PedidoID)}));
    if (!Confirmar("Confirma o fechamento do pedido?", true)) return false;
    // Declining changes the flag in memory, so the caller has to store it with GravarMesa.
    if (Mesa.AdicionarGorjeta() && !Confirmar("Acrecentar a gorjeta no pedido?")) Mesa.SetAdicionarGorjeta(false);
    if (!qryItem.Active()) {
        qryItem.ParamByName("NUMERO")->SetAsInteger(Mesa.PedidoID);
        trPedido.EnsureStarted();
        qryItem.Open();
        // Also loads the discount total. Without it LancarGorjeta would write the order's totals
        // with a discount that does not belong to this order.
        abrirAtendimento(Mesa);
    }
    LancarGorjeta(Mesa);
    // The items are closed and their changes committed before the sale module takes over the
    // order.
    qryItem.Close();
    commit();
    // The sale module reads the order as the table left it.
    vendas->Localizar("NUMERO", std::to_string(Mesa.PedidoID));
    const bool fechou = vendas->FecharPedido();
    // Empties the table in memory; its stored keys still name the order until GravarMesa runs.
    if (fechou) Mesa.Limpar();
    return fechou;
}

// Frees a table without a sale, deleting its open order. With Confirmar_ false no question is
// asked. As in the closing, the stored keys are left for GravarMesa to update.
bool TDMMesa::LiberarMesa(TMesa& Mesa, bool Confirmar_) {
    if (Confirmar_ &&
        !Confirmar(rtl::Format("ATENÇÃO!\r\n\r\nMesa será liberada sem a finalização do pedido.\r\n\r\nMesa: %.2d\r\n"
                               "Atendente: %s\r\nValor R$: %.2n\r\n\r\nConfirma?",
                               {Mesa.Numero(), Mesa.NomeAtendente, Mesa.ValorItens.ToDouble()}),
                   true))
        return false;
    // The open order nothing would show again goes, with its rows.
    if (Mesa.PedidoID > 0) {
        // Work pending on trPedido is committed first, or its hold on the order's row could block
        // the deletion in the other transaction.
        qryItem.Close();
        commit();
        auto tr = NovaTransacao(FBancoDados);
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(FBancoDados, tr.get());
        // The type is tested again in the statement, so an order that another station has turned
        // into something else meanwhile is not deleted.
        q.SQL().SetText("delete from VENDAS where NUMERO = :NUMERO and TIPO = 'M'");
        q.ParamByName("NUMERO")->SetAsInteger(Mesa.PedidoID);
        q.ExecQuery();
        q.Close();
        GravarLogTabela(*tr, "VENDAS", std::to_string(Mesa.PedidoID), "E", Usuario.Codigo, 0,
                        "Atendimento da mesa " + std::to_string(Mesa.Numero()) + " descartado");
        guarda.Commit();
    }
    return Mesa.Limpar();
}

}  // namespace quarv
