// The card payments of the open sale: the card step of a payment row's
// post, the terminal's record of each approved card (the local table
// PAGAMENTOS) and the undo of a card whose row is removed.
#include "common/UnitDados.h"
#include "payments/tef/TEFD.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "pos/DMVenda.h"
#include "pos/DMVendaInterno.h"
#include "pos/Dados.h"
#include "pos/uTEFClass.h"

namespace quarv::pdv {

using db::TField;
using rtl::Currency;

namespace {

// The two-digit NFC-e code of the card brand the reply names ("" when it
// names none the NFC-e knows).
std::string BandeiraNFCe(const std::string& texto) {
    std::string d;
    for (char c : texto)
        if (c >= '0' && c <= '9') d += c;
    if (d.size() == 1) d = "0" + d;
    bool ok = false;
    if (d.size() == 2) StrParaBandeiraCartao(ok, d);
    return ok ? d : std::string();
}

// The authorisation code of an approved card as the NFC-e declares it:
// the reply's fiscal one, else the transaction's (at most 20 characters,
// as the payment row keeps it).
std::string AutorizacaoTEF(const tef::TREZoTEFDResp& r) {
    std::string a = rtl::Trim(r.NFCeSAT.Autorizacao);
    if (a.empty()) a = rtl::Trim(r.CodigoAutorizacaoTransacao);
    return venda::Primeiros(a, 20);
}

bool TEFLigado() {
    TTEF* t = TEFExistente();
    return t && t->Habilitado();
}

// One statement on the local database with its own transaction; a failure
// rolls back and is logged with the statement's purpose, never raised.
template <class Preparar>
bool ExecutarLocal(TDMDados& dados, const char* oQue, const std::string& sql, Preparar preparar) {
    try {
        db::TIBSQL q(&dados.ConexaoLOCAL);
        db::TIBTransaction* tr = CriarTransacaoBD(q, &dados.ConexaoLOCAL);
        db::TTransactionGuard guarda(*tr);
        q.SQL().SetText(sql);
        preparar(q);
        q.ExecQuery();
        q.Close();
        guarda.Commit();
        return true;
    } catch (const std::exception& e) {
        dados.GravarLog(rtl::Format("%s: %s", {std::string(oQue), std::string(e.what())}));
        return false;
    }
}

}  // namespace

void TDMVenda::LigarTEF() {
    TEFHabilitado = [] { return TEFLigado(); };
    UltimaTransacaoTEFAprovada = [] {
        TTEF* t = TEFExistente();
        return t && t->TransacaoAprovada;
    };
    ExecutarTEF = [this](db::TDataSet&) { return PassoTEFPagamento(); };
    DesfazerTEF = [this](db::TDataSet&) { ExcluirPagamentoTEF(); };
}

void TDMVenda::CarregarFormaPagamentoTEF(bool& aTemTEF, TpcnFormaPagamento& aFormaPagamento) {
    aTemTEF = false;
    aFormaPagamento = fpOutro;
    if (!cdsPagamento.Active() || (cdsPagamento.IsEmpty() && !db::InEditModes(cdsPagamento.State()))) return;
    if (P("FORMA_PAGAMENTO").IsNull()) return;
    db::TIBSQL q(&BD());
    db::TIBTransaction* tr = CriarTransacaoBD(q, &BD());
    db::TTransactionGuard guarda(*tr);
    q.SQL().SetText("select TIPO_NFCE, TEF from FORMA_PAGAMENTO where CODIGO = :CODIGO");
    q.ParamByName("CODIGO")->SetAsInteger(P("FORMA_PAGAMENTO").AsInteger());
    q.ExecQuery();
    if (!q.Eof()) {
        aTemTEF = q.FieldByName("TEF")->AsInteger() != 0;
        bool ok = false;
        const TpcnFormaPagamento f = StrParaFormaPagamento(ok, rtl::Trim(q.FieldByName("TIPO_NFCE")->AsString()));
        if (ok) aFormaPagamento = f;
    }
    q.Close();
    guarda.Rollback();
}

bool TDMVenda::PassoTEFPagamento() {
    TTEF* tef = TEFExistente();
    if (!tef || !tef->Habilitado()) return true;
    tef->CanceladoPeloOperador = false;
    tef->TransacaoAprovada = false;
    bool temTEF = false;
    TpcnFormaPagamento forma = fpOutro;
    CarregarFormaPagamentoTEF(temTEF, forma);
    if (!temTEF) return true;
    tef->ValorPagoVenda = V("VALOR_PAGO").AsCurrency() + V("VDESCONTO").AsCurrency();
    tef->PagamentoTEF(P("VALOR").AsCurrency(), 1, forma, P("NUM_PARCELAS").AsInteger());
    if (!tef->TransacaoAprovada) return false;
    tef::TREZoTEFDRespostasPendentes& pend = tef->REZoTEFD().RespostasPendentes();
    if (pend.Count() > 0) {
        const tef::TREZoTEFDResp& r = pend.Objects(pend.Count() - 1);
        P("TEF_REDE").SetAsString(r.Rede);
        P("TEF_NSU").SetAsString(r.NSU);
    }
    tef->InserirPagamentoSeTransacaoAprovada();
    return true;
}

void TDMVenda::AplicarDescontoAdquirente(Currency desconto) {
    if (desconto <= Currency()) return;
    // The payment first: it never stands above the total on the way.
    if (db::InEditModes(cdsPagamento.State())) P("VALOR").SetAsCurrency(P("VALOR").AsCurrency() - desconto);
    if (cdsVenda.Active()) {
        if (!db::InEditModes(cdsVenda.State())) cdsVenda.Edit();
        V("VDESCONTO").SetAsCurrency(V("VDESCONTO").AsCurrency() + desconto);
    }
}

bool TDMVenda::InserirPagamentoTEF(const tef::TREZoTEFDResp& UltResp) {
    const int numero = V("NUMERO").AsInteger();
    // The card's authorisation is the acquirer's, not one typed: the sale's
    // NFC-e finds the terminal's record by it.
    const std::string autorizacao = AutorizacaoTEF(UltResp);
    if (!autorizacao.empty() && db::InEditModes(cdsPagamento.State()))
        SetCampoSilencioso(P("COD_AUTORIZACAO"), rtl::Variant(autorizacao));
    const bool ok = ExecutarLocal(
        FDados, "InserirPagamentoTEF",
        "insert into PAGAMENTOS(NUMERO, FORMA_PAGAMENTO, VALOR, REDE, REDECNPJ, NSU, BANDEIRA, AUTORIZACAO) values "
        "(:NUMERO, :FORMA_PAGAMENTO, :VALOR, :REDE, :REDECNPJ, :NSU, :BANDEIRA, :AUTORIZACAO)",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMERO")->SetAsInteger(numero);
            q.ParamByName("FORMA_PAGAMENTO")->SetAsInteger(P("FORMA_PAGAMENTO").AsInteger());
            q.ParamByName("VALOR")->SetAsCurrency(P("VALOR").AsCurrency());
            q.ParamByName("REDE")->SetAsString(UltResp.Rede);
            q.ParamByName("REDECNPJ")->SetAsString(UltResp.NFCeSAT.CNPJCredenciadora);
            q.ParamByName("NSU")->SetAsString(UltResp.NSU);
            const std::string bandeira = BandeiraNFCe(UltResp.NFCeSAT.Bandeira);
            if (bandeira.empty()) q.ParamByName("BANDEIRA")->Clear();
            else q.ParamByName("BANDEIRA")->SetAsString(bandeira);
            q.ParamByName("AUTORIZACAO")->SetAsString(autorizacao);
        });
    if (!ok)
        ui::MessageDlg(rtl::Format("O pagamento TEF [%s] foi aprovado, mas não foi registrado no terminal.\r\n"
                                   "Ele continua no pagamento da venda.",
                                   {UltResp.NSU}),
                       ui::mtWarning, ui::mbOK);
    return false;
}

