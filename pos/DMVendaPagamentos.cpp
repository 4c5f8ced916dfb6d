// The payments of the open sale and the closing checks.
#include <algorithm>
#include <memory>
#include <string>

#include "business/finance/FormaPagamentoDados.h"
#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "pos/DMVenda.h"
#include "pos/DMVendaInterno.h"
#include "pos/Dados.h"

namespace quarv::pdv {

using db::TField;
using db::TIBQuery;
using db::TIBSQL;
using rtl::Currency;
using namespace venda;

// Falls back to code 1 when no default is configured (zero or negative). Code 1 is also the one
// ValidarValorPagamentoVenda and ValidarPagamentos take as cash without looking at the method's
// record.
int TDMVenda::FormaPagamentoAVista() const {
    return FDados.FFormaPagamentoVistaPadrao > 0 ? FDados.FFormaPagamentoVistaPadrao : 1;
}
// Same fallback as above, with code 5 for sales on term.
int TDMVenda::FormaPagamentoAPrazo() const {
    return FDados.FFormaPagamentoPrazoPadrao > 0 ? FDados.FFormaPagamentoPrazoPadrao : 5;
}

// Returns 0 when no method of type 1 has both an agreement kind and a person. The person matters:
// the check of FORMA_PAGAMENTO refuses a type 1 method without one on a term of kind 'C'.
int TDMVenda::FormaPagamentoConvenioPadrao() {
    int c = 0;
    Consultar(
        BD(),
        "select first 1 CODIGO from FORMA_PAGAMENTO where TIPO = :TIPO and TIPO_CONVENIO > 0 and PESSOA is not null",
        [](TIBSQL& q) { q.ParamByName("TIPO")->SetAsInteger(1); },
        [&](TIBSQL& q) {
            if (!q.Eof()) c = q.Fields(0)->AsInteger();
        });
    return c;
}

// Leaves the shared query FqryFormaPagto on the method found, and callers read its fields from
// there. The next lookup moves it, so anything needed later must be copied out first. Not found
// gives false, or an exception when RaiseException is set.
bool TDMVenda::LocalizarFormaPagamento(int Codigo, const std::string& Descricao, const std::string& Sigla,
                                       bool RaiseException) {
    TIBQuery& q = *FqryFormaPagto;
    // A repeated lookup by code alone reuses the open row without going to the database. A search
    // by text skips this shortcut and reopens the query.
    if (q.Active() && !q.IsEmpty() && Descricao.empty() && Sigla.empty() &&
        q.FieldByName("CODIGO")->AsInteger() == Codigo)
        return true;
    BD();
    Reabrir(q, [&](TIBQuery& c) {
        c.ParamByName("CODIGO")->SetAsInteger(Codigo);
        c.ParamByName("temDESCRICAO")->SetAsInteger(Descricao.empty() ? 0 : 1);
        c.ParamByName("DESCRICAO")->SetAsString(Descricao);
        c.ParamByName("temSIGLA")->SetAsInteger(Sigla.empty() ? 0 : 1);
        c.ParamByName("SIGLA")->SetAsString(Sigla);
        c.ParamByName("temTIPO")->SetAsInteger(0);
        c.ParamByName("TIPO")->SetAsInteger(0);
    });
    const bool achou = !q.IsEmpty();
    if (!achou && RaiseException) throw rtl::Exception("Forma de pagamento não encontrada");
    return achou;
}

// Opens the list of methods that suit the term. Kind 'V' lists type 0; another kind with ENTRADA
// 'N' lists type 1. A term of kind 'P' with ENTRADA 'S' leaves temTIPO at 0, since its down
// payment may be of either type. Without a term, or with an unknown one, nothing is filtered.
void TDMVenda::AbrirPesquisaFormasPagamento(int Prazo) {
    bool filtrar = false;
    int tipo = 0;
    if (Prazo > 0 && LocalizarPrazo(Prazo, "", false)) {
        TIBQuery& pz = *FqryPrazos;
        const std::string kind = rtl::Trim(pz.FieldByName("TIPOVENDA")->AsString());
        filtrar = kind == "V" || rtl::Trim(pz.FieldByName("ENTRADA")->AsString()) == "N";
        tipo = kind == "V" ? 0 : 1;
    }
    BD();
    Reabrir(*FqryFormaPagto, [&](TIBQuery& c) {
        c.ParamByName("CODIGO")->SetAsInteger(0);
        c.ParamByName("temDESCRICAO")->SetAsInteger(0);
        c.ParamByName("DESCRICAO")->SetAsString("");
        c.ParamByName("temSIGLA")->SetAsInteger(0);
        c.ParamByName("SIGLA")->SetAsString("");
        c.ParamByName("temTIPO")->SetAsInteger(filtrar ? 1 : 0);
        c.ParamByName("TIPO")->SetAsInteger(tipo);
    });
}

bool TDMVenda::LocalizarConvenio(int Codigo, const std::string& Nome, bool RaiseException) {
    TIBQuery& q = *FqryConvenios;
    // With a positive code the name is not looked at here, so a search by name must pass 0 as the
    // code, as cdsPagamentoNOME_PESSOAChange does.
    if (Codigo > 0 && q.Active() && !q.IsEmpty() && q.FieldByName("CODIGO")->AsInteger() == Codigo) return true;
    BD();
    Reabrir(q, [&](TIBQuery& c) {
        c.ParamByName("CODIGO")->SetAsInteger(Codigo);
        c.ParamByName("temNOME")->SetAsInteger(Nome.empty() ? 0 : 1);
        c.ParamByName("NOME")->SetAsString(Nome);
    });
    Rotular(q, {{"CODIGO", "Código", "", 6}, {"NOME_RAZAOSOCIAL", "Nome / Razão Social", "", 40},
                {"SITUACAO_PROMOCIONAL", "", "", -1}});
    const bool achou = !q.IsEmpty();
    if (!achou && RaiseException) throw rtl::Exception(rtl::Format("Conveniado '%d' não encontrado", {Codigo}));
    return achou;
}

// An unknown code gives an empty text, not an exception.
std::string TDMVenda::GetDescricaoFormaPagamento(int ACodigo) {
    std::string d;
    Consultar(
        BD(), "select DESCRICAO from FORMA_PAGAMENTO where CODIGO = :CODIGO",
        [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(ACodigo); },
        [&](TIBSQL& q) {
            if (!q.Eof()) d = q.Fields(0)->AsString();
        });
    return d;
}

int TDMVenda::GetNumUltimoVale(int Responsavel) {
    int n = 0;
    Consultar(
        BD(), "select MAX(NUMERO) from VALE where RESPONSAVEL = :RESPONSAVEL",
        [&](TIBSQL& q) { q.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel); },
        [&](TIBSQL& q) {
            // MAX over no rows still returns one row, holding null, so the end-of-query test alone
            // is not enough. A person without vouchers gets 0.
            if (!q.Eof() && !q.Fields(0)->IsNull()) n = q.Fields(0)->AsInteger();
        });
    return n;
}

