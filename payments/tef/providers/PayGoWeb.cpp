/*
 * Runs card transactions through the PayGo Web library object instead of exchanging files with a
 * manager. Each operation passes through FazerRequisicao, which starts the transaction and empties
 * the reply, and ContinuarRequisicao, which executes it and copies the result into the reply; only
 * a successful one is then processed. Confirmations and reversals meet in FinalizarTransacaoPGWeb.
 * Transactions left over from an earlier run are settled from their backup files during
 * Inicializar. The current reply, Resp(), is shared by all these steps and is overwritten by each
 * new request.
 */
#include "payments/tef/providers/PayGoWeb.h"

#include <cmath>

#include "payments/tef/TEFD.h"
#include "payments/tef/providers/PayGoWebResposta.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

TREZoTEFDPayGoWeb::TREZoTEFDPayGoWeb(TREZoTEFD& AOwner)
    : TREZoTEFDClass(AOwner), api_(std::make_unique<TREZoTEFPGWebAPI>()) {
    // No file exchange takes place here, so the paths and the manager's program name are blanked.
    SetArqReq({});
    SetArqResp({});
    SetArqSTS({});
    SetArqTemp({});
    SetGPExeName({});
    SetTipo(gpPayGoWeb);
    SetName("PayGoWeb", "TREZoTEFDPayGoWeb");
    SetResp(std::make_unique<TREZoTEFDRespPayGoWeb>());
    // The callbacks capture this object, which owns api_. Setting tratado reports the line as
    // already logged.
    api_->OnGravarLog = [this](const std::string& linha, bool& tratado) {
        GravaLog(linha);
        tratado = true;
    };
    api_->OnExibeQRCode = [this](const std::string& dados) { Owner().DoExibeQRCode(dados); };
    api_->OnAvaliarTransacaoPendente = [this](uint32_t& status, const std::string& reqNum, const std::string& locRef,
                                              const std::string& extRef, const std::string& virtMerch,
                                              const std::string& authSyst) {
        AvaliarTransacaoPendentePGWeb(status, reqNum, locRef, extRef, virtMerch, authSyst);
    };
}

TREZoTEFDPayGoWeb::~TREZoTEFDPayGoWeb() = default;

// Gives the amount in whole cents as text. Rounding comes before the cut because 19.99 * 100 is
// slightly under 1999 in binary and truncation alone would give "1998". Fractions of a cent are
// dropped: 10.999 gives "1099".
std::string TREZoTEFDPayGoWeb::ValorPGWeb(double Valor) {
    return std::to_string(static_cast<int64_t>(std::trunc(rtl::SimpleRoundTo(Valor * 100, -2))));
}

void TREZoTEFDPayGoWeb::Inicializar() {
    if (Inicializado()) return;
    // The library object gets its settings before it is switched on. Later changes in the owner's
    // settings do not reach it until the provider is initialized again.
    api_->SetSoftwareHouse(Owner().Identificacao.SoftwareHouse());
    api_->SetNomeAplicacao(Owner().Identificacao.NomeAplicacao());
    api_->SetVersaoAplicacao(Owner().Identificacao.VersaoAplicacao());
    api_->SuportaDesconto = Owner().SuportaDesconto;
    api_->SuportaSaque = Owner().SuportaSaque;
    api_->ImprimeViaClienteReduzida = Owner().ImprimirViaClienteReduzida;
    api_->SetInicializada(true);
    GravaLog(Name() + " Inicializado " + Name());
    // Needs the library object active, as settling may send confirmations or cancellations. The
    // provider is marked initialized only afterwards, so an exception here leaves it uninitialized
    // and the next call tries again.
    VerificarTransacoesPendentesClass(true);
    MarcarInicializado(true);
}

void TREZoTEFDPayGoWeb::DesInicializar() {
    api_->SetInicializada(false);
    TREZoTEFDClass::DesInicializar();
}

void TREZoTEFDPayGoWeb::AtivarGP() { throw EREZoTEFDErro("AtivarGP não se aplica a " + Name()); }

