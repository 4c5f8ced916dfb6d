// What must hold before an order is edited or deleted (its lot, its fiscal
// documents, the user's right to change its type), the one-time commission
// recalculation of a pre-sale, and the two order lists the module serves to
// other screens: the pre-sales captured on mobile devices and the pending
// orders of a day, with the cash desk's closing of an order into a sale.
#include <algorithm>

#include "business/sales/VendasDados.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/Usuario.h"
#include "framework/InterfacesVendas.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSetState;

namespace {

// Holds the one callback that opens the sale form, empty until RegistrarFormVendasModal fills it.
// Being a function-local static, it is built on first use, so registering from another unit's
// static initializer does not depend on initialization order.
std::function<void(TDMVendas&)>& formVendasModal() {
    static std::function<void(TDMVendas&)> f;
    return f;
}


// Prepares a list's transaction and query, and can be repeated each time the list is opened. With
// a null database the existing assignments are left as they are.
void prepararLista(db::TIBTransaction& tr, db::TIBQuery& q, db::TIBDatabase* bd) {
    // The parameters go in only while the list is empty, so reopening does not add them twice.
    // rec_version reads the last committed version of a row someone else is changing, and nowait
    // reports a lock conflict at once instead of blocking the screen.
    if (tr.Params().Count() == 0)
        for (const char* p : {"read_committed", "rec_version", "nowait"}) tr.Params().Add(p);
    if (bd) {
        tr.SetDefaultDatabase(bd);
        q.SetDatabase(bd);
    }
    q.SetTransaction(&tr);
}

// Reopens a list on a fresh read of its transaction.
void reabrirLista(db::TIBTransaction& tr, db::TIBQuery& q) {
    // The query must be closed before its transaction is renewed and opened only afterwards. SQL
    // text and bound parameters stay in place, so the same filter runs again.
    q.Close();
    NovaLeitura(tr);
    q.Open();
}

}  // namespace

// A later registration replaces the earlier one.
void RegistrarFormVendasModal(std::function<void(TDMVendas&)> abrir) { formVendasModal() = std::move(abrir); }

// Does nothing when no form has been registered.
void AbrirFormVendasModal(TDMVendas& Modulo) {
    if (formVendasModal()) formVendasModal()(Modulo);
}

// The order number is part of the key, so each order has its own flag: order 152 gives
// "prevenda.152.recalculou_comissao".
std::string TDMVendas::ChaveRecalculouComissao(int Numero) {
    return "prevenda." + std::to_string(Numero) + ".recalculou_comissao";
}

// ---- What must hold ----

int TDMVendas::LotePedido() {
    // Returns 0 both for an order without a number yet, which skips the query, and for one that is
    // in no lot; callers therefore test for > 0.
    const int numero = NumeroPedido();
    if (numero <= 0) return 0;
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select LOTE from LOTE_VENDA where VENDA = :NUMERO");
        q.ParamByName("NUMERO")->SetAsInteger(numero);
        q.ExecQuery();
        return q.Eof() ? 0 : q.Fields(0)->AsInteger();
    });
}

// Despite the count in its first query, this returns the id of one matching coupon, or 0 when
// there is none. Callers only test whether it is above 0.
int TDMVendas::CupomFiscalPedido(bool IgnorarCancelados) {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || Cab("CUPOM_FISCAL").IsNull()) return 0;
    const int coo = Cab("CUPOM_FISCAL").AsInteger();
    const std::string serie = rtl::Trim(Cab("NR_SERIE_ECF").AsString());
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // The coupons are the fiscal printers' tables; a database without
        // them has no coupon to count.
        q.SQL().SetText("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in ('CUPOM_FISCAL', 'IMPFISCAIS')");
        q.ExecQuery();
        // Both tables must exist, so a count of 1 is treated like 0. The test comes first because
        // Firebird refuses to prepare a statement that names a missing table.
        const bool existem = q.Fields(0)->AsInteger() == 2;
        // The same statement object is reused below, so its cursor is closed before it gets new
        // SQL.
        q.Close();
        if (!existem) return 0;
        std::string sql =
            "select first 1 CF.ID_CUPOMFISCAL from CUPOM_FISCAL CF\n"
            "join IMPFISCAIS IMP on IMP.IMPFISCAL_ID = CF.IMPFISCAL_ID\n"
            "where CF.COO = :COO and IMP.NR_SERIE = :NR_SERIE";
        // Without this condition a coupon in any SITUACAO matches; with it, only those at 0.
        if (IgnorarCancelados) sql += " and CF.SITUACAO = 0";
        q.SQL().SetText(sql);
        q.ParamByName("COO")->SetAsInteger(coo);
        q.ParamByName("NR_SERIE")->SetAsString(serie);
        q.ExecQuery();
        return q.Eof() ? 0 : q.Fields(0)->AsInteger();
    });
}