// ---- Rows ---------------------------------------------------------------------------------

void TDMVenda::cdsPagamentoNewRecord() {
    // _ValorPago is the amount the current row has already added to VALOR_PAGO. A new row has
    // added nothing, so its first post adds its whole amount.
    _ValorPago = Currency();
    int qtparc = 0;
    if (cdsVenda.Active() && !V("PRAZO").IsNull() && LocalizarPrazo(V("PRAZO").AsInteger(), "", false)) {
        const std::string tipo = rtl::Trim(FqryPrazos->FieldByName("TIPOVENDA")->AsString());
        qtparc = FqryPrazos->FieldByName("QTPARC")->AsInteger();
        const char k = tipo.empty() ? ' ' : tipo[0];
        if (k == 'C') {
            const int convenio = FormaPagamentoConvenioPadrao();
            // Without an agreement method on record the field stays empty and the operator has to
            // choose one.
            if (convenio > 0) P("FORMA_PAGAMENTO").SetAsInteger(convenio);
        } else if (k == 'P') {
            P("FORMA_PAGAMENTO").SetAsInteger(FormaPagamentoAPrazo());
        } else if (k == 'V') {
            P("FORMA_PAGAMENTO").SetAsInteger(FormaPagamentoAVista());
        }
    }
    // The number of instalments starts at the term's own count, the highest
    // cdsPagamentoNUM_PARCELASValidate accepts, or at 0 when the sale has no term.
    SetCampoSilencioso(P("NUM_PARCELAS"), rtl::Variant(qtparc));
    SetCampoSilencioso(P("VALOR"), rtl::Variant(Currency()));
    SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(0));
}

