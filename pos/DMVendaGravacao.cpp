// Recording the sale into the shared database, its instalments and
// receivables, and deleting a recorded sale.
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/json/Json.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "pos/DMVenda.h"
#include "pos/CobrancasPIXLocais.h"
#include "pos/DMVendaInterno.h"
#include "pos/Dados.h"

namespace quarv::pdv {

using db::TField;
using db::TIBSQL;
using db::TIBTransaction;
using rtl::Currency;
using namespace venda;

namespace {

// Binds a parameter straight from a data set field, which lets the inserts below go through a list
// of names shared by column and field.
void Parametro(TIBSQL& q, const char* nome, const TField& f) { q.ParamByName(nome)->AssignField(f); }

// A whole number above 0, else null.
void ParametroPositivo(TIBSQL& q, const char* nome, const TField& f) {
    if (Positivo(f)) q.ParamByName(nome)->SetAsInteger(f.AsInteger());
    else q.ParamByName(nome)->Clear();
}

// The point of sale's key wins; the general key is its default.
std::string ConfiguracaoPDV(TDMDados& dados, const std::string& chave, const std::string& padrao) {
    // The inner call is made first and its result serves as the default of the outer one. For
    // "vendas.prazo.receita_padrao" the order is "pdv.vendas.prazo.receita_padrao", then the key
    // without "pdv.", then the given default.
    return dados.GetConfiguracao("pdv." + chave, dados.GetConfiguracao(chave, padrao));
}

// One statement on a transaction that the caller ends.
TIBSQL& Comando(std::unique_ptr<TIBSQL>& q, db::TIBDatabase& bd, TIBTransaction& tr, const char* sql) {
    // The statement is created on the first call; later calls with the same pointer return it and
    // ignore the text given. The caller owns it, so the reference lasts as long as that pointer.
    if (!q) {
        q = std::make_unique<TIBSQL>(&bd, &tr);
        q->SQL().SetText(sql);
    }
    return *q;
}

}  // namespace

// The sale's header as GerarContasAReceber reads it back from the database, passed on to
// AtualizarParcelamento. Working from the stored row and not from the screen lets receivables be
// generated for a sale by its number alone.
struct TVendaGravada {
    int Numero = 0;
    rtl::TDateTime Data = 0;
    int Cliente = 0;
    int Prazo = 0;
    // TotalNormal sums the items at their normal price and is compared with SubTotal to find the
    // promotional part. ValorEntrada sums the cash rows written with type EN.
    Currency SubTotal, VDesconto, CreditoTrocas, ValorEntrada, TotalNormal, TotalGeral;
};

// ---- The sale -----------------------------------------------------------------------------

void TDMVenda::GravarDadosNFCe(TIBTransaction& tr, int numero) {
    // Runs on the caller's transaction and does not commit. It is a plain insert, so a repeated
    // attempt depends on the earlier one having been rolled back.
    std::unique_ptr<TIBSQL> comando;
    TIBSQL& q = Comando(
        comando, BD(), tr,
        "insert into VENDAS_NFCE (NUMERO, NOME, CPFCNPJ, IE, LOGRADOURO, NUMERO_ENDERECO, COMPLEMENTO, BAIRRO, CEP,\n"
        "  CIDADE, UF, A_ENTREGAR, AGUARDAR_RETIRADA, MENSAGENS)\n"
        "values (:NUMERO, :NOME, :CPFCNPJ, :IE, :LOGRADOURO, :NUMERO_ENDERECO, :COMPLEMENTO, :BAIRRO, :CEP,\n"
        "  :CIDADE, :UF, :A_ENTREGAR, :AGUARDAR_RETIRADA, :MENSAGENS)");
    const TDadosClienteCupom& c = DadosClienteCupom;
    q.ParamByName("NUMERO")->SetAsInteger(numero);
    // The list holds pointers to the strings of DadosClienteCupom, which outlive the loop, so
    // nothing is copied to build it.
    for (const auto& [nome, valor] : std::initializer_list<std::pair<const char*, const std::string*>>{
             {"NOME", &c.Nome}, {"CPFCNPJ", &c.CPFCNPJ}, {"IE", &c.IE}, {"LOGRADOURO", &c.Logradouro},
             {"NUMERO_ENDERECO", &c.Numero}, {"COMPLEMENTO", &c.Complemento}, {"BAIRRO", &c.Bairro},
             {"CEP", &c.CEP}, {"CIDADE", &c.Cidade}, {"UF", &c.UF}})
        q.ParamByName(nome)->SetAsString(*valor);
    q.ParamByName("A_ENTREGAR")->SetAsInteger(c.AEntregar ? 1 : 0);
    q.ParamByName("AGUARDAR_RETIRADA")->SetAsInteger(c.AguardarRetirada ? 1 : 0);
    // The lines as a list: a line may hold a line break of its own.
    json::TJSONArray linhas;
    for (const std::string& l : MensagensNFCe) linhas.Add(l);
    q.ParamByName("MENSAGENS")->SetAsString(linhas.ToJSON());
    q.ExecQuery();
}

// Writes the header, the receipt data, the items and the cash-like payments, and leaves the
// transaction open. GravarVenda then adds the receivables, the audit row and the stock moves, and
// commits them all together.
void TDMVenda::GravarDadosVenda() {
    db::TIBDatabase& bd = BD();
    TIBTransaction& tr = *FTransacaoVenda;
    // A transaction left open by an earlier use is discarded, so that rows of a failed attempt
    // cannot mix with the new ones.
    if (tr.InTransaction()) tr.Rollback();
    tr.StartTransaction();   // transaction by hand: each attempt starts anew, and GravarVenda's guards watch it
    std::unique_ptr<TIBSQL> venda, item, avista, estoque;
    // The items' stock moves are kept for the sale's end (every counter
    // selling a product writes its balance): moved last, in the products'
    // order, whatever the order the items were rung up in.
    Comando(estoque, bd, tr, "execute procedure SP_ADIAR_ESTOQUE").ExecQuery();
    TIBSQL& qv = Comando(
        venda, bd, tr,
        "insert into VENDAS (NUMERO, TIPO, DATA, HORA, CLIENTE, ENDERECO, FUNCIONARIO, PRECO, PRAZO, SUBTOTAL,\n"
        "  VDESCONTO, TIPOCOM, PCOMISSAO, VCOMISSAO, TRANSPORTADOR, OBSERVACOES, OBS_CUPOM, TOTALVCOM, AUTORIZADO,\n"
        "  PDESCONTO, CREDITOTROCAS, NUMCTRLVEND, TIPO_ENTREGA, EMITIUCUPOM)\n"
        "values (:NUMERO, :TIPO, :DATA, :HORA, :CLIENTE, :ENDERECO, :FUNCIONARIO, :PRECO, :PRAZO, :SUBTOTAL,\n"
        "  :VDESCONTO, :TIPOCOM, :PCOMISSAO, :VCOMISSAO, :TRANSPORTADOR, null, null, :TOTALVCOM, null,\n"
        "  :PDESCONTO, :CREDITOTROCAS, :NUMCTRLVEND, :TIPO_ENTREGA, :EMITIUCUPOM)");
    for (const char* c : {"NUMERO", "TIPO", "CLIENTE", "ENDERECO", "FUNCIONARIO", "PRAZO", "SUBTOTAL", "VDESCONTO",
                          "TIPOCOM", "PCOMISSAO", "VCOMISSAO", "TOTALVCOM", "PDESCONTO", "CREDITOTROCAS",
                          "TIPO_ENTREGA"})
        Parametro(qv, c, V(c));
    // Date and time go to separate columns, each with its own setter.
    qv.ParamByName("DATA")->SetAsDate(V("DATA").AsDateTime());
    qv.ParamByName("HORA")->SetAsTime(V("HORA").AsDateTime());
    // A zero in these three means that none was chosen and is stored as null instead of as a code.
    for (const char* c : {"PRECO", "TRANSPORTADOR", "NUMCTRLVEND"}) ParametroPositivo(qv, c, V(c));
    // Anything but "X" is stored as "N", so the column holds just these two values. The receipt
    // data is written under the same condition.
    qv.ParamByName("EMITIUCUPOM")->SetAsString(EmitiuCupom == "X" ? "X" : "N");
    qv.ExecQuery();
    if (EmitiuCupom == "X") GravarDadosNFCe(tr, V("NUMERO").AsInteger());

    TIBSQL& qi = Comando(
        item, bd, tr,
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL,\n"
        "  VALORNORMAL, PERCPROM, PDESCONTO, COMISSAO, VALOR_COMISSAO, PACOTE, VALORAUT, VALORORIG, CUSTO_MEDIO)\n"
        "values (:NUMERO, :ITEM, :PRODUTO, :QUANT, :UNIDADE, :FATOR_UNIDADE, :VALORUNIT, :VALORTOTAL,\n"
        "  :VALORNORMAL, :PERCPROM, :PDESCONTO, :COMISSAO, :VALOR_COMISSAO, :PACOTE, :VALORAUT, :VALORORIG, "
        ":CUSTO_MEDIO)");
    const int numero = V("NUMERO").AsInteger();
    // The items are read by moving the cursor of cdsItemVenda itself. GravarVenda has posted open
    // edits and switched the screen controls off before this point.
    cdsItemVenda.First();
    while (!cdsItemVenda.Eof()) {
        qi.ParamByName("NUMERO")->SetAsInteger(numero);
        // One statement serves all the items, so each parameter must be set or cleared in each
        // pass; one left out would carry the previous item's value.
        for (const char* c : {"ITEM", "PRODUTO", "QUANT", "UNIDADE", "VALORUNIT", "VALORTOTAL", "VALORNORMAL",
                              "PDESCONTO", "COMISSAO", "VALOR_COMISSAO", "VALORAUT", "VALORORIG", "CUSTO_MEDIO"})
            Parametro(qi, c, I(c));
        // A missing factor counts as 1, the product's own unit. A factor that is present is stored
        // as it is, zero included.
        qi.ParamByName("FATOR_UNIDADE")->SetAsFloat(I("FATOR_UNIDADE").IsNull() ? 1 : I("FATOR_UNIDADE").AsFloat());
        // ParametroPositivo is not used here because it binds whole numbers: a percentage of 12.5
        // would lose its fraction.
        if (Positivo(I("PERCPROM"))) qi.ParamByName("PERCPROM")->SetAsFloat(I("PERCPROM").AsFloat());
        else qi.ParamByName("PERCPROM")->Clear();
        ParametroPositivo(qi, "PACOTE", I("PACOTE"));
        qi.ExecQuery();
        cdsItemVenda.Next();
    }

    // The cash-like rows; the change goes to the cash rows in order.
    const char tipoPrazo = TipoVendaPrazo(V("PRAZO").AsInteger());
    const std::string tipo = tipoPrazo == 'C' || tipoPrazo == 'P' ? "EN" : "VV";
    const std::string receita =
        ConfiguracaoPDV(FDados, "vendas.vista." + tipo + ".receita_padrao", tipo == "EN" ? "ENTRADAS" : "");
    const std::string grupo = ConfiguracaoPDV(FDados, "vendas.vista." + tipo + ".grupo_padrao", "");
    const std::string ccusto = ConfiguracaoPDV(FDados, "vendas.vista." + tipo + ".ccusto_padrao", "");
    // The payments are walked twice: once to collect the lines and the total paid, once to write
    // them. The bookmark takes the second pass back to the payment a line came from.
    struct TLinha {
        int forma;
        Currency valor, troco;
        db::TBookmark marca;
        bool dinheiro;   // change is given from money only
    };
    std::vector<TLinha> linhas;
    Currency soma;
    cdsPagamento.First();
    while (!cdsPagamento.Eof()) {
        // A refunded PIX stays on record without an amount: it paid nothing.
        const Currency valor = ValorPagoPagamento();
        // LocalizarFormaPagamento leaves FqryFormaPagto on the form just looked up, so it has to
        // run before the form's fields are read. Forms whose TIPO is not 0 are left out of the
        // cash rows.
        if (LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", true) &&
            FqryFormaPagto->FieldByName("TIPO")->AsInteger() == 0)
            linhas.push_back({P("FORMA_PAGAMENTO").AsInteger(), valor, Currency(), cdsPagamento.GetBookmark(),
                              P("FORMA_PAGAMENTO").AsInteger() == 1 ||
                                  rtl::Trim(FqryFormaPagto->FieldByName("TIPO_NFCE")->AsString()) == "01"});
        // Every payment counts here, term ones included, because the total it is compared with
        // covers the whole sale.
        soma += valor;
        cdsPagamento.Next();
    }
    // Example: a total of 100 paid with cash rows of 20 and 110 gives 130 - 100 = 30 of change.
    // The first row gives back its whole 20 and the second the remaining 10. With nothing overpaid
    // the loop stops at once.
    Currency troco = soma - TotalGeral();
    for (TLinha& l : linhas) {
        if (troco <= Currency()) break;
        if (!l.dinheiro) continue;
        // A row gives back no more than it received, so its net amount does not fall below zero.
        l.troco = l.valor < troco ? l.valor : troco;
        troco -= l.troco;
    }
    TIBSQL& qa = Comando(
        avista, bd, tr,
        "insert into VENDA_AVISTA (NUMERO, ITEM, FORMA_PAGAMENTO, TIPO, VALOR_RECEBIDO, VALOR_TROCO, RESPONSAVEL,\n"
        "  CONTA, TAXA_ADM, DIAS_CREDITO, NUMERO_AUTORIZACAO, RECEITA, GRUPO, CENTRO_CUSTO, PIX_SITUACAO, "
        "PIX_TXID,\n"
        "  PIX_E2E, PIX_QRCODE, TEF_REDE, TEF_NSU)\n"
        "values (:NUMERO, :ITEM, :FORMA_PAGAMENTO, :TIPO, :VALOR_RECEBIDO, :VALOR_TROCO, :RESPONSAVEL, :CONTA,\n"
        "  :TAXA_ADM, :DIAS_CREDITO, :NUMERO_AUTORIZACAO, :RECEITA, :GRUPO, :CENTRO_CUSTO, :PIX_SITUACAO, "
        ":PIX_TXID,\n"
        "  :PIX_E2E, :PIX_QRCODE, :TEF_REDE, :TEF_NSU)");
    int n = 0;
    for (const TLinha& l : linhas) {
        // P() reads from the current payment, so the cursor must return to this line's row before
        // the fields below are copied.
        cdsPagamento.GotoBookmark(l.marca);
        qa.ParamByName("NUMERO")->SetAsInteger(numero);
        // The lines are numbered again from 1, since payments left out above would otherwise leave
        // gaps.
        qa.ParamByName("ITEM")->SetAsInteger(++n);
        qa.ParamByName("FORMA_PAGAMENTO")->SetAsInteger(l.forma);
        qa.ParamByName("TIPO")->SetAsString(tipo);
        // The amount is stored as received, before change; the change has its own column.
        qa.ParamByName("VALOR_RECEBIDO")->SetAsCurrency(l.valor);
        qa.ParamByName("VALOR_TROCO")->SetAsCurrency(l.troco);
        qa.ParamByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
        for (const char* c : {"CONTA", "TAXA_ADM", "DIAS_CREDITO", "PIX_SITUACAO", "PIX_TXID", "PIX_E2E",
                              "PIX_QRCODE", "TEF_REDE", "TEF_NSU"})
            Parametro(qa, c, P(c));
        // Bound apart from the list above because column and field have different names.
        Parametro(qa, "NUMERO_AUTORIZACAO", P("COD_AUTORIZACAO"));
        qa.ParamByName("RECEITA")->SetAsString(receita);
        qa.ParamByName("GRUPO")->SetAsString(grupo);
        // An empty cost centre is stored as null, whereas receipt type and group are stored as
        // empty text.
        if (ccusto.empty()) qa.ParamByName("CENTRO_CUSTO")->Clear();
        else qa.ParamByName("CENTRO_CUSTO")->SetAsString(ccusto);
        qa.ExecQuery();
    }
}

// Returns true when the server is known to have kept the sale. On false the sale is still open and
// can be finished again. Attempts are repeated up to the commit, but the commit is not: when its
// answer is lost, the server is asked whether it has the sale.
bool TDMVenda::GravarVenda() {
    int tentativas = rtl::StrToIntDef(rtl::Trim(FDados.GetConfiguracao("pdv.tentativas_gravacao", "5")), 1);
    // Zero or fewer attempts would never end on a permanent error.
    if (tentativas < 1) tentativas = 1;
    // In milliseconds. With the key missing the pause is 1000; with a value that is not a number
    // it is 500.
    const int intervalo =
        rtl::StrToIntDef(rtl::Trim(FDados.GetConfiguracao("pdv.intervalo_tentativas", "1000")), 500);
    // The cursors move a great deal during the save, so the controls bound to the three data sets
    // stay switched off until the function returns.
    TControlesDesligados c1(cdsVenda), c2(cdsItemVenda), c3(cdsPagamento);
    const int numero = V("NUMERO").AsInteger();
    // A save of this sale whose commit went unanswered: the server is asked
    // first, so that what it kept is never booked twice.
    if (FVendaNaoConfirmada == numero) {
        const std::optional<bool> guardada = VendaGuardadaNoServidor(numero, FMarcaVendaNaoConfirmada);
        // No value means that the server could not be asked. The pending number is kept, so the
        // next try asks again instead of saving blindly.
        if (!guardada) {
            ui::MessageDlg(TextoVendaNaoConfirmada(numero), ui::mtWarning, ui::mbOK);
            return false;
        }
        // The question is settled: either the sale is there and is only finished on this side, or
        // it is not and the normal save goes on below.
        FVendaNaoConfirmada = 0;
        if (*guardada) return VendaGuardadaAposQueda(numero);
    }
    // A sale opened on a connection that had just dropped may lack what its
    // opening gives it: never saved so.
    if (const std::string falta = PadraoAusente(); !falta.empty()) {
        Log(rtl::Format("[E] %s.%s (%d): %s", {"TDMVenda", "GravarVenda", numero, falta}));
        ui::MessageDlg(falta, ui::mtError, ui::mbOK);
        return false;
    }
    // Tells a commit without an answer from a failure: a failure is handled in the catch below,
    // while a lost answer leaves the block normally and is looked into after it.
    bool respostaPerdida = false;
    // The mark of this save's audit row: what the server keeps of it alone.
    const int64_t marca = MarcaDeGravacao();
    try {
        // Each attempt starts the sale's transaction; a failed one, and the
        // last when its commit fails, is rolled back.
        db::TTransactionGuard guarda(*FTransacaoVenda, db::TTransactionGuard::Watch);
        // Rows still being edited must be posted before GravarDadosVenda walks the data sets.
        // Items and payments go first and the header last.
        if (db::InEditModes(cdsItemVenda.State())) cdsItemVenda.Post();
        if (db::InEditModes(cdsPagamento.State())) cdsPagamento.Post();
        if (db::InEditModes(cdsVenda.State())) cdsVenda.Post();
        // The flag is raised for the whole save, pauses between attempts included, and drops when
        // the block is left, by an error too.
        rtl::TFlagGuard aplicando(FEmApplyUpdates);
        // The loop has no condition of its own: it ends by the break after a full write or by the
        // rethrow. With 5 attempts the log shows 5, 4, 3, 2, 1, and the failure at 1 goes out.
        for (int restantes = tentativas;; ) {
            try {
                // This inner guard is destroyed before the catch body runs, so a failed attempt is
                // already rolled back during the pause and its locks do not hold up other
                // stations.
                db::TTransactionGuard tentativa(*FTransacaoVenda, db::TTransactionGuard::Watch);
                GravarDadosVenda();
                // The receivables and the audit row commit with the sale.
                if (PagamentosGeramParcelas()) {
                    const auto inicio = std::chrono::steady_clock::now();
                    // Passing the sale's transaction makes the receivables part of it:
                    // GerarContasAReceber then neither starts nor commits anything, and it can
                    // read the sale that is not yet committed.
                    GerarContasAReceber(numero, FTransacaoVenda.get());
                    Log(rtl::Format("GravarParcelas [%7.7d]: %ds",
                                    {numero, static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                                  std::chrono::steady_clock::now() - inicio)
                                                                  .count())}));
                }
                // The mark ties the audit row to this very save. VendaGuardadaNoServidor looks for
                // it when the answer to the commit is lost.
                GravarLogTabela(*FTransacaoVenda, "VENDAS", std::to_string(numero), "I", Usuario.Codigo,
                                CodSupervisorVenda, "", marca);
                // The last write: the balances other counters wait for are
                // held from here to the commit only.
                std::unique_ptr<TIBSQL> estoque;
                Comando(estoque, BD(), *FTransacaoVenda, "execute procedure SP_APLICAR_ESTOQUE_ADIADO").ExecQuery();
                // Without the release the inner guard would undo the finished work at the end of
                // this scope. The outer guard keeps watching until the commit.
                tentativa.Release();   // committed below
                break;
            } catch (const std::exception& e) {
                const rtl::Exception* ex = dynamic_cast<const rtl::Exception*>(&e);
                Log(rtl::Format("ApplyUpdates [%7.7d:%d]: %s", {numero, restantes, ex ? ex->Message() : e.what()}));
                // On the last attempt the error goes to the outer catch, which decides between
                // showing it and passing it on.
                if (--restantes <= 0) throw;
                // When Pausar is set it replaces the plain sleep, so the wait can be handled by
                // whoever supplied it.
                if (Pausar) Pausar(intervalo);
                else std::this_thread::sleep_for(std::chrono::milliseconds(intervalo));
            }
        }
        try {
            // The commit stands outside the retry loop on purpose: repeating the inserts after a
            // commit with an unknown result could record the sale twice.
            guarda.Commit();
        } catch (const db::EIBError& e) {
            // The commit was sent and the connection broke before its
            // answer: the server may have kept the sale.
            if (!e.IsConnectionLost()) throw;
            Log(rtl::Format("[E] %s.%s (%d): sem resposta da confirmação: %s",
                            {"TDMVenda", "GravarVenda", numero, e.Message()}));
            respostaPerdida = true;
        }
        if (!respostaPerdida) {
            // Done after the commit, so that a charge is marked as recorded only when its sale is
            // really in the database.
            MarcarCobrancasPIXGravadas();
            return true;
        }
    } catch (const rtl::Exception& e) {
        // The sale stays open, its row back in edit; a database error is
        // shown with who holds the lock, any other reaches the screen.
        Log(rtl::Format("[E] %s.%s (%d): %s", {"TDMVenda", "GravarVenda", numero, e.Message()}));
        // Edit is called only on an open, non-empty data set in browse state, since the error may
        // have come before the header was posted, when it is still in edit.
        if (cdsVenda.Active() && cdsVenda.State() == db::TDataSetState::dsBrowse && !cdsVenda.IsEmpty())
            cdsVenda.Edit();
        const db::EIBError* erro = dynamic_cast<const db::EIBError*>(&e);
        // Errors that do not come from the database, such as a sale not found, are passed on to
        // the caller. Callers therefore have to expect an exception as well as false.
        if (!erro) throw;
        MostrarErroFirebird(*erro, FDados.DescreverBloqueio(*erro));
        return false;
    }
    // The commit's answer lost: asked at once (the connection may be back).
    FVendaNaoConfirmada = numero;
    // Number and mark are stored before the server is asked. If the question fails or gets no
    // answer, the next GravarVenda still has both to start from.
    FMarcaVendaNaoConfirmada = marca;
    const std::optional<bool> guardada = VendaGuardadaNoServidor(numero, marca);
    // The server has the sale, so the result is a success in spite of the broken connection.
    if (guardada && *guardada) {
        FVendaNaoConfirmada = 0;
        return VendaGuardadaAposQueda(numero);
    }
    // Whether the sale was lost or is still in doubt, it goes back to edit so that it can be
    // finished again.
    if (cdsVenda.Active() && cdsVenda.State() == db::TDataSetState::dsBrowse && !cdsVenda.IsEmpty()) cdsVenda.Edit();
    if (guardada) {
        // Not kept: the save was not made, as a connection lost before it.
        FVendaNaoConfirmada = 0;
        ui::MessageDlg(db::ConnectionLostText(), ui::mtError, ui::mbOK);
    } else {
        // FVendaNaoConfirmada stays set here, and that is what makes the next try check the server
        // first, as the message tells the operator.
        ui::MessageDlg(TextoVendaNaoConfirmada(numero), ui::mtWarning, ui::mbOK);
    }
    return false;
}