// Only a sale, type V, can answer true. The order's own EMITIUCUPOM mark is enough by itself, even
// when neither a note nor a coupon row is found.
bool TDMVendas::TemDocumentoFiscal() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || GetTipo() != "V") return false;
    return QuantidadeNotasFiscais() > 0 || CupomFiscalPedido(true) > 0 || rtl::Trim(Cab("EMITIUCUPOM").AsString()) == "S";
}

bool TDMVendas::TemTrocaOuDevolucao() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || GetTipo() != "V") return false;
    const int numero = NumeroPedido();
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        // RDB$DATABASE holds exactly one row, so the select returns one row whatever the two
        // tables contain, and the fields can be read without testing Eof. Each exists stops at its
        // first match.
        q.SQL().SetText(
            "select\n"
            " iif(exists(select 1 from ITTROCA T where T.PEDIDO = :NUMERO), 1, 0) HA_TROCA,\n"
            " iif(exists(select 1 from ITCOMPRA C where C.TIPO = 'DV' and C.PEDIDO_NUMERO = :NUMERO), 1, 0) HA_DEVOLUCAO\n"
            "from RDB$DATABASE");
        q.ParamByName("NUMERO")->SetAsInteger(numero);
        q.ExecQuery();
        return q.FieldByName("HA_TROCA")->AsInteger() != 0 || q.FieldByName("HA_DEVOLUCAO")->AsInteger() != 0;
    });
}

// Relies on the two stored flags instead of querying again, so the answer is only as current as
// they are. The setting matters only while a new order is being inserted; an existing order with
// neither flag set may change type.
bool TDMVendas::PodeAlterarTipo() {
    if (!TabelaPrincipal.Active()) return false;
    if (FTemDocumentoFiscal || FTemTrocaOuDevolucao) return false;
    return TabelaPrincipal.State() != TDataSetState::dsInsert ||
           ConfiguracaoBool("vendas.permitir_alteracao_tipo_saida_padrao", true);
}

// Reports a refusal by throwing, so returning normally means the order may go on. Exclusao changes
// the wording only, not the conditions. Each lookup runs only if its setting is on, and the lot is
// tested before the documents.
void TDMVendas::VerificarLoteEDocumentoFiscal(bool Exclusao) {
    if (ConfiguracaoBool("parametros.vendas.bloquear_alteracao_venda_em_lote", false)) {
        const int lote = LotePedido();
        // The format pads the lot to seven digits: lot 42 is shown as 0000042.
        if (lote > 0)
            throw rtl::Exception(rtl::Format(Exclusao ? "Pedido incluído no lote nº %7.7d. Não é possível excluir."
                                                      : "Pedido incluído no lote nº %7.7d. Não é possível alterar.",
                                             {lote}));
    }
    // Passing true leaves out coupons whose SITUACAO is not 0, so those do not block the order.
    if (ConfiguracaoBool("vendas.bloquear_alteracao_venda_df", false) &&
        (QuantidadeNotasFiscais() > 0 || CupomFiscalPedido(true) > 0))
        throw rtl::Exception(Exclusao ? "Existe documento fiscal para o pedido. Exclusão não permitida"
                                      : "Existe documento fiscal para o pedido. Alteração não permitida");
}