void TDMVenda::cdsPagamentoFORMA_PAGAMENTOValidate() {
    // Comes before anything is read or written: a row whose PIX charge is active or confirmed must
    // not change its method.
    ValidarAlteracaoPagamentoPIX();
    TField& forma = P("FORMA_PAGAMENTO");
    if (forma.IsNull()) {
        SetCampoSilencioso(P("DESCRICAO_FP"), rtl::Variant(std::string()));
        return;
    }
    LocalizarFormaPagamento(forma.AsInteger(), "", "", true);
    TIBQuery& fp = *FqryFormaPagto;
    const int tipo = fp.FieldByName("TIPO")->AsInteger();
    const bool temPessoa = !fp.FieldByName("PESSOA")->IsNull() && fp.FieldByName("PESSOA")->AsInteger() > 0;
    // Copied out of the shared query here, because the fields are written further down, after
    // other lookups and checks have run.
    const rtl::Variant descricao = fp.FieldByName("DESCRICAO")->AsVariant();
    const rtl::Variant sigla = fp.FieldByName("SIGLA")->AsVariant();
    const rtl::Variant taxa = fp.FieldByName("TAXA_ADM")->AsVariant();
    // The credit date by the one rule of both programs: the method's days
    // from the sale's day, moved to the next working day when it says so.
    rtl::Variant dias = fp.FieldByName("DIAS_CREDITO")->AsVariant();
    // The row keeps the distance in days from the sale to the credit date, not the registered
    // days. For a sale on a Friday with 1 day and the working-day rule on, Saturday moves to
    // Monday and 3 is stored. DateOf drops the time of day so that the difference is in whole
    // days. Without registered days or a sale date the value stays as registered.
    if (!dias.IsNull() && cdsVenda.Active() && !V("DATA").IsNull()) {
        const rtl::TDateTime venda = rtl::DateOf(V("DATA").AsDateTime());
        dias = rtl::Variant(static_cast<int>(
            DataCredito(venda, fp.FieldByName("DIAS_CREDITO")->AsInteger(),
                        fp.FieldByName("DATA_CREDITO_PROXIMO_DIA_UTIL")->AsInteger() != 0) -
            venda));
    }
    const int pessoa = fp.FieldByName("PESSOA")->AsInteger();
    const int conta = fp.FieldByName("CONTA")->AsInteger();
    const bool preencher = fp.FieldByName("PREENCHER_VALOR_PDV")->AsInteger() != 0;
    const bool pixIntegrado = EhPIXIntegrado(fp);
    if (cdsVenda.Active() && !V("PRAZO").IsNull() && LocalizarPrazo(V("PRAZO").AsInteger(), "", false)) {
        const std::string tv = rtl::Trim(FqryPrazos->FieldByName("TIPOVENDA")->AsString());
        const char k = tv.empty() ? ' ' : tv[0];
        const bool entrada = rtl::Trim(FqryPrazos->FieldByName("ENTRADA")->AsString()) == "S";
        // Kind 'V' takes only type 0. Kinds 'C' and 'P' take only type 1, unless the term has a
        // down payment (ENTRADA 'S'), when type 0 passes too. Kind 'C' also needs a person on a
        // type 1 method. The refusal comes before the writes below, so a refused method leaves the
        // row's other fields as they were.
        if ((k == 'V' && tipo != 0) || ((k == 'C' || k == 'P') && !entrada && tipo != 1) ||
            (k == 'C' && tipo == 1 && !temPessoa))
            throw rtl::Exception("Forma de pagamento inválida para o prazo selecionado");
    }
    // A row taken away from PIX forgets its charge: a cancelled or refunded
    // charge is no part of the cash, card or term payment it becomes.
    if (!pixIntegrado) {
        // Resetting the state also keeps the totals right: with a leftover state 4,
        // ValorPagoPagamento would count the new cash or card payment as zero.
        SetCampoSilencioso(P("PIX_SITUACAO"), rtl::Variant(0));
        for (const char* c : {"PIX_TXID", "PIX_E2E", "PIX_QRCODE"}) SetCampoSilencioso(P(c), rtl::Variant(std::string()));
    }
    SetCampoSilencioso(P("DESCRICAO_FP"), descricao);
    SetCampoSilencioso(P("SIGLA_FP"), sigla);
    SetCampoSilencioso(P("TAXA_ADM"), taxa);
    SetCampoSilencioso(P("DIAS_CREDITO"), dias);
    // PESSOA and CONTA are assigned directly, unlike the fields above, so that their own checks
    // run and fill in the person's name and the account's number.
    if (pessoa >= 1) P("PESSOA").SetAsInteger(pessoa);
    else P("PESSOA").Clear();
    if (conta != 0) P("CONTA").SetAsInteger(conta);
    else P("CONTA").Clear();
    // Only an amount still at zero is filled with what remains to be paid; an amount already typed
    // is kept.
    if (preencher && P("VALOR").AsCurrency().IsZero())
        SetCampoSilencioso(P("VALOR"), rtl::Variant(V("VALOR_RESTANTE").AsCurrency()));
}

void TDMVenda::cdsPagamentoDESCRICAO_FPChange() {
    const std::string texto = P("DESCRICAO_FP").AsString();
    // The text is searched with "%" added, as the beginning of a description. A single match is
    // taken at once and several open the choice window; giving up there leaves FORMA_PAGAMENTO as
    // it was.
    if (!LocalizarFormaPagamento(0, texto + "%", "", false))
        throw rtl::Exception("Forma de pagamento não encontrada");
    TIBQuery& q = *FqryFormaPagto;
    if (q.RecordCount() == 1 || Pesquisa("Escolha a forma de pagamento", q))
        P("FORMA_PAGAMENTO").SetAsInteger(q.FieldByName("CODIGO")->AsInteger());
}

void TDMVenda::cdsPagamentoCONTAValidate() {
    ValidarAlteracaoPagamentoPIX();
    TField& conta = P("CONTA");
    if (conta.IsNull()) {
        SetCampoSilencioso(P("NUMERO_CONTA"), rtl::Variant(std::string()));
        return;
    }
    bool achou = false;
    rtl::Variant numero;
    Consultar(
        BD(), "select CT.CODIGO, CT.NUMERO from CONTAS CT where (CT.CODIGO = :CODIGO or :CODIGO = 0)",
        [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(conta.AsInteger()); },
        [&](TIBSQL& q) {
            // The number is copied inside the callback while the query is on its row; achou tells
            // a missing account from one with an empty number.
            if (q.Eof()) return;
            achou = true;
            numero = q.Fields(1)->AsVariant();
        });
    if (!achou) throw rtl::Exception("Conta '" + conta.AsString() + "' não cadastrada");
    SetCampoSilencioso(P("NUMERO_CONTA"), numero);
}

