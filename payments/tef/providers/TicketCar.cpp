#include "payments/tef/providers/TicketCar.h"

#include <cmath>

#include "payments/tef/TEFD.h"
#include "payments/tef/providers/ProvedoresTXT.h"
#include "platform/os/Process.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::tef {

namespace {

std::string SegundosDoDia(rtl::TDateTime agora) {
    return std::to_string(static_cast<int64_t>(std::floor((agora - std::floor(agora)) * 86400.0 + 1e-6)));
}

std::string InteiroTicket(double v) { return rtl::FormatFloat("0", v); }

}  // namespace

TREZoTEFDTicketCar::TREZoTEFDTicketCar(TREZoTEFD& AOwner) : TREZoTEFDClasseCliente(AOwner) {
    DefinirArquivosTEF(*this, "C:\\TCS\\TX\\INTTCS.001", "C:\\TCS\\RX\\INTTCS.001", "C:\\TCS\\RX\\INTTCS.RET",
                       "C:\\TCS\\TX\\INTTCS.tmp", "C:\\TCS\\tcs.exe");
    SetTipo(gpTicketCar);
    SetName("TicketCar", "TREZoTEFDTicketCar");
    SetResp(std::make_unique<TREZoTEFDRespTicketCar>());
}

std::vector<std::string> TREZoTEFDTicketCar::LinhasRequisicao(const std::string& Tipo, double Valor) {
    std::vector<std::string> l;
    const std::string segundos = SegundosDoDia(Owner().Agora());
    if (Tipo == "ADM") {
        if (AtualizaPrecos) {
            if (OnObtemListaProdutos) OnObtemListaProdutos(l);
            return l;
        }
        return {"500-000 = ADM", "501-000 = " + segundos, "999-999 = 0"};
    }
    int gnf = 0, coo = 0, cnf = 0, produto = 0, prodServ = 0, iss = 0, totalizador = 0;
    std::string codTCS, descricao;
    double quantidade = 0, desconto = 0, unitario = 0;
    if (OnObtemDadosVenda)
        OnObtemDadosVenda(gnf, coo, cnf, produto, prodServ, iss, totalizador, codTCS, descricao, quantidade, desconto,
                          unitario);
    return {"500-000 = CRT",
            "501-000 = " + segundos,
            "502-000 = " + std::to_string(NumCaixa),
            "503-000 = " + std::to_string(gnf),
            "504-000 = " + std::to_string(coo),
            "505-000 = " + std::to_string(NumLoja),
            "506-000 = " + codTCS,
            "507-000 = " + InteiroTicket(quantidade * 100),
            "508-000 = " + InteiroTicket(desconto * 100),
            "509-000 = " + std::to_string(produto),
            "509-001 = " + descricao,
            "510-000 = " + InteiroTicket(Valor * 100),
            "518-000 = " + std::to_string(prodServ),
            "519-000 = " + InteiroTicket(unitario * 1000),
            "520-000 = " + std::to_string(iss),
            "521-000 = " + std::to_string(cnf),
            "522-000 = " + std::to_string(totalizador),
            "999-999 = 0"};
}

void TREZoTEFDTicketCar::GravarRequisicao(const std::string& Tipo, double Valor) {
    std::string texto;
    for (const std::string& l : LinhasRequisicao(Tipo, Valor)) texto += l + "\r\n";
    rtl::WriteFileBytes(ArqTemp(), rtl::FromUtf8(texto, rtl::TEncoding::Windows1252), true);
    if (!rtl::RenameFile(ArqTemp(), ArqReq()))
        throw EREZoTEFArquivo("Erro ao Renomear:\r\n" + ArqTemp() + "para:\r\n" + ArqReq());
    GravaLog(Name() + " GravarRequisicao: " + Tipo + ", Executando: " + GPExeName());
    try {
        os::StartProgram(rtl::ToNativePath(GPExeName()),
                         AtualizaPrecos ? std::vector<std::string>{"/A"} : std::vector<std::string>{});
    } catch (const rtl::Exception& e) {
        throw EREZoTEFDErro("Não foi possível executar o cliente TicketCar:\r\n" + GPExeName() + "\r\n" + e.Message());
    }
}