// Returns the text to show, or an empty string when nothing is missing. Term and salesperson must
// both be above zero; the term is looked at first, so a sale lacking both names the term.
std::string TDMVenda::PadraoAusente() {
    const int numero = V("NUMERO").AsInteger();
    for (const auto& [campo, nome] : {std::pair{"PRAZO", "prazo"}, std::pair{"FUNCIONARIO", "vendedor"}})
        if (V(campo).IsNull() || V(campo).AsInteger() <= 0)
            return rtl::Format("A venda %d não tem %s: a venda não foi gravada. Informe o %s e finalize a venda de novo.",
                               {numero, std::string(nome), std::string(nome)});
    return {};
}

// Shared by the two places in GravarVenda where the outcome is unknown: the first loss, and a
// later try that still cannot reach the server.
std::string TDMVenda::TextoVendaNaoConfirmada(int numero) {
    return rtl::Format("A conexão com o servidor do banco de dados caiu enquanto a venda %d era gravada, e ainda não "
                       "se sabe se o servidor a guardou. Finalize a venda de novo assim que o servidor voltar: ela é "
                       "conferida no servidor antes, e nunca gravada duas vezes.",
                       {numero});
}

// Has three answers: true when the sale and the audit row with this mark are both stored, false
// when they are not, and no value when the connection is lost while asking.
std::optional<bool> TDMVenda::VendaGuardadaNoServidor(int numero, int64_t marca) {
    try {
        db::TIBDatabase& bd = BD();
        // The connection has just been lost when this is called, so it is restored before the
        // query. The query runs in a transaction of its own, apart from the sale's broken one.
        bd.GarantirConectado();
        return NaTransacaoPropria(&bd, [numero, marca](db::TIBSQL& q) {
            // Its row and the audit row of its insert commit together; the
            // audit row is this save's by its mark (another station's sale
            // may carry the number, handed out again by a restarted server).
            q.SQL().SetText(
                "select count(*) from VENDAS V where V.NUMERO = :NUMERO and exists (select 1 from LOG_TABELAS L "
                "where L.TABELA = 'VENDAS' and L.CHAVE = :CHAVE and L.TIPO = 'I' and L.MARCA = :MARCA)");
            q.ParamByName("NUMERO")->SetAsInteger(numero);
            // The audit table keeps keys as text, so the number is bound a second time in the form
            // GravarVenda used when writing the row.
            q.ParamByName("CHAVE")->SetAsString(std::to_string(numero));
            q.ParamByName("MARCA")->SetAsLargeInt(marca);
            q.ExecQuery();
            return q.Fields(0)->AsInteger() > 0;
        });
    } catch (const db::EIBError& e) {
        Log(rtl::Format("[E] %s.%s (%d): %s", {"TDMVenda", "VendaGuardadaNoServidor", numero, e.Message()}));
        // Only a lost connection counts as not knowing. Another database error is passed on,
        // because treating it as unknown would hide it behind the wrong message.
        if (!e.IsConnectionLost()) throw;
        return std::nullopt;
    }
}