void TDMVenda::cdsPagamentoNUMERO_CONTAChange() {
    const std::string texto = rtl::Trim(P("NUMERO_CONTA").AsString());
    if (texto.empty()) {
        // An emptied number also empties the account code. The null test avoids a second Clear
        // when the code's own check has just emptied the number.
        if (!P("CONTA").IsNull()) P("CONTA").Clear();
        return;
    }
    int codigo = 0;
    Consultar(
        BD(), "select first 1 CT.CODIGO from CONTAS CT where CT.NUMERO = :NUMERO",
        [&](TIBSQL& q) { q.ParamByName("NUMERO")->SetAsString(texto); },
        [&](TIBSQL& q) {
            if (!q.Eof()) codigo = q.Fields(0)->AsInteger();
        });
    if (codigo == 0) throw rtl::Exception("Conta '" + texto + "' não encontrada");
    // The code and the number fill each other in, so the code is assigned only when it differs;
    // this keeps the two handlers from calling each other without end.
    if (P("CONTA").IsNull() || P("CONTA").AsInteger() != codigo) P("CONTA").SetAsInteger(codigo);
}

void TDMVenda::cdsPagamentoPESSOAValidate() {
    TField& pessoa = P("PESSOA");
    // Without a person, the name and promotional status of the previous one must go too, or the
    // row would keep another agreement's data.
    if (pessoa.IsNull()) {
        SetCampoSilencioso(P("NOME_PESSOA"), rtl::Variant(std::string()));
        SetCampoSilencioso(P("SITUACAO_PROMOCIONAL"), rtl::Variant(0));
        return;
    }
    LocalizarConvenio(pessoa.AsInteger(), "", true);
    SetCampoSilencioso(P("NOME_PESSOA"), FqryConvenios->FieldByName("NOME_RAZAOSOCIAL")->AsVariant());
    SetCampoSilencioso(P("SITUACAO_PROMOCIONAL"), FqryConvenios->FieldByName("SITUACAO_PROMOCIONAL")->AsVariant());
}

void TDMVenda::cdsPagamentoNOME_PESSOAChange() {
    const std::string texto = P("NOME_PESSOA").AsString();
    // Code 0 forces a new search, where a positive code could be answered by the row already open.
    if (!LocalizarConvenio(0, texto + "%", false))
        throw rtl::Exception(rtl::Format("Convênio '%s' não encontrado", {texto}));
    TIBQuery& q = *FqryConvenios;
    if (q.RecordCount() == 1 || Pesquisa("Escolha o convênio", q))
        P("PESSOA").SetAsInteger(q.FieldByName("CODIGO")->AsInteger());
}

void TDMVenda::cdsPagamentoNUM_PARCELASValidate() {
    // Without an open sale or a known term there is no limit to compare with. Only the upper limit
    // is checked here; ConferirParcelasDoPrazo refuses fewer than one instalment at the closing.
    if (!cdsVenda.Active() || V("PRAZO").IsNull() || !LocalizarPrazo(V("PRAZO").AsInteger(), "", false)) return;
    if (P("NUM_PARCELAS").AsInteger() > FqryPrazos->FieldByName("QTPARC")->AsInteger())
        throw rtl::Exception("Quantidade de parcelas incompatível com prazo selecionado");
}

void TDMVenda::cdsPagamentoBeforeEdit() {
    // The hook may be unassigned, which counts as TEF switched off, and every row can then be
    // edited.
    if (!TEFHabilitado || !TEFHabilitado()) return;
    if (!LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false) ||
        FqryFormaPagto->FieldByName("TEF")->AsInteger() == 0)
        return;
    // Yes deletes the row, and cdsPagamentoBeforeDelete undoes the card transaction on the way.
    // The EAbort after it is raised for either answer, so the edit never starts on a TEF row.
    if (Confirmar("Pagamento TEF não pode ser editado! Deseja cancelar o pagamento?", false)) cdsPagamento.Delete();
    throw rtl::EAbort("");
}