void TREZoTEFDPayGoWeb::FazerRequisicao(uint16_t operacao, const std::string& header,
                                        const std::vector<std::string>& parametros, int moeda, std::string documento,
                                        double valor) {
    GravaLog("FazerRequisicao: Oper:" + PWOPERParaString(static_cast<uint8_t>(operacao)) + ", Header:" + header +
             ", Valor:" + rtl::FormatFloat("0.00", valor) + ", Documento:" + documento);
    // With several cards in one sale, the earlier transactions are confirmed before another
    // payment starts.
    if (HeaderEhPagamento(header) && Owner().MultiplosCartoes()) ConfirmarTransacoesAnteriores();
    Req().SetHeader(header);
    Req().SetDocumentoVinculado(documento);
    Req().SetValorTotal(valor);
    std::vector<std::string> p;
    // A zero amount sends no value, exponent or currency. For 25.90 the exponent 2 goes with
    // "2590", the amount in cents.
    if (valor > 0) {
        p.push_back(std::to_string(PWINFO_CURREXP) + "=2");
        p.push_back(std::to_string(PWINFO_TOTAMNT) + "=" + ValorPGWeb(valor));
        p.push_back(std::to_string(PWINFO_CURRENCY) + "=" +
                    std::to_string(MoedaParaISO4217(static_cast<uint8_t>(moeda))));
    }
    if (!documento.empty()) p.push_back(std::to_string(PWINFO_FISCALREF) + "=" + rtl::Trim(documento));
    p.insert(p.end(), parametros.begin(), parametros.end());
    api_->IniciarTransacao(static_cast<uint8_t>(operacao), &p);
    // Cleared only after the transaction has started, so a failing start leaves the previous reply
    // in place. Anything a caller needs from the old reply must already be in parametros.
    Resp().Clear();
    ++fpIDSeq;
    // The sequence number stands in for an empty document only in the stored reply; the request
    // and the library have already been given the empty one.
    if (documento.empty()) documento = std::to_string(fpIDSeq);
    Resp().Conteudo().GravaInformacao(899, 100, header);
    Resp().Conteudo().GravaInformacao(899, 101, std::to_string(fpIDSeq));
    Resp().Conteudo().GravaInformacao(899, 102, documento);
    Resp().TipoGP = Tipo();
}

bool TREZoTEFDPayGoWeb::ContinuarRequisicao() {
    bool ok = false;
    // The data is copied on failure too, so the reply shows what the library reported before the
    // exception goes on to the caller.
    try {
        ok = api_->ExecutarTransacao();
    } catch (...) {
        TransferirDadosParaResposta();
        throw;
    }
    TransferirDadosParaResposta();
    return ok;
}

void TREZoTEFDPayGoWeb::TransferirDadosParaResposta() {
    TREZoTEFParametros& dados = api_->DadosDaTransacao();
    // The library is asked for the data only when none has been gathered yet.
    if (dados.Count() == 0) api_->ObterDadosDaTransacao();
    for (const std::string& linha : dados.Strings()) {
        const size_t igual = linha.find('=');
        // Accepts keys of one to five digits, which also keeps atoi within range. Only the first
        // "=" separates, so a value may contain others: "123=a=b" stores "a=b" under 123.
        if (igual == std::string::npos || igual == 0 || igual > 5) continue;
        const std::string chave = linha.substr(0, igual);
        if (!rtl::IsDigits(chave)) continue;
        Resp().Conteudo().GravaInformacao(std::atoi(chave.c_str()), 0, std::string_view(linha).substr(igual + 1));
    }
    // Must precede ConteudoToProperty, which builds the properties from the content just stored.
    Resp().ViaClienteReduzida = Owner().ImprimirViaClienteReduzida;
    Resp().ConteudoToProperty();
}

void TREZoTEFDPayGoWeb::ATV() {
    FazerRequisicao(OperacaoATV, "ATV", {}, 0, {}, 0);
    if (ContinuarRequisicao()) ProcessarResposta();
}

bool TREZoTEFDPayGoWeb::ADM() {
    FazerRequisicao(OperacaoADM, "ADM", {}, 0, {}, 0);
    const bool ok = ContinuarRequisicao();
    if (ok) ProcessarResposta();
    return ok;
}