// Does what follows a normal commit and tells the operator that the sale is recorded. It returns
// true so that GravarVenda can hand the result straight on.
bool TDMVenda::VendaGuardadaAposQueda(int numero) {
    Log(rtl::Format("GravarVenda [%7.7d]: gravada pelo servidor, a resposta da confirmação perdida", {numero}));
    // A save that ended in doubt put the header back in edit, and rows may have been touched
    // since. They are posted because the sale is now closed as recorded.
    for (db::TClientDataSet* d : {&cdsItemVenda, &cdsPagamento, &cdsVenda})
        if (db::InEditModes(d->State())) d->Post();
    MarcarCobrancasPIXGravadas();
    ui::MessageDlg(rtl::Format("A conexão com o servidor do banco de dados caiu no fim da gravação da venda %d, mas o "
                               "servidor a guardou: a venda está gravada.",
                               {numero}),
                   ui::mtInformation, ui::mbOK);
    return true;
}

// The sale is already committed when this runs, so an error here must not turn the save into a
// failure. It is logged for its charge and the loop goes on with the next payment.
void TDMVenda::MarcarCobrancasPIXGravadas() {
    for (cdsPagamento.First(); !cdsPagamento.Eof(); cdsPagamento.Next()) {
        const std::string txid = rtl::Trim(P("PIX_TXID").AsString());
        // Payments without a transaction id have no PIX charge to mark.
        if (txid.empty()) continue;
        try {
            CobrancasPIX().MarcarGravada(txid);
        } catch (const std::exception& e) {
            // The next start finds the charge with its sale.
            Log(rtl::Format("MarcarCobrancaPIXGravada [%s]: %s", {txid, std::string(e.what())}));
        }
    }
}