// Returns normally when the change is allowed and throws otherwise. A master user passes before
// the order's type is even looked at.
void TDMVendas::AutorizarAlteracao() {
    if (Usuario.Master) return;
    const std::string tipo = GetTipo();
    // The right each type needs; any other type always asks a master user.
    std::function<bool(const TUsuario&)> direito = [](const TUsuario&) { return false; };
    std::string texto;
    const std::string numero = std::to_string(NumeroPedido());
    if (tipo == "V") {
        direito = [](const TUsuario& u) { return u.AlterarVenda; };
        texto = "Alteração de venda nº " + numero;
    } else if (tipo == "C" || tipo == "S") {
        direito = [](const TUsuario& u) { return u.AlterarOS > 0; };
        texto = "Alteração de O.S./condicional nº " + numero;
    } else if (tipo == "O" || tipo == "P") {
        direito = [](const TUsuario& u) { return u.AlterarOrcamentoPrevenda != 0; };
        texto = "Alteração de orçamento/pré-venda nº " + numero;
    }
    // The same test serves twice: first on the current user, who passes without being asked, then
    // inside Autorizar on whoever authorizes.
    if (direito(Usuario)) return;
    if (!Autorizar(texto, false, direito, true)) throw rtl::Exception("Autorizador sem permissões suficientes");
}

// ---- Pre-sales ----

void TDMVendas::AbrirPreVendas(int Vendedor, const std::string& Cidade, rtl::TDateTime DataInicial,
                               rtl::TDateTime DataFinal, const std::string& Regiao, bool Pendentes, bool Finalizadas,
                               bool Bloqueadas, bool Canceladas) {
    // Builds the list from optional filters: a zero seller, a zero date or a blank city or region
    // means no restriction.
    prepararLista(TRPreVendas, QyPreVendas, FBancoDados);
    // Only fixed conditions reach the text; every value is bound.
    std::string sql = std::string(
        "select VD.NUMERO, VD.DATA, VD.HORA, VD.CLIENTE, CL.NOME_RAZAOSOCIAL, VD.PV_FORMAPAGTO,\n"
        " FP.DESCRICAO DESCRICAO_FORMA, VD.PRAZO, PZ.DESCRICAO DESCPRAZO, VD.PRECO, PR.DESCRICAO DESCPRECO,\n"
        " VD.FUNCIONARIO, FU.NOME_RAZAOSOCIAL NOMEFUNCIONARIO, VD.CUPOM_FISCAL,\n ") +
        ListaNotasFiscaisVenda +
        ",\n VD.PV_PEDIDO, VD.PV_SITUACAO, VD.PV_FATURADOPOR\n"
        "from VENDAS VD\n"
        "join PESSOAS CL on CL.CODIGO = VD.CLIENTE\n"
        "left join CLIENTES CC on CC.CODIGO = VD.CLIENTE\n"
        "left join ENDERECOS EN on EN.ID = CL.ENDERECO\n"
        "left join CIDADES CI on CI.CODIGO = EN.CIDADE\n"
        "left join FORMA_PAGAMENTO FP on FP.CODIGO = VD.PV_FORMAPAGTO\n"
        "left join PRAZOS PZ on PZ.CODIGO = VD.PRAZO\n"
        "left join PRECOS PR on PR.CODIGO = VD.PRECO\n"
        "left join PESSOAS FU on FU.CODIGO = VD.FUNCIONARIO\n"
        "where VD.PV_PEDIDO is not null";
    // Each condition added here has a matching bind further down under the same test. The two must
    // change together, since a parameter can only be bound if its name is in the SQL.
    if (Vendedor != 0) sql += "\n and VD.FUNCIONARIO = :VENDEDOR";
    if (DataInicial > 0) sql += "\n and VD.DATA >= :DATA_INICIAL";
    if (DataFinal > 0) sql += "\n and VD.DATA <= :DATA_FINAL";
    if (!rtl::Trim(Cidade).empty()) sql += "\n and CI.CIDADE = :CIDADE";
    if (!rtl::Trim(Regiao).empty()) sql += "\n and CC.REGIAO = :REGIAO";
    std::vector<std::string> estados;
    if (Pendentes) estados.push_back("0");
    if (Finalizadas) estados.push_back("1");
    if (Bloqueadas) estados.push_back("2");
    if (Canceladas) estados.push_back("3");
    // Pending and blocked give "in (0, 2)", and a null PV_SITUACAO counts as 0, pending. With no
    // state chosen, 1 = 0 yields an empty list, because "in ()" is not valid SQL.
    sql += estados.empty() ? "\n and 1 = 0" : "\n and coalesce(VD.PV_SITUACAO, 0) in (" + rtl::JoinStrings(estados, ", ") + ")";
    sql += "\n" + OrdemPreVendas;
    QyPreVendas.Close();
    QyPreVendas.SQL().SetText(sql);
    if (Vendedor != 0) QyPreVendas.ParamByName("VENDEDOR")->SetAsInteger(Vendedor);
    // DateOf drops the time of day, so the limits are whole days.
    if (DataInicial > 0) QyPreVendas.ParamByName("DATA_INICIAL")->SetAsDate(rtl::DateOf(DataInicial));
    if (DataFinal > 0) QyPreVendas.ParamByName("DATA_FINAL")->SetAsDate(rtl::DateOf(DataFinal));
    if (!rtl::Trim(Cidade).empty()) QyPreVendas.ParamByName("CIDADE")->SetAsString(rtl::Trim(Cidade));
    if (!rtl::Trim(Regiao).empty()) QyPreVendas.ParamByName("REGIAO")->SetAsString(rtl::Trim(Regiao));
    reabrirLista(TRPreVendas, QyPreVendas);
}

