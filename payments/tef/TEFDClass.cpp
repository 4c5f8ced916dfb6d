#include "payments/tef/TEFDClass.h"

#include <cmath>
#include <fstream>

#include "payments/tef/CliSiTef.h"
#include "payments/tef/TEFD.h"
#include "payments/tef/providers/Banese.h"
#include "payments/tef/providers/CliDTEFResposta.h"
#include "payments/tef/providers/DialScopeGetcard.h"
#include "payments/tef/providers/PayGo.h"
#include "payments/tef/providers/PayGoWebResposta.h"
#include "payments/tef/providers/TicketCar.h"
#include "payments/tef/providers/VeSPague.h"
#include "platform/os/Process.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

double Centavos(double v) { return rtl::SimpleRoundTo(v, -2); }

std::string Valor00(double v) { return rtl::FormatFloat("0.00", v); }

}  // namespace

TREZoTEFDClass::TREZoTEFDClass(TREZoTEFD& AOwner) : owner_(AOwner), resp_(std::make_unique<TREZoTEFDResp>()) {
    // The request numbers start at the seconds of the day.
    const rtl::TDateTime agora = rtl::Now();
    fpIDSeq = static_cast<int>(std::floor((agora - std::floor(agora)) * 86400.0));
}

TREZoTEFDClass::~TREZoTEFDClass() = default;

void TREZoTEFDClass::SetArqReq(const std::string& v) { arqReq_ = rtl::Trim(v); }
void TREZoTEFDClass::SetArqTemp(const std::string& v) { arqTmp_ = rtl::Trim(v); }
void TREZoTEFDClass::SetArqResp(const std::string& v) { arqResp_ = rtl::Trim(v); }
void TREZoTEFDClass::SetArqSTS(const std::string& v) { arqSTS_ = rtl::Trim(v); }
void TREZoTEFDClass::SetGPExeName(const std::string& v) { gpExeName_ = rtl::Trim(v); }

void TREZoTEFDClass::SetTipo(TREZoTEFDTipo t) {
    tipo_ = t;
    resp_->TipoGP = t;
}

void TREZoTEFDClass::SetResp(std::unique_ptr<TREZoTEFDResp> r) {
    resp_ = std::move(r);
    resp_->TipoGP = tipo_;
}

void TREZoTEFDClass::SetInicializado(bool v) {
    if (v) Inicializar();
    else DesInicializar();
}

std::unique_ptr<TREZoTEFDResp> TREZoTEFDClass::CriarResposta(TREZoTEFDTipo Tipo) {
    std::unique_ptr<TREZoTEFDResp> r;
    switch (Tipo) {
    case gpPayGo: r = std::make_unique<TREZoTEFDRespPayGo>(); break;
    case gpTefDialScopeGetcard: r = std::make_unique<TREZoTEFDRespScopeGetcard>(); break;
    case gpBanese: r = std::make_unique<TREZoTEFDRespBanese>(); break;
    case gpTicketCar: r = std::make_unique<TREZoTEFDRespTicketCar>(); break;
    case gpCliSiTef: r = std::make_unique<TREZoTEFDRespCliSiTef>(); break;
    // The replies of the other client-library providers come with them.
    case gpVeSPague: r = std::make_unique<TREZoTEFDRespVeSPague>(); break;
    case gpCliDTEF: r = std::make_unique<TREZoTEFDRespCliDTEF>(); break;
    case gpPayGoWeb: r = std::make_unique<TREZoTEFDRespPayGoWeb>(); break;
    case gpCappta: r = std::make_unique<TREZoTEFDResp>(); break;
    default: r = std::make_unique<TREZoTEFDRespTXT>(); break;
    }
    r->TipoGP = Tipo;
    return r;
}

void TREZoTEFDClass::GravaLog(const std::string& AString, bool Traduz) {
    owner_.GravarLog(owner_.GPAtual(), Traduz ? TraduzirControles(AString) : AString, ArqLOG);
}

void TREZoTEFDClass::VerificaInicializado() {
    if (!inicializado_)
        throw EREZoTEFDGPNaoInicializado("Gerenciador Padrão: " + name_ + " não foi inicializado");
}