void TDMVenda::ValidarContaPagamento() {
    // A row without a known method passes here; this check is only about accounts.
    if (P("FORMA_PAGAMENTO").IsNull() || !LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false))
        return;
    TIBQuery& fp = *FqryFormaPagto;
    // Money on term is the receivables' (the account is the receipt's).
    if (fp.FieldByName("TIPO")->AsInteger() != 0) return;
    // Every cash method's money is an account's, of the kinds its account
    // kind allows, as at the desk.
    const std::string tipos = TiposContaDoTipo(fp.FieldByName("TIPO_CONTA")->AsString());
    // Stays empty when the row has no account or its code is not on record, and both cases end in
    // the refusal below.
    std::string tipoDaConta;
    if (!P("CONTA").IsNull())
        Consultar(
            BD(), "select TIPO from CONTAS where CODIGO = :CODIGO",
            [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(P("CONTA").AsInteger()); },
            [&](TIBSQL& q) {
                if (!q.Eof()) tipoDaConta = rtl::Trim(q.Fields(0)->AsString());
            });
    // The test for empty is needed because find("") succeeds in any string, so a row without an
    // account would otherwise be accepted.
    if (!tipoDaConta.empty() && tipos.find(tipoDaConta) != std::string::npos) return;
    // The row is refused naming the method, and a new database is told
    // where to register the account.
    const bool bancaria = tipos == "B";
    std::string texto = rtl::Format(bancaria ? "Informe a conta bancária do pagamento em %s"
                                    : tipos == "C" ? "Informe a conta de caixa do pagamento em %s"
                                                   : "Informe a conta do pagamento em %s",
                                    {rtl::Trim(fp.FieldByName("DESCRICAO")->AsString())});
    // Tells whether any account of the allowed kinds exists with SITUACAO 1, which decides if the
    // message says to pick an account or to register one first.
    bool alguma = false;
    Consultar(
        BD(), "select first 1 1 from CONTAS where TIPO in (:T1, :T2, :T3) and SITUACAO = 1",
        [&](TIBSQL& q) {
            // The statement has three parameters and tipos may hold fewer letters, so the last
            // letter is repeated: "BC" gives B, C, C and "C" gives C, C, C.
            for (int i = 0; i < 3; ++i)
                q.ParamByName("T" + std::to_string(i + 1))->SetAsString(tipos.substr(std::min<size_t>(i, tipos.size() - 1), 1));
        },
        [&](TIBSQL& q) { alguma = !q.Eof(); });
    texto += alguma ? ". Informe-a no pagamento ou, no QUARVERP, dê à forma a conta da loja (Cadastros -> Formas de "
                      "pagamento, conta \"(pré-definida)\")"
                    : rtl::Format(". Nenhuma conta %sestá cadastrada: no QUARVERP, cadastre-a em Cadastros -> Contas e "
                                  "dê-a à forma (Cadastros -> Formas de pagamento, conta \"(pré-definida)\")",
                                  {bancaria ? "bancária " : tipos == "C" ? "de caixa " : ""});
    throw rtl::Exception(texto);
}

void TDMVenda::cdsPagamentoBeforePost() {
    // Before any card is charged: a row that can pay into no account.
    ValidarContaPagamento();
    // A refused card cancels the row's changes before the abort, so no unpaid card row is left in
    // edit.
    if (ExecutarTEF && !ExecutarTEF(cdsPagamento)) {
        cdsPagamento.Cancel();
        throw rtl::EAbort("");
    }
    // A removed charge (state 3) is never kept as a payment; another state
    // but paid only where the setting allows it; and a PIX of an account
    // with no PSP, which nothing will ever confirm, only where the account
    // holds the shop's key (the same rule as at the desk).
    const int pix = P("PIX_SITUACAO").AsInteger();
    // Only rows whose method has NFC-e kind "17" go on to the PIX rules; the others are posted as
    // they are.
    if (P("FORMA_PAGAMENTO").IsNull() || !LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false) ||
        rtl::Trim(FqryFormaPagto->FieldByName("TIPO_NFCE")->AsString()) != "17")
        return;
    if (pix == 0 && EhPIXIntegrado(*FqryFormaPagto))
        ConferirPIXSemPSP(P("CONTA").AsInteger(), FqryFormaPagto->FieldByName("DESCRICAO")->AsString(), &BD());
    // With the setting on, states such as 0, 1 and 4 are posted and only 3 is refused; with it
    // off, only state 2 gets through.
    if (pix == 3 || (!FDados.FPermitirPIXNaoConfirmado && pix != 2))
        throw rtl::Exception(
            "Pagamento PIX não confirmado. Tente novamente ou selecione outra forma de pagamento.");
}

Currency TDMVenda::ValorPagoPagamento() const {
    // State 4 is a refunded charge, worth nothing although VALOR still shows the amount.
    // VALOR_PAGO and the closing totals both take the amount from here, so they cannot disagree
    // about a refund.
    return P("PIX_SITUACAO").AsInteger() == 4 ? Currency() : P("VALOR").AsCurrency();
}

void TDMVenda::cdsPagamentoAfterPost() {
    // Takes out what the row had added before and puts in its present amount. With 50 paid in all
    // and a row changed from 20 to 15, the result is 50 - 20 + 15 = 45.
    if (cdsVenda.Active() && db::InEditModes(cdsVenda.State()))
        V("VALOR_PAGO").SetAsCurrency(V("VALOR_PAGO").AsCurrency() - _ValorPago + ValorPagoPagamento());
    // Remembers the new amount, so posting the same row again without a change adds nothing.
    _ValorPago = ValorPagoPagamento();
}