// True when at least one payment requires the fiscal receipt. All the payments are walked without
// an early exit, so the cursor of cdsPagamento ends after the last one.
bool TDMVenda::PagamentosExigemNFCe() {
    db::TClientDataSet& p = cdsPagamento;
    bool exige = false;
    for (p.First(); !p.Eof(); p.Next()) {
        // Moves FqryFormaPagto to the form of this payment; the fields read below belong to it.
        LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", true);
        db::TIBQuery& fp = *FqryFormaPagto;
        const std::string nfce = rtl::Trim(fp.FieldByName("TIPO_NFCE")->AsString());
        // TEFHabilitado may be unset, which counts as not enabled. A TEF form then still goes on
        // to the test of its code, so "03" requires the receipt either way.
        if (fp.FieldByName("TEF")->AsInteger() != 0 && TEFHabilitado && TEFHabilitado()) exige = true;
        else if (nfce == "03" || nfce == "04" || nfce == "17" || nfce == "20") exige = true;
    }
    return exige;
}

// Two things are needed: a term of type C or P, and at least one payment whose form has TIPO 1. A
// term sale paid wholly in cash therefore generates nothing.
bool TDMVenda::PagamentosGeramParcelas() {
    db::TClientDataSet& p = cdsPagamento;
    const char tipoPrazo = TipoVendaPrazo(V("PRAZO").AsInteger());
    if (tipoPrazo != 'C' && tipoPrazo != 'P') return false;
    for (p.First(); !p.Eof(); p.Next()) {
        LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", true);
        // Stops at the first match, so the cursor may be left in the middle of the payments.
        if (FqryFormaPagto->FieldByName("TIPO")->AsInteger() == 1) return true;
    }
    return false;
}

// AAlteraModo is set to true when a payment requires the receipt and is otherwise left alone, so
// the caller must give it a starting value.
void TDMVenda::GravarParcelas(int Numero, bool& AAlteraModo) {
    db::TClientDataSet& p = cdsPagamento;
    if (!p.Active() || p.IsEmpty()) throw rtl::Exception("Nenhum pagamento informado");
    if (PagamentosExigemNFCe()) AAlteraModo = true;
    // Each generation rewrites the same instalments and receivables: once
    // for all the term payments gives the same result.
    if (PagamentosGeramParcelas()) GerarContasAReceber(Numero);
}

// ---- Instalments and receivables ----------------------------------------------------------

namespace {

// The part of a receipt taken off an instalment that was paid in excess, waiting to be placed on a
// later one. Date and form of payment travel with it, and Valor shrinks as it is used.
struct TRecebimentoLiberado {
    rtl::TDateTime Data;
    Currency Valor;
    int FormaPagamento;
};

}  // namespace