bool TREZoTEFDTicketCar::AguardarRetorno() {
    if (!AguardarArquivo(ArqSTS(), Owner().ArqSTS())) return false;
    conteudoRet_.LeArquivo(ArqSTS());
    if (conteudoRet_.LeInformacao(517, 0).AsInteger() != 0) {
        ApagarArquivoTEF(ArqSTS());
        Owner().DoExibeMsg(opmOK, conteudoRet_.LeInformacao(517, 1).AsString());
        return false;
    }
    if (!rtl::FileExists(ArqResp())) return false;
    conteudoResp_.LeArquivo(ArqResp());
    ApagarArquivoTEF(ArqSTS());
    ApagarArquivoTEF(ArqResp());
    return true;
}

bool TREZoTEFDTicketCar::RealizarTransacao(const std::string& Nome, double Valor) {
    ApagarArquivoTEF(ArqTemp());
    ApagarArquivoTEF(ArqReq());
    ApagarArquivoTEF(ArqSTS());
    ApagarArquivoTEF(ArqResp());
    if (aguardandoResposta_) throw EREZoTEFDErro("Requisição anterior não concluida");
    const std::string hora = rtl::FormatDateTime("hhnnss", Owner().Agora());
    ++fpIDSeq;
    bool resposta = false;
    try {
        GravarRequisicao(Nome, Valor);
        resposta = AguardarRetorno();
    } catch (...) {
        try {
            ApagarArquivoTEF(ArqReq());
        } catch (...) {
        }
        throw;
    }
    ApagarArquivoTEF(ArqReq());
    // The client's own message, when it had one, was shown already.
    if (!resposta) throw EREZoTEFDErro("");

    TREZoTEFDResp& r = Resp();
    r.Clear();
    std::vector<std::string> linhas;
    const int n = LimiteDoArquivo(conteudoResp_.LeInformacao(514, 0).AsInteger(), conteudoResp_.Count());
    for (int i = 1; i <= n; ++i) {
        const std::string s = conteudoResp_.LeInformacao(515, i).AsString();
        linhas.push_back(rtl::Copy(s, 2, rtl::Length(s) - 2));
    }
    if (Nome == "ADM") {
        ImprimirBackup(linhas, {}, true);
        return true;
    }
    conteudoResp_.GravaInformacao(134, 0, std::string_view(hora));
    conteudoResp_.GravaInformacao(102, 0, std::string_view("T.E.F."));
    rtl::TREZoInformacao i;
    i.SetAsBinary(rtl::JoinStrings(linhas, "\r\n"));
    conteudoResp_.GravaInformacao(121, 0, i);
    r.Conteudo() = conteudoResp_;
    TREZoTEFArquivo& c = r.Conteudo();
    c.GravaInformacao(899, 100, std::string_view("CRT"));
    c.GravaInformacao(899, 101, std::string_view(std::to_string(fpIDSeq)));
    c.GravaInformacao(899, 102, std::string_view(r.IndiceFPG_ECF()));
    i.SetAsFloat(Valor);
    c.GravaInformacao(899, 103, i);
    c.GravaInformacao(899, 104, std::string_view("CRT"));
    r.TipoGP = gpTicketCar;
    r.ConteudoToProperty();
    return true;
}

bool TREZoTEFDTicketCar::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string&, int) {
    ValidarValorPagamento(Valor);
    VerificaInicializado();
    RealizarTransacao("CRT", Valor);
    return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TREZoTEFDTicketCar::ADM() {
    VerificaInicializado();
    return RealizarTransacao("ADM", 0);
}

void TREZoTEFDTicketCar::AtivarGP() { throw EREZoTEFDErro("TicketCar não pode ser ativado localmente"); }

}  // namespace quarv::tef