void TREZoTEFDClass::ApagarArquivoTEF(const std::string& arquivo) {
    if (arquivo.empty()) return;
    rtl::DeleteFile(arquivo);
    if (rtl::FileExists(arquivo)) throw EREZoTEFArquivo("Erro ao apagar o arquivo:\r\n" + arquivo);
}

bool TREZoTEFDClass::MarcarConfirmacaoEnviada(const std::string& arquivo) {
    if (rtl::Trim(arquivo).empty() || !rtl::FileExists(arquivo)) return true;
    try {
        TREZoTEFArquivo a;
        a.LeArquivo(arquivo);
        a.GravaInformacao(899, 1, std::string_view("S"));
        a.GravarBackup(arquivo);
        return true;
    } catch (const rtl::Exception&) {
        return false;
    }
}

std::vector<std::string> TREZoTEFDClass::ArquivosBackup() const {
    rtl::TFindOptions opcoes;
    opcoes.FullPaths = true;
    return rtl::FindFiles(owner_.PathBackup(), "REZo_" + name_ + "_*.tef", opcoes);
}

// ---- The exchange -------------------------------------------------------

bool TREZoTEFDClass::HeaderEhPagamento(const std::string& AHeader) { return AHeader == "CRT" || AHeader == "CHQ"; }

void TREZoTEFDClass::VerificarRequisicaoIniciada() {
    if (req_.Header().empty()) throw EREZoTEFDErro("Nenhuma Requisição Iniciada");
}

void TREZoTEFDClass::IniciarRequisicao(const std::string& AHeader, int ID) {
    if (aguardandoResposta_) throw EREZoTEFDErro("Requisição anterior não concluida");
    GravaLog(name_ + " IniciarRequisicao: " + AHeader);
    VerificaInicializado();
    if (HeaderEhPagamento(AHeader) && owner_.MultiplosCartoes()) ConfirmarTransacoesAnteriores();
    if (AHeader != "ATV") VerificaAtivo();
    owner_.SetEstadoReq(reqIniciando);
    req_.Clear();
    resp_->Clear();
    ApagarArquivoTEF(arqTmp_);
    ApagarArquivoTEF(arqReq_);
    ApagarArquivoTEF(arqResp_);
    ApagarArquivoTEF(arqSTS_);
    if (ID > 0) fpIDSeq = ID;
    else ++fpIDSeq;
    req_.SetHeader(AHeader);
    req_.SetID(fpIDSeq);
    req_.Conteudo().GravarArquivo(arqTmp_);
}

bool TREZoTEFDClass::AguardarArquivo(const std::string& arquivo, const std::string& nomeEvento) {
    const rtl::TDateTime inicio = owner_.Agora();
    bool interromper = false;
    aguardandoResposta_ = true;
    try {
        while (!rtl::FileExists(arquivo) && !interromper) {
            owner_.Dormir(owner_.EsperaSleep());
            if (owner_.OnAguardaResp)
                owner_.OnAguardaResp(nomeEvento, static_cast<int>(rtl::SecondsBetween(owner_.Agora(), inicio)),
                                     interromper);
        }
    } catch (...) {
        aguardandoResposta_ = false;
        bool f = false;
        if (owner_.OnAguardaResp) owner_.OnAguardaResp(nomeEvento, -1, f);
        throw;
    }
    aguardandoResposta_ = false;
    if (owner_.OnAguardaResp) owner_.OnAguardaResp(nomeEvento, -1, interromper);
    return rtl::FileExists(arquivo);
}