void TDMVendas::AtualizarPreVendas() {
    // No SQL means the list was never opened, so there is nothing to refresh.
    if (QyPreVendas.SQL().Text().empty()) return;
    // The order number is kept rather than the row position, since rows may have come or gone
    // after the reopen. If the order is no longer listed, Locate simply does not find it.
    const int numero = QyPreVendas.Active() && !QyPreVendas.IsEmpty() ? QyPreVendas.FieldByName("NUMERO")->AsInteger() : 0;
    reabrirLista(TRPreVendas, QyPreVendas);
    if (numero > 0) QyPreVendas.Locate("NUMERO", rtl::Variant(numero));
}

void TDMVendas::FecharPreVendas() {
    // The query is closed before the transaction it reads in is committed.
    QyPreVendas.Close();
    if (TRPreVendas.InTransaction()) TRPreVendas.Commit();
}

// Loads the order into a module of its own, so the order open in this one is not disturbed. The
// module is freed after the form returns and also on an exception, so the form must not keep a
// reference to it.
void TDMVendas::AbrirPreVendaSelecionada() {
    if (!QyPreVendas.Active() || QyPreVendas.IsEmpty()) return;
    const std::string numero = std::to_string(QyPreVendas.FieldByName("NUMERO")->AsInteger());
    auto* modulo = ui::New<TDMVendas>(nullptr, FBancoDados);
    try {
        // If the order is not found, or there is no form to show, nothing opens and no message is
        // given.
        if (modulo->Localizar("NUMERO", numero) && ClasseFormVendas() && formVendasModal()) {
            formVendasModal()(*modulo);
        }
    } catch (...) {
        ui::Free(modulo);
        throw;
    }
    ui::Free(modulo);
}

// ---- Pending orders ----