void TDMVenda::cdsPagamentoBeforeDelete() {
    // Runs before the card is undone: a row that may not be removed must keep its card transaction
    // as well.
    ValidarAlteracaoPagamentoPIX();
    if (DesfazerTEF) DesfazerTEF(cdsPagamento);
    // Taken afresh from the row being deleted, since _ValorPago may still hold the amount of
    // another row.
    _ValorPago = ValorPagoPagamento();
    if (cdsVenda.Active() && db::InEditModes(cdsVenda.State()))
        V("VALOR_PAGO").SetAsCurrency(V("VALOR_PAGO").AsCurrency() - _ValorPago);
}

// ---- Operations of the payment window ----------------------------------------------------

bool TDMVenda::NovoPagamento() {
    db::TClientDataSet& p = cdsPagamento;
    if (!p.Active()) return false;
    if (db::InEditModes(p.State())) {
        // A row without a positive amount is dropped. Any other is posted with all its checks, and
        // if these refuse it the exception stops the new row from being added.
        if (P("VALOR").AsCurrency() <= Currency()) p.Cancel();
        else p.Post();
    }
    p.Append();
    return true;
}

void TDMVenda::ValidarValorPagamentoVenda() {
    // Money (the cash method, or another of NFC-e kind "01") may exceed the
    // total: the rest is change.
    const int forma = P("FORMA_PAGAMENTO").AsInteger();
    // Compares this one payment with the total, not the sum of the payments. On a sale of 20, a
    // card payment of 25 is refused, while 50 in cash passes and leaves 30 of change.
    if (forma != 1 && P("VALOR").AsCurrency() > TotalGeral() &&
        !(LocalizarFormaPagamento(forma, "", "", false) &&
          rtl::Trim(FqryFormaPagto->FieldByName("TIPO_NFCE")->AsString()) == "01"))
        throw rtl::Exception("Valor do pagamento não pode ser superior ao valor total");
}

void TDMVenda::ConfirmarPagamento() {
    // A row already posted has to be put in edit again before it can be confirmed; otherwise the
    // call does nothing.
    if (!db::InEditModes(cdsPagamento.State())) return;
    ValidarValorPagamentoVenda();
    // Before a PIX is charged: a row that can pay into no account.
    ValidarContaPagamento();
    // An assigned hook takes the place of the module's own charge. The charge has to come before
    // the post, because cdsPagamentoBeforePost judges the row by the PIX_SITUACAO it leaves
    // behind. When the post is refused, the row stays in edit for another try.
    if (GerarCobrancaPIX) GerarCobrancaPIX(cdsPagamento);
    else GerarCobrancaPIXPagamento();
    cdsPagamento.Post();
}

bool TDMVenda::ConcluiuPagamento(bool& AGravar) {
    const bool ok = V("VALOR_PAGO").AsCurrency() >= TotalGeral();
    // True only when the total is covered, TEF is enabled and its last transaction was approved; a
    // sale fully paid in cash on a counter without TEF returns true but leaves AGravar false.
    AGravar = ok && TEFHabilitado && TEFHabilitado() && UltimaTransacaoTEFAprovada && UltimaTransacaoTEFAprovada();
    return ok;
}

void TDMVenda::CancelarPagamento() {
    if (db::InEditModes(cdsPagamento.State())) cdsPagamento.Cancel();
}

void TDMVenda::ExcluirPagamento() {
    if (cdsPagamento.Active() && !cdsPagamento.IsEmpty()) cdsPagamento.Delete();
}

void TDMVenda::CancelarPagamentosPendentes() {
    if (db::InEditModes(cdsPagamento.State())) cdsPagamento.Cancel();
    cdsPagamento.EmptyDataSet();
    // The rows were emptied all together, so the paid total is set to zero outright and not
    // reduced row by row.
    if (VendaAberta()) V("VALOR_PAGO").SetAsCurrency(Currency());
}

// ---- Closing -------------------------------------------------------------------------------

bool TDMVenda::FecharVenda() {
    ConferirTotaisVenda();
    if (!cdsItemVenda.Active() || cdsItemVenda.IsEmpty())
        throw EMsgAlertaItem("Nenhum item foi adicionado à venda\r\nAdicione itens ou cancele a venda.");
    db::TClientDataSet& p = cdsPagamento;
    if (!p.IsEmpty()) {
        const bool tef = TEFHabilitado && TEFHabilitado() &&
                         LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false) &&
                         FqryFormaPagto->FieldByName("TEF")->AsInteger() != 0;
        // A TEF row is left out of edit, because cdsPagamentoBeforeEdit would ask to cancel the
        // card payment and abort the closing.
        if (!tef) {
            p.First();
            p.Edit();
        }
    } else {
        p.Append();
    }
    // Without a payment window assigned the closing counts as given up. False means the operator
    // left the window; payments that do not add up raise an exception from ValidarPagamentos
    // instead.
    const bool ok = MostrarTelaPagamento ? MostrarTelaPagamento(!DadosVenda.PromocaoExterna) : false;
    if (!ok) return false;
    ValidarPagamentos();
    return true;
}