void TREZoTEFDClass::FinalizarRequisicao() {
    VerificarRequisicaoIniciada();
    const std::string cabecalho = name_ + " FinalizarRequisicao: " + req_.Header();
    owner_.SetEstadoReq(reqCriandoArquivo);
    if (owner_.OnAntesFinalizarRequisicao) owner_.OnAntesFinalizarRequisicao(req_);

    req_.GravaInformacao(999, 999, "0");
    GravaLog(cabecalho + ", Fechando arquivo: " + arqTmp_);
    req_.Conteudo().GravarArquivo(arqTmp_, true);
    if (LogDebug) GravaLog(TextoParaLog(req_.Conteudo()));
    GravaLog(cabecalho + ", Renomeando: " + arqTmp_ + " para: " + arqReq_);
    if (!rtl::RenameFile(arqTmp_, arqReq_))
        throw EREZoTEFArquivo("Erro ao Renomear:\r\n" + arqTmp_ + "para:\r\n" + arqReq_);

    owner_.SetEstadoReq(reqAguardandoResposta);
    const rtl::TDateTime limite = rtl::IncSecond(owner_.Agora(), EsperaSTS);
    GravaLog(cabecalho + ", Aguardando: " + arqSTS_);
    bool interromper = false;
    aguardandoResposta_ = true;
    auto terminarEspera = [&] {
        aguardandoResposta_ = false;
        bool f = interromper;
        if (owner_.OnAguardaResp) owner_.OnAguardaResp(arqSTS_, -1, f);
    };
    try {
        do {
            owner_.Dormir(owner_.EsperaSleep());
            if (owner_.OnAguardaResp)
                owner_.OnAguardaResp(arqSTS_, static_cast<int>(rtl::SecondsBetween(limite, owner_.Agora())),
                                     interromper);
        } while (!rtl::FileExists(arqSTS_) && owner_.Agora() <= limite && !interromper);
    } catch (...) {
        terminarEspera();
        throw;
    }
    terminarEspera();
    const bool recebido = rtl::FileExists(arqSTS_);
    GravaLog(cabecalho + ", Fim da Espera de: " + arqSTS_ + " " + (recebido ? "Recebido" : "Não recebido"));
    if (!recebido) throw EREZoTEFDGPNaoResponde(rtl::Format("O gerenciador padrão %s não está ativo !", {name_}));

    owner_.SetEstadoReq(reqConferindoResposta);
    GravaLog(cabecalho + ", Verificando conteudo de: " + arqSTS_);
    resp_->LeArquivo(arqSTS_);
    if (LogDebug) GravaLog(TextoParaLog(resp_->Conteudo()));
    ApagarArquivoTEF(arqTmp_);
    ApagarArquivoTEF(arqSTS_);
    if (!ConferirResposta()) {
        ApagarArquivoTEF(arqResp_);
        req_.Clear();
        resp_->Clear();
        throw EREZoTEFDSTSInvalido("Falha na comunicação com o Gereciador Padrão: " + name_);
    }
    owner_.SetEstadoReq(reqFinalizada);
}

bool TREZoTEFDClass::ConferirResposta() {
    if (const auto* txt = dynamic_cast<const TREZoTEFDRespTXT*>(resp_.get()))
        return txt->Header == req_.Header() && txt->ID == req_.ID() && !txt->Trailer.empty();
    return true;
}

void TREZoTEFDClass::LerRespostaRequisicao() {
    VerificarRequisicaoIniciada();
    const std::string cabecalho = name_ + " LerRespostaRequisicao: " + req_.Header();
    resp_->Clear();
    if (rtl::Pos(req_.Header(), "CNF|ATV") == 0 && owner_.TecladoBloqueado()) owner_.BloquearMouseTeclado(false);
    owner_.SetEstadoResp(respAguardandoResposta);
    auto terminar = [&] {
        resp_->TipoGP = tipo_;
        owner_.SetEstadoResp(respNenhum);
    };
    try {
        while (true) {
            GravaLog(cabecalho + ", Aguardando: " + arqResp_);
            const bool recebido = AguardarArquivo(arqResp_, arqResp_);
            GravaLog(cabecalho + ", Fim da Espera de: " + arqResp_ + " " + (recebido ? "Recebido" : "Não recebido"));
            GravaLog(cabecalho + ", Verificando conteudo de: " + arqResp_);
            // An interrupted wait without a reply ends in the file error.
            resp_->LeArquivo(arqResp_);
            if (LogDebug) GravaLog(TextoParaLog(resp_->Conteudo()));
            if (ConferirResposta()) break;
            GravaLog(cabecalho + ", Arquivo inválido desprezado: \"" + arqResp_ + "\"\r\n" + TextoParaLog(resp_->Conteudo()));
            resp_->Clear();
            ApagarArquivoTEF(arqResp_);
        }
    } catch (...) {
        terminar();
        try {
            ApagarArquivoTEF(arqReq_);
        } catch (...) {
        }
        throw;
    }
    terminar();
    ApagarArquivoTEF(arqReq_);
}