// Brings the PCVENDA rows in line with FParcelamentoArray: rows that exist are updated, missing
// ones inserted and surplus ones deleted, and then the cents cut off are added back. It works on
// the given transaction without committing, and writes ValorExcedente and ValorParcela into the
// array as it goes.
void TDMVenda::AtualizarParcelamento(const TVendaGravada& venda, TIBTransaction& tr) {
    Log("AtualizarParcelamento");
    db::TIBDatabase& bd = BD();
    // One instalment of the term: either a fixed date or an offset in months and days, and its
    // share of the amount, equal for all or a percentage.
    struct TItemPrazo {
        std::string tipoVenda, iguais, dataEsp;
        int parcela = 0, meses = 0, dias = 0;
        double taxa = 0;
        rtl::TDateTime data = 0;
    };
    std::vector<TItemPrazo> itens;
    Consultar(
        bd,
        "select PZ.CODIGO\n, PZ.DESCRICAO\n, PZ.TIPOVENDA\n, PZ.ACRESCIMO\n, PZ.ENTRADA\n, PZ.QTPARC\n, PZ.IGUAIS\n"
        ", PZ.SITUACAO\n, PZ.DATAESP\n, ITP.PARCELA\n, ITP.MESES\n, ITP.DIAS\n, ITP.TAXA\n, ITP.DATA\n"
        "from PRAZOS PZ\ninner join ITPRAZO ITP on (ITP.CODIGO = PZ.CODIGO)\nwhere PZ.CODIGO = :PRAZO\n"
        "order by ITP.CODIGO, ITP.PARCELA",
        [&](TIBSQL& q) { q.ParamByName("PRAZO")->SetAsInteger(venda.Prazo); },
        [&](TIBSQL& q) {
            for (; !q.Eof(); q.Next()) {
                TItemPrazo i;
                i.tipoVenda = rtl::Trim(q.FieldByName("TIPOVENDA")->AsString());
                i.iguais = rtl::Trim(q.FieldByName("IGUAIS")->AsString());
                i.dataEsp = rtl::Trim(q.FieldByName("DATAESP")->AsString());
                i.parcela = q.FieldByName("PARCELA")->AsInteger();
                i.meses = q.FieldByName("MESES")->AsInteger();
                i.dias = q.FieldByName("DIAS")->AsInteger();
                i.taxa = q.FieldByName("TAXA")->AsFloat();
                // A null date becomes 0. The date is used only when DATAESP is "S".
                i.data = q.FieldByName("DATA")->IsNull() ? 0 : q.FieldByName("DATA")->AsDateTime();
                itens.push_back(i);
            }
        });
    // The instalments already there.
    struct TParcela {
        int parcela;
        bool travar;
        int pessoa;
        Currency valor;
    };
    std::vector<TParcela> existentes;
    {
        // Runs on the same transaction, so rows written earlier in it and not yet committed are
        // found too.
        TIBSQL q(&bd, &tr);
        q.SQL().SetText("select PARCELA, TRAVAR, PESSOA, VALOR from PCVENDA where NUMERO = :NUMERO order by PARCELA");
        q.ParamByName("NUMERO")->SetAsInteger(venda.Numero);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            existentes.push_back({q.Fields(0)->AsInteger(), rtl::Trim(q.Fields(1)->AsString()) == "T",
                                  q.Fields(2)->AsInteger(), q.Fields(3)->AsCurrency()});
        q.Close();
    }
    // Decides between insert and update by the instalment's number within the sale.
    auto existe = [&](int parcela) {
        for (const TParcela& p : existentes)
            if (p.parcela == parcela) return true;
        return false;
    };
    const std::string receita = ConfiguracaoPDV(FDados, "vendas.prazo.receita_padrao", "DUPLICATAS");
    const std::string grupo = ConfiguracaoPDV(FDados, "vendas.prazo.grupo_padrao", "");
    const std::string ccusto = ConfiguracaoPDV(FDados, "vendas.prazo.ccusto_padrao", "");
    // Used for payments whose agreement gives no promotional situation of its own.
    const int promocionalPadrao = rtl::StrToIntDef(FDados.GetConfiguracao("vendas.situacao_promocional", "0"), 0);

    // Both statements are set up once and run again for each instalment. A new row starts unlocked
    // with TRAVAR 'F'; the update leaves TRAVAR, RECEITA, GRUPO and CENTRO_CUSTO as they are.
    TIBSQL inserir(&bd, &tr), alterar(&bd, &tr);
    inserir.SQL().SetText(
        "insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, FORMA_PAGAMENTO, PESSOA, PROMOCIONAL, TRAVAR,\n"
        "  TAXA_ADM, SITUACAO_PROMOCIONAL, RECEITA, GRUPO, CENTRO_CUSTO, NUMERO_AUTORIZACAO, TEF_REDE, TEF_NSU)\n"
        "values (:NUMERO, :PARCELA, :DATAVENCTO, :VALOR, :FORMA_PAGAMENTO, :PESSOA, :PROMOCIONAL, 'F', :TAXA_ADM,\n"
        "  :SITUACAO_PROMOCIONAL, :RECEITA, :GRUPO, :CENTRO_CUSTO, :NUMERO_AUTORIZACAO, :TEF_REDE, :TEF_NSU)");
    alterar.SQL().SetText(
        "update PCVENDA set DATAVENCTO = :DATAVENCTO, VALOR = :VALOR, FORMA_PAGAMENTO = :FORMA_PAGAMENTO,\n"
        "  PESSOA = :PESSOA, PROMOCIONAL = :PROMOCIONAL, TAXA_ADM = :TAXA_ADM, SITUACAO_PROMOCIONAL = "
        ":SITUACAO_PROMOCIONAL,\n"
        "  NUMERO_AUTORIZACAO = :NUMERO_AUTORIZACAO, TEF_REDE = :TEF_REDE, TEF_NSU = :TEF_NSU\n"
        "where NUMERO = :NUMERO and PARCELA = :PARCELA");

    // The promotional gross-up of an amount.
    auto promocional = [&](double x) -> double {
        if (venda.SubTotal <= Currency()) return 0;
        // Example: normal prices of 100 sold for 80, with no discount or credit, give p = 20. An
        // instalment of 80 then yields 80 x 100 / 80 - 80 = 20, which brings it back to the normal
        // 100.
        const double base = (venda.TotalNormal - venda.VDesconto - venda.CreditoTrocas).ToDouble();
        const double p = base > 0 ? (venda.TotalNormal - venda.SubTotal).ToDouble() / base * 100 : 0;
        // At 100 percent the formula below would divide by zero, and above it the result would
        // turn negative.
        if (p >= 100) return 0;
        return TruncarCentavos(x * 100 / (100 - p) - x);
    };

    // The counter runs on across the payments: one in 2 instalments and one in 3 give the numbers
    // 1 to 2 and 3 to 5. ultima keeps the last number written and stays 0 when none is.
    int ultima = 0, contador = 1;
    const std::string tipoVenda = itens.empty() ? std::string() : itens.front().tipoVenda;
    // Only the first letter of the term's type matters. A term without instalment rows gives a
    // blank and so writes no instalments.
    const char k = tipoVenda.empty() ? ' ' : tipoVenda[0];
    struct TGravada {
        int parcela, pessoa;
        bool travar;
    };
    std::vector<TGravada> gravadas;
    if (k == 'C' || k == 'P') {
        for (TParcelamento& pc : FParcelamentoArray) {
            // The array belongs to the object and the generation may run again for the same sale,
            // so the leftover of an earlier run is cleared first.
            pc.ValorExcedente = 0;
            // The debtor is the agreement when the payment has one, otherwise the customer of the
            // sale.
            const int pessoa = pc.Convenio != 0 ? pc.Convenio : venda.Cliente;
            // -1 stands for no value found, because 0 is a valid situation. It is replaced by the
            // configured default after the query.
            int situacaoPromocional = -1;
            Consultar(
                bd, "select SITUACAO_PROMOCIONAL from CONVENIO where CODIGO = :CODIGO",
                [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(pc.Convenio); },
                [&](TIBSQL& q) {
                    if (!q.Eof() && !q.Fields(0)->IsNull()) situacaoPromocional = q.Fields(0)->AsInteger();
                });
            if (situacaoPromocional < 0) situacaoPromocional = promocionalPadrao;
            // Each half of the query takes the rate with the highest number of instalments not
            // above the payment's: with rates from 1, 4 and 7 instalments, a payment in 5 uses the
            // one from 4. Without a row the rate is 0.
            const double taxaAdm = [&] {
                double t = 0;
                Consultar(
                    bd,
                    "select TAXA_ADM from\n(select first 1 FT.TAXA_ADM from FORMA_PAGAMENTO_TAXA FT\n"
                    "inner join FORMA_PAGAMENTO FP on (FP.CODIGO = FT.CODIGO)\nwhere FP.CODIGO = :FORMA_PAGAMENTO\n"
                    "and coalesce(FP.PESSOA, 0) <> 0\nand FT.NUM_PARCELAS <= :NUM_PARCELAS\n"
                    "order by FT.NUM_PARCELAS desc)\nunion\nselect TAXA_ADM from\n"
                    "(select first 1 CT.TAXA_ADM from CONVENIO_TAXA CT\nwhere CT.CODIGO = :CONVENIADO\n"
                    "and CT.NUM_PARCELAS <= :NUM_PARCELAS\norder by CT.NUM_PARCELAS desc)",
                    [&](TIBSQL& q) {
                        q.ParamByName("FORMA_PAGAMENTO")->SetAsInteger(pc.FormaPagamento);
                        q.ParamByName("CONVENIADO")->SetAsInteger(pessoa);
                        q.ParamByName("NUM_PARCELAS")->SetAsInteger(pc.Parcelas);
                    },
                    [&](TIBSQL& q) {
                        if (!q.Eof()) t = q.Fields(0)->AsFloat();
                    });
                return t;
            }();
            for (const TItemPrazo& it : itens) {
                // The term's rows come in order of number, so a payment in 3 instalments on a term
                // of 6 uses the first three and stops.
                if (it.parcela > pc.Parcelas) break;
                // Without a fixed date the months are added before the days: a sale of 10 January
                // with 1 month and 5 days falls due on 15 February.
                const rtl::TDateTime vencimento =
                    it.dataEsp == "S" ? it.data : rtl::IncMonth(venda.Data, it.meses) + it.dias;
                // With equal instalments the share depends on the payment's own number of them;
                // otherwise the term gives a percentage, so 40 means 0.4.
                const double parte = it.iguais == "S" ? 1.0 / pc.Parcelas : it.taxa / 100;
                pc.ValorParcela = pc.Valor.ToDouble() * parte;
                // Cuts to whole cents: 100 in three gives 33.33 each and leaves about 0.0033 each
                // time, 0.01 in all. The small addition saves values such as 0.29, whose
                // hundredfold is slightly under 29 in binary and would otherwise drop to 28.
                const double centavos = std::trunc(pc.ValorParcela * 100 + 1e-7) / 100;
                pc.ValorExcedente += pc.ValorParcela - centavos;
                pc.ValorParcela = centavos;
                // Worked out on the amount already cut to cents. The row's VALOR includes it,
                // while ValorParcela keeps the amount without it.
                const double promo = promocional(pc.ValorParcela);
                const bool novo = !existe(contador);
                TIBSQL& q = novo ? inserir : alterar;
                q.ParamByName("NUMERO")->SetAsInteger(venda.Numero);
                q.ParamByName("PARCELA")->SetAsInteger(contador);
                q.ParamByName("DATAVENCTO")->SetAsDate(vencimento);
                q.ParamByName("VALOR")->SetAsCurrency(Moeda4(pc.ValorParcela + promo));
                q.ParamByName("FORMA_PAGAMENTO")->SetAsInteger(pc.FormaPagamento);
                q.ParamByName("PESSOA")->SetAsInteger(pessoa);
                q.ParamByName("PROMOCIONAL")->SetAsCurrency(Moeda4(promo));
                q.ParamByName("TAXA_ADM")->SetAsFloat(taxaAdm);
                q.ParamByName("SITUACAO_PROMOCIONAL")->SetAsInteger(situacaoPromocional);
                q.ParamByName("NUMERO_AUTORIZACAO")->SetAsString(pc.CodAutorizacao);
                // An empty TEF value is stored as null. It has to be cleared explicitly because
                // the statement still holds the values of the previous instalment.
                for (const auto& [nome, valor] : {std::pair{"TEF_REDE", &pc.TEFRede}, {"TEF_NSU", &pc.TEFNSU}}) {
                    if (valor->empty()) q.ParamByName(nome)->Clear();
                    else q.ParamByName(nome)->SetAsString(*valor);
                }
                // These parameters exist in the insert alone, so they may not be set when the
                // update is in use.
                if (novo) {
                    q.ParamByName("RECEITA")->SetAsString(receita);
                    q.ParamByName("GRUPO")->SetAsString(grupo);
                    if (ccusto.empty()) q.ParamByName("CENTRO_CUSTO")->Clear();
                    else q.ParamByName("CENTRO_CUSTO")->SetAsString(ccusto);
                }
                q.ExecQuery();
                bool travar = false;
                // The lock comes from the row as it was before this run; a new instalment counts
                // as unlocked.
                for (const TParcela& p : existentes)
                    if (p.parcela == contador) travar = p.travar;
                gravadas.push_back({contador, pessoa, travar});
                ultima = contador++;
            }
        }
    }
    {
        // Removes what is left of a longer plan: when five rows become three, 4 and 5 go. With
        // ultima at 0 all the instalments of the sale are deleted.
        TIBSQL q(&bd, &tr);
        q.SQL().SetText("delete from PCVENDA where NUMERO = :NUMERO and PARCELA > :PARCELA");
        q.ParamByName("NUMERO")->SetAsInteger(venda.Numero);
        q.ParamByName("PARCELA")->SetAsInteger(ultima);
        q.ExecQuery();
    }
    // The cents cut off go to the first free instalment of the payment's party.
    for (const TParcelamento& pc : FParcelamentoArray) {
        // Sums of fractions rarely come to an exact zero, so anything under a billionth counts as
        // nothing left.
        if (std::fabs(pc.ValorExcedente) < 1e-9) continue;
        const int pessoa = pc.Convenio != 0 ? pc.Convenio : venda.Cliente;
        const TGravada* livre = nullptr;
        // Takes the first unlocked row of the same debtor, in the order written. With 100 in three
        // the first instalment becomes 33.34.
        for (const TGravada& g : gravadas)
            if (!g.travar && g.pessoa == pessoa) {
                livre = &g;
                break;
            }
        // With all the debtor's instalments locked the operator is told and the run goes on, so
        // the instalments then add up to slightly less than the payment.
        if (!livre) {
            ui::MessageBox("",
                           rtl::Format("Não foi possível lançar valor excedente (R$ %f). Não há parcelas disponíveis",
                                       {pc.ValorExcedente}),
                           ui::mtError, ui::mbOK);
            continue;
        }
        TIBSQL q(&bd, &tr);
        // Added in the database to the value just written, so the promotional part already in it
        // is kept.
        q.SQL().SetText("update PCVENDA set VALOR = VALOR + :EXCEDENTE where NUMERO = :NUMERO and PARCELA = :PARCELA");
        q.ParamByName("EXCEDENTE")->SetAsCurrency(Moeda4(pc.ValorExcedente));
        q.ParamByName("NUMERO")->SetAsInteger(venda.Numero);
        q.ParamByName("PARCELA")->SetAsInteger(livre->parcela);
        q.ExecQuery();
    }
    Log("Saindo: AtualizarParcelamento");
}