void TDMVenda::ValidarPagamentos() {
    // The list is rebuilt on each closing; without this, a second try would hold every term
    // payment twice.
    FParcelamentoArray.clear();
    db::TClientDataSet& p = cdsPagamento;
    // The window may leave a row in edit, such as the blank one added by FecharVenda. It is
    // dropped when it has no amount, so it does not count as a payment.
    if (db::InEditModes(p.State())) {
        if (P("VALOR").AsCurrency() <= Currency()) p.Cancel();
        else p.Post();
    }
    if (p.IsEmpty()) throw EMsgAlertaItem("Nenhum pagamento informado");
    Currency vista, dinheiro, prazo, geral;
    p.First();
    while (!p.Eof()) {
        const Currency valor = ValorPagoPagamento();
        // An unknown method raises here, because the row could not be counted as cash or as term.
        LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", true);
        const int tipo = FqryFormaPagto->FieldByName("TIPO")->AsInteger();
        if (tipo == 0) {
            vista += valor;
            // Money: the cash method, or any other whose NFC-e kind is money ("01").
            if (P("FORMA_PAGAMENTO").AsInteger() == 1 ||
                rtl::Trim(FqryFormaPagto->FieldByName("TIPO_NFCE")->AsString()) == "01")
                dinheiro += valor;
        } else if (tipo == 1) {
            prazo += valor;
            TParcelamento t;
            t.FormaPagamento = P("FORMA_PAGAMENTO").AsInteger();
            t.Valor = valor;
            t.Parcelas = P("NUM_PARCELAS").AsInteger();
            t.Convenio = P("PESSOA").IsNull() ? 0 : P("PESSOA").AsInteger();
            t.CodAutorizacao = P("COD_AUTORIZACAO").AsString();
            t.TEFRede = P("TEF_REDE").AsString();
            t.TEFNSU = P("TEF_NSU").AsString();
            FParcelamentoArray.push_back(t);
        }
        geral += valor;
        p.Next();
    }
    const Currency total = TotalGeral();
    auto dinheiroTexto = [](Currency c) { return rtl::FormatCurr(",0.00", c); };
    if (total > vista + prazo)
        throw rtl::Exception("Total dos pagamentos é inferior ao total a pagar.\r\rTotal a pagar: " +
                             dinheiroTexto(total) + "\rTotal dos pagamentos: " + dinheiroTexto(vista + prazo));
    // The term part may not exceed the total, since change is never given against a debt: 110 on
    // term for a sale of 100 is refused.
    if (prazo > total)
        throw rtl::Exception("Valor a prazo não pode ser maior que o total a pagar.\r\rTotal a pagar: " +
                             dinheiroTexto(total) + "\rValor a prazo: " + dinheiroTexto(prazo));
    Currency troco = geral - total;
    if (troco < Currency()) troco = Currency();
    // Change can only come out of money. On a sale of 100, a card of 60 and cash of 50 give 10 of
    // change and pass; cards of 80 and 30 also leave 10 over, but with no cash they are refused.
    if (dinheiro < troco) throw rtl::Exception("Valor do troco excede o valor pago em dinheiro");
    ConferirParcelasDoPrazo();
    // What goes on term is weighed against the client's credit now that it
    // is known.
    if (prazo > Currency()) {
        std::string mensagem;
        if (!ValidarClientePrazo(V("CLIENTE").AsInteger(), V("PRAZO").AsInteger(), mensagem, prazo))
            throw rtl::Exception(mensagem);
    }
}

void TDMVenda::ConferirParcelasDoPrazo() {
    // The list holds only term payments, so a sale paid in full at once needs no check.
    if (FParcelamentoArray.empty()) return;
    const int prazo = V("PRAZO").AsInteger();
    std::vector<int> numeros;
    std::string descricao;
    Consultar(
        BD(),
        "select I.PARCELA, P.DESCRICAO from ITPRAZO I inner join PRAZOS P on (P.CODIGO = I.CODIGO) "
        "where I.CODIGO = :PRAZO order by I.PARCELA",
        [&](TIBSQL& q) { q.ParamByName("PRAZO")->SetAsInteger(prazo); },
        [&](TIBSQL& q) {
            // The lines arrive ordered by number, and the count below depends on that. A term
            // without lines leaves numeros empty, so every payment on it is refused.
            for (; !q.Eof(); q.Next()) {
                numeros.push_back(q.Fields(0)->AsInteger());
                descricao = rtl::Trim(q.Fields(1)->AsString());
            }
        });
    // Each instalment of a payment falls due by the term's line of its
    // number, from 1: a payment the term's lines do not number through makes
    // fewer receivables than it owes, and is refused before anything is saved.
    for (const TParcelamento& t : FParcelamentoArray) {
        const std::string forma = LocalizarFormaPagamento(t.FormaPagamento, "", "", false)
                                      ? rtl::Trim(FqryFormaPagto->FieldByName("DESCRICAO")->AsString())
                                      : std::to_string(t.FormaPagamento);
        // Needs its own test: with 0 instalments the comparison further down would be 0 < 0 and
        // let the payment through.
        if (t.Parcelas < 1)
            throw rtl::Exception(rtl::Format("O pagamento em %s não tem parcelas: informe o número de parcelas.",
                                             {forma}));
        int numeradas = 0;
        for (int n : numeros)
            if (n == numeradas + 1 && n <= t.Parcelas) ++numeradas;
        if (numeradas < t.Parcelas)
            throw rtl::Exception(rtl::Format(
                "O prazo %d (%s) não gera as %d parcela(s) do pagamento em %s: as parcelas do prazo devem ser "
                "numeradas de 1 a %d.\r\nCorrija as parcelas do prazo no cadastro de prazos.",
                {prazo, descricao, t.Parcelas, forma, t.Parcelas}));
    }
}