std::unique_ptr<db::TIBQuery> TDMVenda::PagamentoTEFAtualQuery(ui::TComponent*) {
    auto q = std::make_unique<db::TIBQuery>();
    CriarTransacaoBD(*q, &FDados.ConexaoLOCAL);
    q->SQL().SetText("select REDE, NSU from PAGAMENTOS where NUMERO = :NUMERO and VALOR = :VALOR and "
                     "FORMA_PAGAMENTO = :FORMA_PAGAMENTO");
    q->ParamByName("NUMERO")->SetAsInteger(V("NUMERO").AsInteger());
    q->ParamByName("VALOR")->SetAsCurrency(P("VALOR").AsCurrency());
    q->ParamByName("FORMA_PAGAMENTO")->SetAsInteger(P("FORMA_PAGAMENTO").AsInteger());
    q->Open();
    return q;
}

bool TDMVenda::ExcluirPagamentoTEF() {
    TTEF* tef = TEFExistente();
    if (!tef || !tef->Habilitado()) return true;
    // The row keeps its card's network and NSU; an older row without them
    // is found through the terminal's record.
    std::string rede = P("TEF_REDE").AsString(), nsu = P("TEF_NSU").AsString();
    if (nsu.empty()) {
        auto q = PagamentoTEFAtualQuery(nullptr);
        if (q->IsEmpty()) return true;
        rede = q->FieldByName("REDE")->AsString();
        nsu = q->FieldByName("NSU")->AsString();
    }
    tef::TREZoTEFDResp* r = tef->AcharTransacaoTEFPendente(rede, nsu, P("VALOR").AsCurrency());
    if (!r) return true;
    if (r->CNFEnviado())
        throw rtl::Exception(rtl::Format("Pagamento TEF [%s] já foi Confirmado.\r\nPara cancelar o mesmo, cancele "
                                         "Toda a Operação",
                                         {r->NSU}));
    // Copies: the undo clears the reply they come from.
    const std::string redeR = r->Rede, nsuR = r->NSU, documento = r->DocumentoVinculado,
                      finalizacao = r->Finalizacao, cnpj = r->NFCeSAT.CNPJCredenciadora,
                      backup = r->ArqBackup();
    const double total = r->ValorTotal;
    tef::TREZoTEFD& t = tef->REZoTEFD();
    t.NCN(redeR, nsuR, finalizacao, total, documento);
    ExecutarLocal(FDados, "ExcluirPagamentoTEF",
                  "delete from PAGAMENTOS where VALOR = :VALOR and REDE = :REDE and REDECNPJ = :REDECNPJ and NSU = :NSU",
                  [&](db::TIBSQL& q) {
                      q.ParamByName("VALOR")->SetAsCurrency(Currency::FromDouble(total));
                      q.ParamByName("REDE")->SetAsString(redeR);
                      q.ParamByName("REDECNPJ")->SetAsString(cnpj);
                      q.ParamByName("NSU")->SetAsString(nsuR);
                  });
    if (!backup.empty() && rtl::FileExists(backup)) rtl::DeleteFile(backup);
    tef::TREZoTEFDRespostasPendentes& pend = t.RespostasPendentes();
    for (int i = 0; i < pend.Count(); ++i)
        if (pend.Objects(i).NSU == nsuR && pend.Objects(i).Rede == redeR) {
            pend.Delete(i);
            break;
        }
    return true;
}

}  // namespace quarv::pdv