// Rewrites the sale's instalments and then brings one receivable per instalment in line with them,
// moving receipts from overpaid instalments to later ones. With a given transaction it only takes
// part in it; with none it uses FTransacaoReceber and commits.
void TDMVenda::GerarContasAReceber(int NumVenda, TIBTransaction* Transacao) {
    Log("GerarContasAReceber");
    db::TIBDatabase& bd = BD();
    // Inside the sale's transaction the caller starts and ends it.
    const bool propria = Transacao == nullptr;
    TIBTransaction& tr = propria ? *FTransacaoReceber : *Transacao;
    // Discards whatever an earlier run left open on the shared transaction object. The caller's
    // transaction must not be touched here, as it holds the sale.
    if (propria && tr.InTransaction()) tr.Rollback();
    TVendaGravada venda;
    try {
        // Nothing of a failed generation is kept.
        std::optional<db::TTransactionGuard> guarda;
        // The guard exists for the function's own transaction only. Otherwise an error reaches the
        // caller, whose guard rolls back sale and receivables together.
        if (propria) guarda.emplace(tr);
        TIBSQL q(&bd, &tr);
        q.SQL().SetText(
            "select NUMERO\n, DATA\n, CLIENTE\n, PRAZO\n, SUBTOTAL\n, VDESCONTO\n, CREDITOTROCAS\n"
            ", (select cast(sum(iif(TIPO='EN', VALOR_RECEBIDO, 0)) as NUMERIC(15,2)) from VENDA_AVISTA where NUMERO = "
            "VENDAS.NUMERO) VALORENTRADA\n"
            ", (select cast(sum(VALORNORMAL * QUANTVD) as NUMERIC(15,2)) from ITVENDA where NUMERO = VENDAS.NUMERO) "
            "TOTALNORMAL\n, TOTALGERAL\nfrom VENDAS\nwhere NUMERO = :NUMERO");
        q.ParamByName("NUMERO")->SetAsInteger(NumVenda);
        q.ExecQuery();
        if (q.Eof()) throw rtl::Exception(rtl::Format("Venda %d não encontrada", {NumVenda}));
        // The fields are read by position, so the select list and these lines have to change
        // together.
        venda.Numero = q.Fields(0)->AsInteger();
        venda.Data = q.Fields(1)->AsDateTime();
        venda.Cliente = q.Fields(2)->AsInteger();
        venda.Prazo = q.Fields(3)->AsInteger();
        venda.SubTotal = q.Fields(4)->AsCurrency();
        venda.VDesconto = q.Fields(5)->AsCurrency();
        venda.CreditoTrocas = q.Fields(6)->AsCurrency();
        venda.ValorEntrada = q.Fields(7)->AsCurrency();
        venda.TotalNormal = q.Fields(8)->AsCurrency();
        venda.TotalGeral = q.Fields(9)->AsCurrency();
        q.Close();
        // Has to come before the instalments are read below, because the receivables are built
        // from the rows it leaves, cents included.
        AtualizarParcelamento(venda, tr);
        // Declared outside the loop so that an excess freed by one instalment can serve the ones
        // after it. Earlier instalments are not visited again.
        std::vector<TRecebimentoLiberado> liberados;
        struct TInst {
            int parcela, pessoa, forma, situacaoPromocional;
            rtl::TDateTime vencimento;
            Currency valor, promocional;
            double taxaAdm;
            std::string receita, grupo, ccusto;
        };
        std::vector<TInst> parcelas;
        {
            TIBSQL q(&bd, &tr);
            q.SQL().SetText(
                "select PARCELA, PESSOA, FORMA_PAGAMENTO, SITUACAO_PROMOCIONAL, DATAVENCTO, VALOR, PROMOCIONAL,\n"
                "  TAXA_ADM, RECEITA, GRUPO, CENTRO_CUSTO from PCVENDA where NUMERO = :NUMERO order by PARCELA");
            q.ParamByName("NUMERO")->SetAsInteger(venda.Numero);
            // The rows are copied to memory and the query closed before the writes begin. The
            // order of the columns must match the members of TInst, which are filled by position.
            for (q.ExecQuery(); !q.Eof(); q.Next())
                parcelas.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger(), q.Fields(2)->AsInteger(),
                                    q.Fields(3)->AsInteger(), q.Fields(4)->AsDateTime(), q.Fields(5)->AsCurrency(),
                                    q.Fields(6)->AsCurrency(), q.Fields(7)->AsFloat(), q.Fields(8)->AsString(),
                                    q.Fields(9)->AsString(), q.Fields(10)->AsString()});
            q.Close();
        }
        const int quantidade = static_cast<int>(parcelas.size());
        for (const TInst& p : parcelas) {
            // The document number is the key of the receivable: sale 1234, instalment 2 gives
            // "0001234/02". ExcluirVenda finds the receivables by the same seven-digit prefix.
            const std::string numdoc = rtl::Format("%7.7d/%2.2d", {venda.Numero, p.parcela});
            // Interest, fine and grace days come from the debtor's class and stay 0 without one.
            // They go into new receivables only; an existing one keeps its own.
            double taxaJuros = 0, multa = 0;
            int carencia = 0;
            Consultar(
                bd,
                "select CC.TAXAJUROS\n, CC.MULTA_ATRASO\n, CC.CARENCIA\nfrom CLIENTES CL\n"
                "inner join CLASSESCLI CC on (CL.CLASSE = CC.CODIGO)\nwhere CL.CODIGO = :CLIENTE",
                [&](TIBSQL& q) { q.ParamByName("CLIENTE")->SetAsInteger(p.pessoa); },
                [&](TIBSQL& q) {
                    if (q.Eof()) return;
                    taxaJuros = q.Fields(0)->AsFloat();
                    multa = q.Fields(1)->AsFloat();
                    carencia = q.Fields(2)->AsInteger();
                });
            bool existe = false;
            Currency juros, desconto, valorRec, valorAtual, promoAtual;
            {
                TIBSQL q(&bd, &tr);
                q.SQL().SetText(
                    "select JUROS, DESCONTO, VALORREC, VALOR, PROMOCIONAL from RECEBER where NUMDOC = :NUMDOC");
                q.ParamByName("NUMDOC")->SetAsString(numdoc);
                q.ExecQuery();
                if (!q.Eof()) {
                    existe = true;
                    juros = q.Fields(0)->AsCurrency();
                    desconto = q.Fields(1)->AsCurrency();
                    valorRec = q.Fields(2)->AsCurrency();
                    valorAtual = q.Fields(3)->AsCurrency();
                    promoAtual = q.Fields(4)->AsCurrency();
                }
                q.Close();
            }
            // Starts from the amounts already stored, or zero for a new receivable. A situation
            // other than 0 or 1 leaves them as they are.
            Currency valor = existe ? valorAtual : Currency(), promo = existe ? promoAtual : Currency();
            if (p.situacaoPromocional == 0) {
                valor = p.valor;
                promo = p.promocional;
            } else if (p.situacaoPromocional == 1) {
                // In situation 1 the receivable is the net amount less the administration fee: 120
                // with 20 promotional and a rate of 5 gives 100 - 5 = 95, and its promotional part
                // becomes zero.
                const Currency liquido = p.valor - p.promocional;
                const Currency taxa = Arred2(p.taxaAdm * liquido.ToDouble() / 100);
                valor = liquido - taxa;
                promo = Currency();
            }
            TIBSQL q(&bd, &tr);
            if (existe) {
                // Interest, discount and the amount received are not in the update, so what has
                // happened to the receivable since is kept. A null cost centre leaves the stored
                // one in place.
                q.SQL().SetText(
                    "update RECEBER set DATAEMISSAO = :DATA, DATALANCTO = :DATA, RECEITA = :RECEITA, GRUPO = :GRUPO,\n"
                    "  CENTRO_CUSTO = coalesce(:CENTRO_CUSTO, CENTRO_CUSTO), CLIENTE = :CLIENTE, DATAVENCTO = "
                    ":DATAVENCTO,\n"
                    "  HISTORICO = :HISTORICO, VALOR = :VALOR, PROMOCIONAL = :PROMOCIONAL, FORMAPAGTO = :FORMAPAGTO,\n"
                    "  NUMFATURA = :NUMFATURA, NUMPARCELA = :NUMPARCELA, VALORFATURA = :VALORFATURA, EXCLUIR = 'N'\n"
                    "where NUMDOC = :NUMDOC");
            } else {
                q.SQL().SetText(
                    "insert into RECEBER (NUMDOC, SITUACAO, JUROS, DESCONTO, TAXA_COBRANCA, VALOR_COMISSAO, VALORREC,\n"
                    "  TAXAJUROS, TAXAMULTA, CARENCIA, DATAEMISSAO, DATALANCTO, RECEITA, GRUPO, CENTRO_CUSTO, "
                    "CLIENTE,\n"
                    "  DATAVENCTO, HISTORICO, VALOR, PROMOCIONAL, FORMAPAGTO, NUMFATURA, NUMPARCELA, VALORFATURA, "
                    "EXCLUIR)\n"
                    "values (:NUMDOC, 0, 0, 0, 0, 0, 0, :TAXAJUROS, :TAXAMULTA, :CARENCIA, :DATA, :DATA, :RECEITA, "
                    ":GRUPO,\n"
                    "  :CENTRO_CUSTO, :CLIENTE, :DATAVENCTO, :HISTORICO, :VALOR, :PROMOCIONAL, :FORMAPAGTO, "
                    ":NUMFATURA,\n"
                    "  :NUMPARCELA, :VALORFATURA, 'N')");
                q.ParamByName("TAXAJUROS")->SetAsFloat(taxaJuros);
                q.ParamByName("TAXAMULTA")->SetAsFloat(multa);
                q.ParamByName("CARENCIA")->SetAsInteger(carencia);
            }
            q.ParamByName("NUMDOC")->SetAsString(numdoc);
            q.ParamByName("DATA")->SetAsDate(venda.Data);
            q.ParamByName("RECEITA")->SetAsString(p.receita);
            q.ParamByName("GRUPO")->SetAsString(p.grupo);
            if (rtl::Trim(p.ccusto).empty()) q.ParamByName("CENTRO_CUSTO")->Clear();
            else q.ParamByName("CENTRO_CUSTO")->SetAsString(p.ccusto);
            q.ParamByName("CLIENTE")->SetAsInteger(p.pessoa);
            q.ParamByName("DATAVENCTO")->SetAsDate(p.vencimento);
            q.ParamByName("HISTORICO")->SetAsString(rtl::Format("VENDA Nº  %7.7d, PARC. %d/%d",
                                                                {venda.Numero, p.parcela, quantidade}));
            q.ParamByName("VALOR")->SetAsCurrency(valor);
            q.ParamByName("PROMOCIONAL")->SetAsCurrency(promo);
            q.ParamByName("FORMAPAGTO")->SetAsInteger(p.forma);
            q.ParamByName("NUMFATURA")->SetAsInteger(venda.Numero);
            q.ParamByName("NUMPARCELA")->SetAsInteger(p.parcela);
            // This is the total of the whole sale, repeated in each of its receivables, and not
            // the value of the instalment.
            q.ParamByName("VALORFATURA")->SetAsCurrency(venda.TotalGeral);
            q.ExecQuery();

            // Receipts above what is due move to the released list; a
            // receivable below its value takes released receipts.
            if (!existe) continue;
            // What the debtor owes on this instalment: its value plus interest less discount, with
            // the last two taken from the stored receivable.
            const Currency devido = juros + p.valor - desconto;
            if (valorRec > devido) {
                Currency total;
                TIBSQL r(&bd, &tr);
                r.SQL().SetText(
                    "select NUMREC, VALORREC, DATAREC, FORMA_PAGAMENTO from RECEBIMENTOS where NUMDOC = :NUMDOC "
                    "order by NUMREC");
                r.ParamByName("NUMDOC")->SetAsString(numdoc);
                struct TRec {
                    int numrec;
                    Currency valor;
                    rtl::TDateTime data;
                    int forma;
                };
                std::vector<TRec> recs;
                for (r.ExecQuery(); !r.Eof(); r.Next())
                    recs.push_back({r.Fields(0)->AsInteger(), r.Fields(1)->AsCurrency(), r.Fields(2)->AsDateTime(),
                                    r.Fields(3)->AsInteger()});
                r.Close();
                // Example: with 100 due and receipts of 60, 70 and 20, the first fits. The second
                // brings the sum to 130, so 30 is freed and it keeps 40. The third is then freed
                // whole.
                for (const TRec& rec : recs) {
                    total += rec.valor;
                    if (total <= devido) continue;
                    const Currency excesso = total - devido;
                    liberados.push_back({rec.data, excesso, rec.forma});
                    TIBSQL u(&bd, &tr);
                    u.SQL().SetText(
                        "update RECEBIMENTOS set VALORREC = VALORREC - :EXCESSO where NUMDOC = :NUMDOC and NUMREC = "
                        ":NUMREC");
                    u.ParamByName("EXCESSO")->SetAsCurrency(excesso);
                    u.ParamByName("NUMDOC")->SetAsString(numdoc);
                    u.ParamByName("NUMREC")->SetAsInteger(rec.numrec);
                    u.ExecQuery();
                    // Set back to what is due because the receipt has been cut to fit. Without
                    // this the next receipt would count the same excess again.
                    total = devido;
                }
            } else if (p.valor > valorRec) {
                Currency restante = juros + valor - desconto - valorRec;
                int proximo = 0;
                {
                    TIBSQL m(&bd, &tr);
                    m.SQL().SetText("select coalesce(max(NUMREC), 0) from RECEBIMENTOS where NUMDOC = :NUMDOC");
                    m.ParamByName("NUMDOC")->SetAsString(numdoc);
                    m.ExecQuery();
                    // Receipts are numbered within their document, so new ones follow the highest
                    // number there, or start at 1.
                    proximo = m.Fields(0)->AsInteger() + 1;
                    m.Close();
                }
                // Taken by reference, since the amount used has to be deducted for the next
                // instalments too. With 30 freed and 20 needed, 20 is placed here and 10 waits.
                for (TRecebimentoLiberado& l : liberados) {
                    if (restante <= Currency()) break;
                    // Entries spent on an earlier instalment stay in the list at zero and are
                    // passed over.
                    if (l.Valor.IsZero()) continue;
                    const Currency v = l.Valor < restante ? l.Valor : restante;
                    TIBSQL ins(&bd, &tr);
                    ins.SQL().SetText(
                        "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, JUROREC, TAXA_COBRANCA, PERC_COMISSAO,\n"
                        "  VALOR_COMISSAO, VALORREC, RESPONSAVEL, CONTA, FORMA_PAGAMENTO)\n"
                        "values (:NUMDOC, :NUMREC, :DATAREC, 0, 0, 0, 0, :VALORREC, :RESPONSAVEL, 99999, :FORMA)");
                    ins.ParamByName("NUMDOC")->SetAsString(numdoc);
                    ins.ParamByName("NUMREC")->SetAsInteger(proximo++);
                    // The new receipt keeps the date and form of the one it came from, while the
                    // person responsible is the current user.
                    ins.ParamByName("DATAREC")->SetAsDate(l.Data);
                    ins.ParamByName("VALORREC")->SetAsCurrency(v);
                    ins.ParamByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
                    ins.ParamByName("FORMA")->SetAsInteger(l.FormaPagamento);
                    ins.ExecQuery();
                    l.Valor -= v;
                    restante -= v;
                }
            }
        }
        // With the caller's transaction nothing is committed here: the receivables become final
        // together with the sale.
        if (propria) guarda->Commit();
    } catch (const rtl::Exception& e) {
        Log("GerarContasAReceber: " + e.Message());
        // Passed on after logging, so that GravarVenda can roll back and try again.
        throw;
    }
}