namespace {

// A valid document, the name and the whole address of the receipt's consumer.
bool ConsumidorIdentificado(const TDadosClienteCupom& c) {
    // Fields holding only spaces count as missing, and a valid document alone is not enough.
    if (!CPFCNPJValido(c.CPFCNPJ)) return false;
    for (const std::string& s : {c.Nome, c.Endereco(), c.Bairro, c.Cidade, c.UF})
        if (rtl::Trim(s).empty()) return false;
    return true;
}

}  // namespace

void TDMVenda::ConfirmarPIXNaoPago() {
    db::TClientDataSet& p = cdsPagamento;
    if (!p.Active() || p.IsEmpty()) return;
    Currency pendente;
    int cobrancas = 0;
    {
        // The loop moves the dataset's cursor, so the operator's row is marked first and restored
        // before the question or the return.
        const db::TBookmark marca = p.GetBookmark();
        for (p.First(); !p.Eof(); p.Next())
            if (P("PIX_SITUACAO").AsInteger() == 1 &&
                LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false) &&
                EhPIXIntegrado(*FqryFormaPagto)) {
                pendente += P("VALOR").AsCurrency();
                ++cobrancas;
            }
        if (p.BookmarkValid(marca)) p.GotoBookmark(marca);
    }
    if (cobrancas == 0) return;
    // Allowed by the setting, but never unnoticed: the operator decides.
    if (!Confirmar(rtl::Format("Pagamento PIX não confirmado: R$ %s em %d cobrança(s) gerada(s) e ainda não "
                               "paga(s).\r\n\r\nConfirma o fechamento da venda sem a confirmação do PIX?",
                               {rtl::FormatCurr(",0.00", pendente), cobrancas}),
                   true))
        throw rtl::EAbort("");
}

void TDMVenda::ValidarFechamento() {
    // With no sale open there is nothing to check, and the call passes without error.
    if (!VendaAberta()) return;
    for (const char* c : {"CLIENTE", "PRAZO"})
        if (V(c).IsNull()) throw rtl::Exception(rtl::Format("Campo %s não pode ser nulo", {V(c).DisplayLabel()}));
    // Refunds are checked before the operator is asked about unpaid charges. Both steps stand
    // before the NFC-e exit, so they apply whatever receipt is printed.
    ConferirEstornosPIX();
    ConfirmarPIXNaoPago();
    const bool nfce = ModoImpressaoCupom && ModoImpressaoCupom() == TModoCupomVenda::NFCe;
    if (!nfce) return;
    const TDadosClienteCupom& c = DadosClienteCupom;
    // An empty text means no refusal; otherwise the text itself is the message shown.
    if (const std::string recusa = RecusaCNPJAlfanumericoNFCe(c.CPFCNPJ); !recusa.empty()) throw rtl::Exception(recusa);
    // The limit itself still passes without identification; only a total above it requires the
    // consumer.
    if (TotalGeral() > FDados.FValorMaximoNFCeConsumidorNaoIdentificado) {
        if (!CPFCNPJValido(c.CPFCNPJ))
            throw rtl::Exception(
                "Informe CPF ou CNPJ válido, nome e endereço completo do consumidor para emissão da NFC-e neste "
                "valor");
        // The document has already been found valid, so a failure here can only be the name or the
        // address, and the message asks for just those.
        if (!ConsumidorIdentificado(c))
            throw rtl::Exception("Informe nome e endereço completo do consumidor para emissão da NFC-e neste valor");
    }
    // Null and 0 both mean that no carrier was chosen.
    if (c.AEntregar && (V("TRANSPORTADOR").IsNull() || V("TRANSPORTADOR").AsInteger() == 0))
        throw rtl::Exception("Informe o transportador para emissão de NFC-e com entrega a domicílio");
    // The authority refuses a home delivery without the consumer it goes
    // to: identified, at an address (written to the note only with the
    // document).
    if (c.AEntregar && !ConsumidorIdentificado(c))
        throw rtl::Exception("Informe CPF ou CNPJ válido, nome e endereço completo do consumidor para emissão de "
                             "NFC-e com entrega a domicílio");
}

}  // namespace quarv::pdv