bool TREZoTEFDPayGoWeb::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            int Moeda) {
    // Zero skips validation and starts the payment without an amount.
    if (Valor != 0) ValidarValorPagamento(Valor);
    FazerRequisicao(OperacaoCRT, "CRT", {}, Moeda, DocumentoVinculado, Valor);
    return ContinuarRequisicao() && ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

// The unnamed cheque details are accepted for the common interface but not sent; only the amount
// and the document go out.
bool TREZoTEFDPayGoWeb::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            const std::string&, char, const std::string&, rtl::TDateTime, const std::string&,
                            const std::string&, const std::string&, const std::string&, const std::string&,
                            const std::string&, const std::string&, const std::string&) {
    if (Valor != 0) ValidarValorPagamento(Valor);
    FazerRequisicao(OperacaoCHQ, "CHQ", {}, 0, DocumentoVinculado, Valor);
    return ContinuarRequisicao() && ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

// Unlike CRT and CHQ, the amount is not validated and the reply does not go through the payment
// processing.
bool TREZoTEFDPayGoWeb::PRE(double Valor, const std::string& DocumentoVinculado, int Moeda) {
    FazerRequisicao(OperacaoPRE, "PRE", {}, Moeda, DocumentoVinculado, Valor);
    const bool ok = ContinuarRequisicao();
    if (ok) ProcessarResposta();
    return ok;
}

// Cancels the transaction held in the current reply.
bool TREZoTEFDPayGoWeb::CNC() {
    return CNC(Resp().Rede, Resp().NSU, Resp().DataHoraTransacaoLocal, Resp().ValorTotal,
               Resp().CodigoAutorizacaoTransacao);
}

bool TREZoTEFDPayGoWeb::CNC(std::string Rede, std::string NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                            std::string CodigoAutorizacaoTransacao) {
    std::vector<std::string> p;
    auto par = [&p](uint16_t codigo, const std::string& valor) { p.push_back(std::to_string(codigo) + "=" + valor); };
    par(PWINFO_AUTHSYST, Rede);
    par(PWINFO_TRNORIGNSU, NSU);
    par(PWINFO_TRNORIGDATE, rtl::FormatDateTime("ddmmyy", DataHoraTransacao));
    par(PWINFO_TRNORIGTIME, rtl::FormatDateTime("hhnnss", DataHoraTransacao));
    par(PWINFO_TRNORIGAMNT, ValorPGWeb(Valor));
    if (!CodigoAutorizacaoTransacao.empty()) {
        par(PWINFO_TRNORIGAUTH, CodigoAutorizacaoTransacao);
        par(PWINFO_TRNORIGAUTHCODE, CodigoAutorizacaoTransacao);
    }
    TREZoTEFDResp& r = Resp();
    // The extra references exist only in the current reply, so they are added only when it is the
    // very transaction being cancelled. The exact comparison of amount and time holds when the
    // caller passes the reply's own values, as the overload without arguments does.
    if (Rede == r.Rede && NSU == r.NSU && Valor == r.ValorTotal && DataHoraTransacao == r.DataHoraTransacaoLocal) {
        par(PWINFO_TRNORIGLOCREF, r.Finalizacao);
        par(PWINFO_TRNORIGREQNUM, std::to_string(r.NumeroLoteTransacao));
        for (uint16_t codigo : {PWINFO_CARDTYPE, PWINFO_VIRTMERCH, PWINFO_AUTMERCHID, PWINFO_FINTYPE}) {
            const std::string v = rtl::Trim(r.LeInformacao(codigo, 0).AsBinary());
            if (!v.empty()) par(codigo, v);
        }
    }
    FazerRequisicao(OperacaoCNC, "CNC", p, 0, {}, Valor);
    const bool ok = ContinuarRequisicao();
    if (ok) ProcessarResposta();
    return ok;
}

void TREZoTEFDPayGoWeb::CNF() {
    // A reply that needs no confirmation is skipped; the same test guards NCN.
    if (Resp().Confirmar) TREZoTEFDClass::CNF();
}

// Finds the reply that supplies the request number and establishment the library needs besides the
// caller's keys. The current reply is tried first, then the pending ones of this provider's type;
// without a match the current reply is returned.
const TREZoTEFDResp& TREZoTEFDPayGoWeb::RespostaDaTransacao(const std::string& Rede, const std::string& NSU,
                                                             const std::string& Finalizacao) {
    auto mesma = [&](const TREZoTEFDResp& r) { return r.Rede == Rede && r.NSU == NSU && r.Finalizacao == Finalizacao; };
    if (mesma(Resp())) return Resp();
    TREZoTEFDRespostasPendentes& pendentes = Owner().RespostasPendentes();
    for (int i = 0; i < pendentes.Count(); ++i)
        if (pendentes.Objects(i).TipoGP == Tipo() && mesma(pendentes.Objects(i))) return pendentes.Objects(i);
    return Resp();
}

void TREZoTEFDPayGoWeb::CNF(std::string Rede, std::string NSU, std::string Finalizacao, std::string) {
    const TREZoTEFDResp& r = RespostaDaTransacao(Rede, NSU, Finalizacao);
    FinalizarTransacaoPGWeb(PWCNF_CNF_AUTO, std::to_string(r.NumeroLoteTransacao), Finalizacao, NSU, r.Estabelecimento,
                            Rede);
}

void TREZoTEFDPayGoWeb::NCN() {
    if (Resp().Confirmar) TREZoTEFDClass::NCN();
}

void TREZoTEFDPayGoWeb::NCN(std::string Rede, std::string NSU, std::string Finalizacao, double, std::string) {
    const TREZoTEFDResp& r = RespostaDaTransacao(Rede, NSU, Finalizacao);
    FinalizarTransacaoPGWeb(PWCNF_REV_FISC_AUT, std::to_string(r.NumeroLoteTransacao), Finalizacao, NSU,
                            r.Estabelecimento, Rede);
}

void TREZoTEFDPayGoWeb::FinalizarTransacaoPGWeb(uint32_t status, const std::string& reqNum, const std::string& locRef,
                                                const std::string& extRef, const std::string& virtMerch,
                                                const std::string& authSyst) {
    api_->FinalizarTransacao(status, reqNum, locRef, extRef, virtMerch, authSyst);
}

// Takes "F", "X", "J" or a prompt number as text, and asks the PIN pad for that entry within the
// length range of its prompt. " 12 " is trimmed to prompt 12 and accepts 3 to 5 characters. An
// unknown kind raises an error; an empty answer returns false.
bool TREZoTEFDPayGoWeb::CDP(const std::string& EntidadeCliente, std::string& Resposta) {
    int id = 0;
    if (EntidadeCliente == "F") id = PWDPIN_DIGITE_O_CPF;
    else if (EntidadeCliente == "X") id = PWDPIN_DIGITE_O_TELEFONE;
    else if (EntidadeCliente == "J") id = PWDPIN_DIGITE_O_CNPJ;
    else {
        const std::string d = rtl::Trim(EntidadeCliente);
        // The limit of five digits keeps atoi from overflowing; other text becomes 0 and ends in
        // the error below.
        id = !d.empty() && d.size() < 6 && rtl::IsDigits(d) ? std::atoi(d.c_str()) : 0;
    }
    int minimo = 0, maximo = 0;
    switch (id) {
        case 1: case 2: minimo = 2; maximo = 2; break;
        case 3: case 4: minimo = 8; maximo = 9; break;
        case 5: case 6: minimo = 10; maximo = 11; break;
        case 7: case 8: minimo = 11; maximo = 11; break;
        case 9: case 10: minimo = 5; maximo = 11; break;
        case 11: minimo = 4; maximo = 4; break;
        case 12: minimo = 3; maximo = 5; break;
        case 13: case 14: minimo = 14; maximo = 14; break;
        default: throw EREZoTEFDErro("Captura Tipo: " + EntidadeCliente + " não suportada por: " + NomeClasse());
    }
    Resposta = api_->ObterDadoPinPad(static_cast<uint16_t>(id), static_cast<uint8_t>(minimo),
                                     static_cast<uint8_t>(maximo), 30);
    return !Resposta.empty();
}

void TREZoTEFDPayGoWeb::ExibirMensagemPinPad(const std::string& MsgPinPad) { api_->ExibirMensagemPinPad(MsgPinPad); }

void TREZoTEFDPayGoWeb::AvaliarTransacaoPendentePGWeb(uint32_t& status, const std::string&, const std::string&,
                                                      const std::string& extRef, const std::string&,
                                                      const std::string& authSyst) {
    // The owner's setting proposes the outcome, and the handler may change it, since status is
    // passed by reference back to the library.
    status = ConfirmarTransacoesPendentes() ? PWCNF_CNF_MANU_AUT : PWCNF_REV_MANU_AUT;
    if (OnAvaliarTransacaoPendente)
        OnAvaliarTransacaoPendente(status, "Transação Pendente.\r\n" + authSyst + "\r\nNSU: " + extRef, Resp());
}

void TREZoTEFDPayGoWeb::VerificarTransacoesPendentesClass(bool) {
    // The list is emptied because the backup files are the source for what follows.
    Owner().RespostasPendentes().Clear();
    std::vector<std::string> arquivos = ArquivosBackup();
    // Cancellations, administrative replies and unconfirmed ones first, in
    // the reverse of their listed order; the others behind them.
    {
        std::vector<std::string> frente, resto;
        TREZoTEFDRespPayGoWeb r;
        // With files 1 to 4, where 2 is administrative, 4 unconfirmed and 1 and 3 confirmed sales,
        // the backward walk gives 4, 2 in front and 3, 1 behind; reversing the latter yields 4, 2,
        // 1, 3. A file that cannot be read here joins the second group.
        for (auto it = arquivos.rbegin(); it != arquivos.rend(); ++it) {
            bool primeiro = false;
            try {
                r.LeArquivo(*it);
                primeiro = r.Header == "CNC" || r.Header == "ADM" || !r.CNFEnviado();
            } catch (const std::exception&) {
            }
            (primeiro ? frente : resto).push_back(*it);
        }
        arquivos = frente;
        arquivos.insert(arquivos.end(), resto.rbegin(), resto.rend());
    }
    TREZoTEFRespostas confirmadas, canceladas;
    std::string nsusConfirmadas, nsusCanceladas;
    for (const std::string& arquivo : arquivos) {
        // A file may have gone since the list was made.
        if (!rtl::FileExists(arquivo)) continue;
        Resp().LeArquivo(arquivo);
        if (Resp().Confirmar) {
            uint32_t status = ConfirmarTransacoesPendentes() ? PWCNF_CNF_MANU_AUT : PWCNF_REV_PWR_AUT;
            if (OnAvaliarTransacaoPendente) {
                TREZoTEFDResp& r = Resp();
                const std::string valor = rtl::FormatFloat("#,##0.00", r.ValorTotal, rtl::TFormatSettings());
                OnAvaliarTransacaoPendente(status,
                                           "Transação Pendente.\r\n" +
                                               rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", r.DataHoraTransacaoLocal) +
                                               "\r\nR$ " + valor + "\r\n" + r.Rede + "\r\nNSU: " + r.NSU +
                                               " - Autorização: " + r.CodigoAutorizacaoTransacao,
                                           r);
            }
            // Judged after the handler ran, so its choice counts. Any status other than these two
            // means undoing the transaction.
            bool confirmar = status == PWCNF_CNF_AUTO || status == PWCNF_CNF_MANU_AUT;
            auto copia = std::make_unique<TREZoTEFDRespPayGoWeb>();
            // The copy is needed because CNC below clears and refills Resp(), while the lists and
            // messages still need the original transaction.
            copia->Assign(Resp());
            if (confirmar || !copia->CNFEnviado()) {
                // An unconfirmed transaction gets the chosen status, whether confirmation or
                // reversal. One confirmed earlier and still wanted needs no message at all.
                if (!copia->CNFEnviado())
                    FinalizarTransacaoPGWeb(status, std::to_string(copia->NumeroLoteTransacao), copia->Finalizacao,
                                            copia->NSU, copia->Estabelecimento, copia->Rede);
            } else {
                // Confirmed already: only a whole cancellation undoes it;
                // when that fails it stays confirmed.
                bool cancelou = false;
                try {
                    // Works on Resp(), which still holds the reply read from this file.
                    cancelou = CNC();
                } catch (const std::exception& e) {
                    GravaLog(std::string("CNC: ") + e.what());
                }
                confirmar = !cancelou;
            }
            const std::string nsu = rtl::Trim(copia->NSU);
            if (confirmar) {
                // A blank NSU is left out of the message, but the transaction still enters the
                // list given to the handler.
                if (!nsu.empty()) nsusConfirmadas += nsu + "\r\n";
                confirmadas.Add(std::move(copia));
            } else {
                if (!nsu.empty()) nsusCanceladas += nsu + "\r\n";
                canceladas.Add(std::move(copia));
            }
        }
        // Deleted only once the transaction is settled: an exception before this point keeps the
        // file for the next check. Replies that need no confirmation are deleted without further
        // action.
        ApagarArquivoTEF(arquivo);
    }
    if (confirmadas.Count() > 0) {
        // An assigned handler replaces the message; without one, the operator is told only if at
        // least one NSU was collected. Cancellations below follow the same rule.
        if (Owner().OnDepoisConfirmarTransacoes) Owner().OnDepoisConfirmarTransacoes(confirmadas);
        else if (!nsusConfirmadas.empty())
            Owner().DoExibeMsg(opmOK, "Transação TEF Confirmada.\r\nFavor reimprimir último Comprovante.\r\n" +
                                          nsusConfirmadas);
    }
    if (canceladas.Count() > 0) {
        if (Owner().OnDepoisCancelarTransacoes) Owner().OnDepoisCancelarTransacoes(canceladas);
        else if (!nsusCanceladas.empty()) Owner().DoExibeMsg(opmOK, "Transação TEF Cancelada.\r\n" + nsusCanceladas);
    }
}

}  // namespace quarv::tef