void TREZoTEFDClass::FinalizarResposta(bool ApagarArqResp) {
    owner_.SetEstadoResp(respConcluida);
    GravaLog(name_ + " FinalizarResposta: " + req_.Header());
    if (ApagarArqResp) ApagarArquivoTEF(arqResp_);
    req_.Clear();
    resp_->Clear();
}

bool TREZoTEFDClass::ConcluirRequisicao() {
    CompletarRequisicao();
    FinalizarRequisicao();
    LerRespostaRequisicao();
    const bool aprovada = resp_->TransacaoAprovada();
    try {
        ProcessarResposta();
    } catch (...) {
        FinalizarResposta(true);
        throw;
    }
    FinalizarResposta(true);
    return aprovada;
}

void TREZoTEFDClass::ValidarValorPagamento(double Valor) {
    TREZoTEFDRespostasPendentes& pend = owner_.RespostasPendentes();
    if (Centavos(Valor) <= 0) throw EREZoTEFDErro("Valor inválido");
    const char estado = owner_.EstadoECF();
    if (estado != 'N' && estado != 'P' && estado != 'V')
        throw EREZoTEFDErro("ECF deve estar em Estado de \"Venda\", \"Pagamento\" ou \"Não Fiscal\"");
    pend.SaldoAPagar = Centavos(owner_.InfoECFAsDouble(ineSubTotal, -98787158) -
                                owner_.InfoECFAsDouble(ineTotalAPagar, 0));
    const double saldo = pend.SaldoRestante();
    if (owner_.TrocoMaximo > 0) {
        if (Centavos(Valor - (saldo + owner_.TrocoMaximo)) > 0.01)
            throw EREZoTEFDErro("Operação TEF permite Troco Máximo de R$ " + Valor00(owner_.TrocoMaximo));
    } else if (Centavos(Valor) > saldo) {
        throw EREZoTEFDErro("Operação TEF deve ser limitada ao Saldo restante a Pagar");
    }
    const int maximo = owner_.NumeroMaximoCartoes();
    if (owner_.MultiplosCartoes() && maximo > 0) {
        const std::string limite = "Multiplos Cartões Limitado a " + std::to_string(maximo) + " operações.";
        if (pend.Count() >= maximo) throw EREZoTEFDErro(limite);
        if (ProvedorArquivo() && Centavos(Valor) != saldo && maximo - pend.Count() <= 1)
            throw EREZoTEFDErro(limite + "\r\nEsta Operação TEF deve ser igual ao Saldo a Pagar");
    }
}

// ---- Set-up -------------------------------------------------------------

void TREZoTEFDClass::Inicializar() {
    if (inicializado_) return;
    ApagarArquivoTEF(arqTmp_);
    ApagarArquivoTEF(arqReq_);
    ApagarArquivoTEF(arqSTS_);
    inicializado_ = true;
    GravaLog(name_ + " Inicializado");
    if (!arqResp_.empty() && rtl::FileExists(arqResp_)) {
        resp_->LeArquivo(arqResp_);
        // A reply that says the manager dropped the transaction needs nothing.
        if (rtl::Pos("|" + rtl::UpperCase(rtl::Trim(resp_->StatusTransacao)) + "|", "|FF|101|") > 0)
            ApagarArquivoTEF(arqResp_);
        resp_->Clear();
    }
    VerificarTransacoesPendentesClass(owner_.ConfirmarAntesDosComprovantes);
    VerificaAtivo();
}

void TREZoTEFDClass::DesInicializar() {
    inicializado_ = false;
    GravaLog(name_ + " DesInicializado");
}

void TREZoTEFDClass::VerificaAtivo() {
    try {
        ATV();
    } catch (const EREZoTEFDGPNaoResponde&) {
        if (!AutoAtivarGP) throw;
        owner_.DoExibeMsg(opmOK, "O Gerenciador Padrão não está ativo e será ativado automaticamente!");
        AtivarGP();
        ATV();
    }
}