void TDMVendas::AbrirPedidosPendentes(rtl::TDateTime Data) {
    prepararLista(TRPedidosPendentes, dstPedidosPendentes, FBancoDados);
    dstPedidosPendentes.Close();
    // DATA is compared with both the order's date and its expected invoicing date, so an order
    // from the 10th expected on the 15th appears on both days. The address comes from the order
    // itself, not from the customer's record as in the pre-sales list.
    dstPedidosPendentes.SQL().SetText(
        std::string("select VD.NUMERO, VD.TIPO, VD.DATA, VD.HORA, VD.NUMCTRLVEND, VD.CLIENTE, CL.NOME_RAZAOSOCIAL,\n"
                    " CL.APELIDO_FANTASIA, CL.TELEFONE, EN.LOGRADOURO ENDERECO, EN.BAIRRO, CI.CIDADE, CI.UF,\n"
                    " VD.PV_FORMAPAGTO, FP.DESCRICAO DESCRICAO_FORMA, VD.PRAZO, PZ.DESCRICAO DESCPRAZO, VD.PRECO,\n"
                    " PR.DESCRICAO DESCPRECO, VD.FUNCIONARIO, FU.NOME_RAZAOSOCIAL NOMEFUNCIONARIO, VD.CUPOM_FISCAL,\n ") +
        ListaNotasFiscaisVenda +
        ",\n VD.SUBTOTAL, VD.PDESCONTO, VD.VDESCONTO, VD.CREDITOTROCAS, VD.TOTALGERAL, VD.PREVISAO_FATURAMENTO\n"
        "from VENDAS VD\n"
        "join PESSOAS CL on CL.CODIGO = VD.CLIENTE\n"
        "left join ENDERECOS EN on EN.ID = VD.ENDERECO\n"
        "left join CIDADES CI on CI.CODIGO = EN.CIDADE\n"
        "left join FORMA_PAGAMENTO FP on FP.CODIGO = VD.PV_FORMAPAGTO\n"
        "left join PRAZOS PZ on PZ.CODIGO = VD.PRAZO\n"
        "left join PRECOS PR on PR.CODIGO = VD.PRECO\n"
        "left join PESSOAS FU on FU.CODIGO = VD.FUNCIONARIO\n"
        "where VD.TIPO in ('P', 'O', 'C', 'S') and (VD.DATA = :DATA or VD.PREVISAO_FATURAMENTO = :DATA)\n"
        "order by VD.DATA desc, VD.HORA desc, VD.NUMERO desc");
    dstPedidosPendentes.ParamByName("DATA")->SetAsDate(rtl::DateOf(Data));
    // A position saved from the former list must not steer the new one.
    FPosicaoPendente = 0;
    reabrirLista(TRPedidosPendentes, dstPedidosPendentes);
}

void TDMVendas::AtualizarPedidosPendentes() {
    if (dstPedidosPendentes.SQL().Text().empty()) return;
    const int atual = dstPedidosPendentes.Active() && !dstPedidosPendentes.IsEmpty()
                          ? dstPedidosPendentes.FieldByName("NUMERO")->AsInteger()
                          : 0;
    // The saved position is used once: it is cleared before the reopen, so the next refresh goes
    // by the current row unless LocalizarPedidoPendente saves another. With 305 saved and 310
    // current, the cursor goes to 305, or to 310 if 305 has left the list.
    const int salvo = FPosicaoPendente;
    FPosicaoPendente = 0;
    reabrirLista(TRPedidosPendentes, dstPedidosPendentes);
    // The saved position when that order is still listed, else the row
    // that was current.
    if (salvo > 0 && dstPedidosPendentes.Locate("NUMERO", rtl::Variant(salvo))) return;
    if (atual > 0) dstPedidosPendentes.Locate("NUMERO", rtl::Variant(atual));
}

void TDMVendas::LocalizarPedidoPendente() {
    if (!dstPedidosPendentes.Active() || dstPedidosPendentes.IsEmpty()) return;
    const int numero = dstPedidosPendentes.FieldByName("NUMERO")->AsInteger();
    // Saved before the order is loaded, so the next refresh returns to this row even if loading
    // fails.
    FPosicaoPendente = numero;
    if (!Localizar("NUMERO", std::to_string(numero)))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Cab("NUMERO").DisplayLabel(), std::to_string(numero)}));
}

// Turns the loaded order into a sale by setting its type to V and saving. True means this save
// went through; false covers no order loaded, a save that did not finish, and an order handed to
// the sale form, whatever the user did there.
bool TDMVendas::FecharPedido() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return false;
    try {
        Alterar();
        Cab("TIPO").SetAsString("V");
        PrazoAtual();
        Gravar();
        // Gravar can return without throwing and still leave the record in edit mode. That counts
        // as not saved, so the edit is dropped.
        if (!db::InEditModes(TabelaPrincipal.State())) return true;
        Desistir(false);
        return false;
    } catch (const std::exception&) {
        // The user completes the order in the sale form, when the sale form
        // is hers (its menu item's right); else she is told why it failed.
        if (!ClasseFormVendas()) throw;
        // The edit is not cancelled here, so the form receives this same module as the failure
        // left it.
        if (formVendasModal()) formVendasModal()(*this);
        return false;
    }
}

void TDMVendas::AplicarEConfirmar() {
    // The pending changes must reach the database before the commit. If applying them throws, the
    // commit is not reached.
    AplicarAtualizacoes();
    ConfirmarTransacao();
}

}  // namespace quarv
