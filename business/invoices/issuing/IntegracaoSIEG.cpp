#include "business/invoices/issuing/IntegracaoSIEG.h"

#include <fstream>
#include <memory>

#include "common/Parametro.h"
#include "business/invoices/issuing/CofreSIEGWS.h"
#include "fiscal/dfe/FuncoesEmissao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

struct TEstadoSIEG {
    db::TIBDatabase* banco = nullptr;
    std::unique_ptr<TCofreSIEGWS> cofre;
    std::unique_ptr<std::string> pastaLog;
};

TEstadoSIEG& Estado() {
    static TEstadoSIEG e;
    return e;
}

std::string Texto(const char* chave, const char* padrao) {
    std::string v;
    LerConfiguracao(chave, padrao, true, v, Estado().banco);
    return v;
}

void LerChaves(TCofreSIEGWS& c) {
    TParametros par(Estado().banco);
    c.SetTokenAPI(par.GetChaveSIEG());
    c.SetEmail(par.GetEmailSIEG());
    c.SetTimeOut(LerConfiguracaoInt("sieg.timeout", 10000, true, Estado().banco));
    c.SetTentativas(LerConfiguracaoInt("sieg.tentativas", 5, true, Estado().banco));
}

const std::string& PastaLog() {
    TEstadoSIEG& e = Estado();
    if (!e.pastaLog) {
        TParametros par(e.banco);
        e.pastaLog = std::make_unique<std::string>(
            rtl::StringReplace(ExpandirCaminho(par.GetPathLogSIEG()), "\\", "/", rtl::rfReplaceAll));
    }
    return *e.pastaLog;
}

std::string ArquivoLog() {
    // station's clock: the log's file name
    return rtl::IncludeTrailingPathDelimiter(PastaLog()) + "SIEG" + rtl::FormatDateTime("yyyymm", rtl::Now()) +
           ".log";
}

bool Habilitado(const TCofreSIEGWS& c) { return !c.TokenAPI().empty() && !c.Email().empty(); }

}  // namespace

TCofreSIEGWS& ObterCofreSIEG() {
    TEstadoSIEG& e = Estado();
    if (!e.cofre) {
        auto c = std::make_unique<TCofreSIEGWS>(Texto("sieg.url", URLPadraoCofreSIEG));
        LerChaves(*c);
        e.cofre = std::move(c);
    }
    // The authorities the station trusts besides the system's, as its file
    // holds them at this use: one taken off is no longer trusted by the
    // client the process keeps, one added is.
    e.cofre->HTTP().SetTrustedAuthorities(AutoridadesEstacao());
    return *e.cofre;
}

void TIntegracaoSIEG::Enviar(const std::string& AXML, const std::string& AModelo, const std::string& AChaveDFe) {
    TCofreSIEGWS& c = ObterCofreSIEG();
    if (!Habilitado(c)) return;
    bool sucesso = true;
    try {
        c.Enviar(AXML, 100);
    } catch (const std::exception&) {
        sucesso = false;
    }
    auto campo = [](const std::string& v) { return "\"" + v + "\""; };
    // station's clock: the log's line
    const std::string linha = campo(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", rtl::Now())) + ";" +
                              campo(sucesso ? "1" : "0") + ";" + campo(AModelo) + ";" + campo(AChaveDFe) + ";" +
                              campo(std::to_string(c.StatusCode())) + ";" + campo(c.Status()) + ";" +
                              campo(c.Message()) + "\r\n";
    // The log file is 8-bit text; one write per line, so stations sharing
    // the folder do not mix their lines. A send with no build before it in
    // this process (a query, a batch) finds the folder made here.
    const std::string bytes = rtl::FromUtf8(linha, rtl::TEncoding::Windows1252);
    CriarPastaGravavel(PastaLog());
    const std::string arquivo = ArquivoLog();
    std::ofstream f(arquivo, std::ios::binary | std::ios::app);
    if (!f || !f.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !f.flush())
        throw rtl::EInOutError(rtl::Format("Erro ao gravar o arquivo %s", {arquivo}));
}

void TIntegracaoSIEG::ValidarDiretorios() {
    if (!Habilitado(ObterCofreSIEG())) return;
    CriarPastaGravavel(PastaLog());
    const std::string arquivo = ArquivoLog();
    if (!rtl::FileExists(arquivo)) {
        std::ofstream f(arquivo, std::ios::binary | std::ios::app);
        if (!f) throw rtl::EInOutError(rtl::Format("Erro ao criar o arquivo %s", {arquivo}));
    }
}

void TIntegracaoSIEG::AtualizarConfiguracao() {
    if (Estado().cofre) LerChaves(*Estado().cofre);
}

void TIntegracaoSIEG::SetDatabase(db::TIBDatabase* bd) {
    Liberar();
    Estado().banco = bd;
}

void TIntegracaoSIEG::Liberar() {
    Estado().cofre.reset();
    Estado().pastaLog.reset();
}

}  // namespace quarv