void TREZoTEFDClass::AtivarGP() {
    if (gpExeName_.empty()) throw EREZoTEFDErro("Nome do executável do Gerenciador Padrão não definido");
    VerificaInicializado();
    GravaLog(name_ + " AtivarGP: " + gpExeName_);
    try {
        os::StartProgram(rtl::ToNativePath(gpExeName_));
    } catch (const rtl::Exception& e) {
        throw EREZoTEFDErro("Não foi possível executar o Gerenciador Padrão:\r\n" + gpExeName_ + "\r\n" + e.Message());
    }
    owner_.Dormir(2000);
    owner_.RestaurarFocoAplicacao();
}

// ---- The operations -----------------------------------------------------

void TREZoTEFDClass::ATV() {
    IniciarRequisicao("ATV");
    FinalizarRequisicao();
}

bool TREZoTEFDClass::ADM() {
    IniciarRequisicao("ADM");
    return ConcluirRequisicao();
}

bool TREZoTEFDClass::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                         int Moeda) {
    return RequisitarPagamento("CRT", Valor, IndiceFPG_ECF, DocumentoVinculado, Moeda);
}

bool TREZoTEFDClass::RequisitarPagamento(const std::string& AHeader, double Valor, const std::string& IndiceFPG_ECF,
                                         const std::string& DocumentoVinculado, int Moeda) {
    ValidarValorPagamento(Valor);
    IniciarRequisicao(AHeader);
    req_.SetDocumentoVinculado(DocumentoVinculado);
    req_.SetValorTotal(Valor);
    req_.SetMoeda(Moeda);
    CompletarRequisicao();
    FinalizarRequisicao();
    return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TREZoTEFDClass::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                         const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa,
                         rtl::TDateTime DataCheque, const std::string& Banco, const std::string& Agencia,
                         const std::string& AgenciaDC, const std::string& Conta, const std::string& ContaDC,
                         const std::string& Cheque, const std::string& ChequeDC, const std::string&) {
    ValidarValorPagamento(Valor);
    IniciarRequisicao("CHQ");
    req_.SetDocumentoVinculado(DocumentoVinculado);
    req_.SetValorTotal(Valor);
    req_.SetCMC7(CMC7);
    if (TipoPessoa != ' ') req_.SetTipoPessoa(std::string(1, TipoPessoa));
    req_.SetDocumentoPessoa(DocumentoPessoa);
    req_.SetDataCheque(DataCheque);
    req_.SetBanco(Banco);
    req_.SetAgencia(Agencia);
    req_.SetAgenciaDC(AgenciaDC);
    req_.SetConta(Conta);
    req_.SetContaDC(ContaDC);
    req_.SetCheque(Cheque);
    req_.SetChequeDC(ChequeDC);
    req_.SetMoeda(0);
    CompletarRequisicao();
    FinalizarRequisicao();
    LerRespostaRequisicao();
    // A cheque approved without a receipt shows the operator's text first.
    if (resp_->ImagemComprovante1aVia.empty() && resp_->ImagemComprovante2aVia.empty() &&
        resp_->StatusTransacao == "0")
        ProcessarResposta();
    return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TREZoTEFDClass::CNC() {
    std::unique_ptr<TREZoTEFDResp> copia = CriarResposta(tipo_);
    copia->Assign(*resp_);
    IniciarRequisicao("CNC");
    req_.SetDocumentoVinculado(copia->DocumentoVinculado);
    req_.SetValorTotal(copia->ValorTotal);
    req_.SetCMC7(copia->CMC7);
    if (copia->TipoPessoa != ' ') req_.SetTipoPessoa(std::string(1, copia->TipoPessoa));
    req_.SetDocumentoPessoa(copia->DocumentoPessoa);
    req_.SetDataCheque(copia->DataCheque);
    req_.SetRede(copia->Rede);
    req_.SetNSU(copia->NSU);
    req_.SetDataHoraTransacaoComprovante(copia->DataHoraTransacaoComprovante);
    req_.SetCodigoAutorizacaoTransacao(copia->CodigoAutorizacaoTransacao);
    req_.SetBanco(copia->Banco);
    req_.SetAgencia(copia->Agencia);
    req_.SetAgenciaDC(copia->AgenciaDC);
    req_.SetConta(copia->Conta);
    req_.SetContaDC(copia->ContaDC);
    req_.SetCheque(copia->Cheque);
    req_.SetChequeDC(copia->ChequeDC);
    req_.SetMoeda(copia->Moeda);
    return ConcluirRequisicao();
}

bool TREZoTEFDClass::CNC(std::string Rede, std::string NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                         std::string CodigoAutorizacaoTransacao) {
    IniciarRequisicao("CNC");
    req_.SetValorTotal(Valor);
    req_.SetRede(Rede);
    req_.SetNSU(NSU);
    req_.SetDataHoraTransacaoComprovante(DataHoraTransacao);
    if (!CodigoAutorizacaoTransacao.empty()) req_.SetCodigoAutorizacaoTransacao(CodigoAutorizacaoTransacao);
    return ConcluirRequisicao();
}

void TREZoTEFDClass::CNF() { CNF(resp_->Rede, resp_->NSU, resp_->Finalizacao, resp_->DocumentoVinculado); }

void TREZoTEFDClass::CNF(std::string Rede, std::string NSU, std::string Finalizacao, std::string DocumentoVinculado) {
    IniciarRequisicao("CNF");
    req_.SetDocumentoVinculado(DocumentoVinculado);
    req_.SetRede(Rede);
    req_.SetNSU(NSU);
    req_.SetFinalizacao(Finalizacao);
    FinalizarRequisicao();
}

void TREZoTEFDClass::NCN() {
    NCN(resp_->Rede, resp_->NSU, resp_->Finalizacao, resp_->ValorTotal, resp_->DocumentoVinculado);
}

void TREZoTEFDClass::NCN(std::string Rede, std::string NSU, std::string Finalizacao, double Valor,
                         std::string DocumentoVinculado) {
    IniciarRequisicao("NCN");
    req_.SetDocumentoVinculado(DocumentoVinculado);
    req_.SetRede(Rede);
    req_.SetNSU(NSU);
    req_.SetFinalizacao(Finalizacao);
    FinalizarRequisicao();
    if (tipo_ == gpTefAuttar) return;
    std::string detalhes;
    if (!Rede.empty()) detalhes += "Rede: " + Rede + "\r\n";
    if (!NSU.empty()) detalhes += "NSU: " + NSU + "\r\n";
    if (Valor != 0) detalhes += "Valor: " + Valor00(Valor);
    owner_.DoExibeMsg(opmOK, "Última Transação TEF foi cancelada" + (detalhes.empty() ? "" : "\r\n\r\n" + detalhes));
}

bool TREZoTEFDClass::PRE(double Valor, const std::string& DocumentoVinculado, int Moeda) {
    IniciarRequisicao("PRE");
    req_.SetDocumentoVinculado(DocumentoVinculado);
    req_.SetValorTotal(Valor);
    req_.SetMoeda(Moeda);
    return ConcluirRequisicao();
}

bool TREZoTEFDClass::CDP(const std::string& EntidadeCliente, std::string& Resposta) {
    Resposta.clear();
    IniciarRequisicao("CDP");
    req_.GravaInformacao(6, 0, EntidadeCliente);
    bool aprovada = false;
    try {
        CompletarRequisicao();
        FinalizarRequisicao();
        LerRespostaRequisicao();
        Resposta = resp_->DocumentoPessoa;
        aprovada = resp_->TransacaoAprovada();
    } catch (...) {
        FinalizarResposta(true);
        throw;
    }
    FinalizarResposta(true);
    return aprovada;
}

void TREZoTEFDClass::ExibirMensagemPinPad(const std::string&) {
    throw EREZoTEFDErro("ExibirMensagemPinPad não disponível para: " + classe_);
}

TREZoTEFDClassTXT::TREZoTEFDClassTXT(TREZoTEFD& AOwner) : TREZoTEFDClass(AOwner) {
    SetResp(std::make_unique<TREZoTEFDRespTXT>());
}

}  // namespace quarv::tef