// ---- Deleting a recorded sale -----------------------------------------------------------

bool TDMVenda::ExcluirVenda(int Numero, int CodSupervisor, const std::string& Justificativa) {
    Log(rtl::Format("ExcluirVenda: Excluindo venda número \"%d\"", {Numero}));
    try {
        db::TIBDatabase& bd = BD();
        // A transaction of its own, apart from the one used to record sales, so that a sale in
        // progress is not affected.
        std::unique_ptr<TIBTransaction> tr = NovaTransacao(&bd);
        // If any statement fails the guard undoes everything, so no receivable is deleted while
        // its sale remains.
        db::TTransactionGuard guarda(*tr);
        {
            // The sale's receivables (with their receipts) go with it; its
            // items, instalments and cash rows go with the header.
            std::vector<std::string> documentos;
            {
                TIBSQL q(&bd, tr.get());
                // Both tests must hold: the invoice number and a document that starts like
                // "0001234/". A receivable with another kind of document number is left alone.
                q.SQL().SetText(
                    "select NUMDOC from RECEBER where NUMFATURA = :NUMERO and NUMDOC starting with :PREFIXO");
                q.ParamByName("NUMERO")->SetAsInteger(Numero);
                q.ParamByName("PREFIXO")->SetAsString(rtl::Format("%7.7d/", {Numero}));
                // The numbers are gathered first so that the rows are not deleted under the query
                // that is reading them.
                for (q.ExecQuery(); !q.Eof(); q.Next()) documentos.push_back(rtl::Trim(q.Fields(0)->AsString()));
                q.Close();
            }
            for (const std::string& d : documentos) {
                // Deleted one by one because each receivable gets an audit row with its own
                // document number.
                TIBSQL q(&bd, tr.get());
                q.SQL().SetText("delete from RECEBER where NUMDOC = :NUMDOC");
                q.ParamByName("NUMDOC")->SetAsString(d);
                q.ExecQuery();
                GravarLogTabela(*tr, "RECEBER", d, "E", Usuario.Codigo, CodSupervisor, Justificativa);
            }
            TIBSQL q(&bd, tr.get());
            // The number of rows deleted is not looked at. A sale that does not exist therefore
            // still gets its audit row, and the function returns true.
            q.SQL().SetText("delete from VENDAS VD where VD.NUMERO = :NUMERO");
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            q.ExecQuery();
            // Written in the same transaction as the deletion, so neither can be stored without
            // the other.
            GravarLogTabela(*tr, "VENDAS", std::to_string(Numero), "E", Usuario.Codigo, CodSupervisor, Justificativa);
            guarda.Commit();
        }
        return true;
    } catch (const rtl::Exception& e) {
        Log(rtl::Format("ExcluirVenda: Erro \"%s\"", {e.Message()}));
        // The error is logged and not passed on, so the caller must look at the result to know
        // that nothing was deleted.
        return false;
    }
}

}  // namespace quarv::pdv
