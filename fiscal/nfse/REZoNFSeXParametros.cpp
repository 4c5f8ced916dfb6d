#include "fiscal/nfse/REZoNFSeXParametros.h"

#include <algorithm>

#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

std::string CampoDaJanela(const std::string& rotulo, std::string_view chave) {
    std::string r = rotulo;
    if (r.empty()) {
        r = chave == "NameSpace"      ? "Namespace do serviço"
            : chave == "XMLNameSpace" ? "Namespace das mensagens"
            : chave == "SoapAction"   ? "Base da ação SOAP"
                                      : std::string(chave);
    }
    r.erase(std::remove(r.begin(), r.end(), '&'), r.end());
    r = rtl::Trim(r);
    if (!r.empty() && r.back() == ':') r.pop_back();
    return "\"" + rtl::Trim(r) + "\"";
}

// ---- Params ---------------------------------------------------------------------

void TREZoNFSeXConfigParams::CarregarParams(std::string_view texto) {
    if (texto == FAsString) return;
    FAsString = rtl::Trim(texto);
    // A different text is appended: the first value of a repeated name wins.
    const std::string copia = rtl::StringReplace(FAsString, ":", "=", rtl::rfReplaceAll);
    size_t p = 0;
    for (;;) {
        const size_t q = copia.find('|', p);
        FLista.Add(copia.substr(p, q == std::string::npos ? std::string::npos : q - p));
        if (q == std::string::npos) break;
        p = q + 1;
    }
}

int TREZoNFSeXConfigParams::IndiceDe(std::string_view nome) const {
    const std::string n = rtl::Trim(nome);
    for (int i = 0; i < FLista.Count(); ++i) {
        const std::string& linha = FLista[i];
        const size_t igual = linha.find('=');
        if (igual == std::string::npos) continue;   // a line without "=" has no name
        if (rtl::SameText(std::string_view(linha).substr(0, igual), n)) return i;
    }
    return -1;
}

bool TREZoNFSeXConfigParams::TemParametro(std::string_view nome) const { return IndiceDe(nome) >= 0; }

std::string TREZoNFSeXConfigParams::ValorParametro(std::string_view nome) const {
    const int i = IndiceDe(nome);
    if (i < 0) return {};
    const std::string& linha = FLista[i];
    return linha.substr(linha.find('=') + 1);
}

bool TREZoNFSeXConfigParams::ParamTemValor(std::string_view nome, std::string_view valor) const {
    if (valor.empty() || !TemParametro(nome)) return false;
    return rtl::LowerCase(ValorParametro(nome)).find(rtl::LowerCase(valor)) != std::string::npos;
}

void TConfigGeral::LerParams(const TIniCidades& ini, std::string_view secao) {
    Params.CarregarParams(ini.ReadString(secao, "Params", ""));
}

// ---- Addresses --------------------------------------------------------------------

namespace {

void LerUrls(TWebserviceInfo& w, const TIniCidades& ini, std::string_view secao, const std::string& p) {
    w.Recepcionar = ini.ReadString(secao, p + "Recepcionar", "");
    auto ler = [&](std::string& campo, std::string_view nome) {
        campo = ini.ReadString(secao, p + std::string(nome), w.Recepcionar);
    };
    ler(w.ConsultarSituacao, "ConsultarSituacao");
    ler(w.ConsultarLote, "ConsultarLote");
    ler(w.ConsultarNFSeRps, "ConsultarNFSeRps");
    ler(w.ConsultarNFSe, "ConsultarNFSe");
    ler(w.ConsultarLinkNFSe, "ConsultarLinkNFSe");
    ler(w.CancelarNFSe, "CancelarNFSe");
    ler(w.GerarNFSe, "GerarNFSe");
    ler(w.RecepcionarSincrono, "RecepcionarSincrono");
    ler(w.SubstituirNFSe, "SubstituirNFSe");
    ler(w.AbrirSessao, "AbrirSessao");
    ler(w.FecharSessao, "FecharSessao");
    ler(w.GerarToken, "GerarToken");
    ler(w.EnviarEvento, "EnviarEvento");
    ler(w.ConsultarEvento, "ConsultarEvento");
    ler(w.ConsultarDFe, "ConsultarDFe");
    ler(w.ConsultarParam, "ConsultarParam");
    ler(w.ConsultarNFSePorChave, "ConsultarNFSePorChave");
    ler(w.ConsultarNFSePorFaixa, "ConsultarNFSePorFaixa");
    ler(w.ConsultarNFSeServicoPrestado, "ConsultarNFSeServicoPrestado");
    ler(w.ConsultarNFSeServicoTomado, "ConsultarNFSeServicoTomado");
    ler(w.TesteEnvio, "TesteEnvio");
    ler(w.ConsultarSeqRps, "ConsultarSeqRps");
}

}  // namespace

void TConfigWebServices::LerUrlProducao(const TIniCidades& ini, std::string_view secao) {
    LerUrls(Producao, ini, secao, "Pro");
}
void TConfigWebServices::LerUrlHomologacao(const TIniCidades& ini, std::string_view secao) {
    LerUrls(Homologacao, ini, secao, "Hom");
}
void TConfigWebServices::LerLinkURLProducao(const TIniCidades& ini, std::string_view secao) {
    Producao.LinkURL = ini.ReadString(secao, "ProLinkURL", "");
}
void TConfigWebServices::LerLinkURLHomologacao(const TIniCidades& ini, std::string_view secao) {
    Homologacao.LinkURL = ini.ReadString(secao, "HomLinkURL", "");
}
void TConfigWebServices::LerNameSpaceProducao(const TIniCidades& ini, std::string_view secao) {
    Producao.NameSpace = rtl::Trim(ini.ReadString(secao, "ProNameSpace", ""));
}
void TConfigWebServices::LerNameSpaceHomologacao(const TIniCidades& ini, std::string_view secao) {
    Homologacao.NameSpace = rtl::Trim(ini.ReadString(secao, "HomNameSpace", ""));
}
void TConfigWebServices::LerXMLNameSpaceProducao(const TIniCidades& ini, std::string_view secao) {
    Producao.XMLNameSpace = rtl::Trim(ini.ReadString(secao, "ProXMLNameSpace", ""));
}
void TConfigWebServices::LerXMLNameSpaceHomologacao(const TIniCidades& ini, std::string_view secao) {
    Homologacao.XMLNameSpace = rtl::Trim(ini.ReadString(secao, "HomXMLNameSpace", ""));
}
void TConfigWebServices::LerSoapActionProducao(const TIniCidades& ini, std::string_view secao) {
    Producao.SoapAction = rtl::Trim(ini.ReadString(secao, "ProSoapAction", ""));
}
void TConfigWebServices::LerSoapActionHomologacao(const TIniCidades& ini, std::string_view secao) {
    Homologacao.SoapAction = rtl::Trim(ini.ReadString(secao, "HomSoapAction", ""));
}

// ---- Messages -----------------------------------------------------------------------

TConfigMsgDados::TConfigMsgDados() {
    XmlRps = {"", "InfRps", "Rps"};
    LoteRps = {"", "LoteRps", "EnviarLoteRpsEnvio"};
    LoteRpsSincrono = {"", "LoteRps", "EnviarLoteRpsSincronoEnvio"};
    ConsultarSituacao = {"", "", "ConsultarSituacaoLoteRpsEnvio"};
    ConsultarLote = {"", "", "ConsultarLoteRpsEnvio"};
    ConsultarNFSeRps = {"", "", "ConsultarNfseRpsEnvio"};
    ConsultarNFSe = {"", "", "ConsultarNfseEnvio"};
    ConsultarNFSePorFaixa = {"", "", "ConsultarNfseFaixaEnvio"};
    ConsultarNFSeServicoPrestado = {"", "", "ConsultarNfseServicoPrestadoEnvio"};
    ConsultarNFSeServicoTomado = {"", "", "ConsultarNfseServicoTomadoEnvio"};
    CancelarNFSe = {"", "InfPedidoCancelamento", "Pedido"};
    GerarNFSe = {"", "", "GerarNfseEnvio"};
    SubstituirNFSe = {"", "SubstituicaoNfse", "SubstituirNfseEnvio"};
}

TDocElement* TConfigMsgDados::Elementos(int i) {
    TDocElement* todos[QuantidadeElementos] = {
        &XmlRps,           &LoteRps,          &LoteRpsSincrono,  &ConsultarSituacao,
        &ConsultarLote,    &ConsultarNFSeRps, &ConsultarNFSe,    &ConsultarNFSePorChave,
        &ConsultarNFSePorFaixa, &ConsultarNFSeServicoPrestado, &ConsultarNFSeServicoTomado,
        &ConsultarLinkNFSe, &CancelarNFSe,    &GerarNFSe,        &SubstituirNFSe,
        &AbrirSessao,      &FecharSessao,     &GerarToken,       &EnviarEvento,
        &ConsultarEvento,  &ConsultarDFe,     &ConsultarParam,   &ConsultarSeqRps};
    return (i >= 0 && i < QuantidadeElementos) ? todos[i] : nullptr;
}

TDocElement* TConfigMsgDados::ElementoDe(TServicoNFSe s) {
    switch (s) {
        case svRecepcionar: return &LoteRps;
        case svConsultarSituacao: return &ConsultarSituacao;
        case svConsultarLote: return &ConsultarLote;
        case svConsultarNFSeRps: return &ConsultarNFSeRps;
        case svConsultarNFSe: return &ConsultarNFSe;
        case svConsultarNFSePorFaixa: return &ConsultarNFSePorFaixa;
        case svConsultarNFSeServicoPrestado: return &ConsultarNFSeServicoPrestado;
        case svConsultarNFSeServicoTomado: return &ConsultarNFSeServicoTomado;
        case svCancelarNFSe: return &CancelarNFSe;
        case svGerarNFSe: return &GerarNFSe;
        case svRecepcionarSincrono: return &LoteRpsSincrono;
        case svSubstituirNFSe: return &SubstituirNFSe;
        case svAbrirSessao: return &AbrirSessao;
        case svFecharSessao: return &FecharSessao;
        case svGerarToken: return &GerarToken;
        case svEnviarEvento: return &EnviarEvento;
        case svConsultarEvento: return &ConsultarEvento;
        case svConsultarDFe: return &ConsultarDFe;
        case svConsultarParam: return &ConsultarParam;
        case svConsultarSeqRps: return &ConsultarSeqRps;
        case svConsultarLinkNFSe: return &ConsultarLinkNFSe;
        case svConsultarNFSePorChave: return &ConsultarNFSePorChave;
        case svGerarLote:
        case svTesteEnvio:
        case svTodos: return nullptr;
    }
    return nullptr;
}

// ---- Schemas ---------------------------------------------------------------------------

void TConfigSchemas::SetSchemas(std::string_view nome) { DefinirSchemas(nome, false); }
void TConfigSchemas::SetSchemasOferecidos(std::string_view nome) { DefinirSchemas(nome, true); }

void TConfigSchemas::DefinirSchemas(std::string_view nome, bool manterRecusados) {
    const std::string n(nome);
    for (std::string* s : {&Recepcionar, &ConsultarSituacao, &ConsultarLote, &ConsultarNFSeRps,
                           &ConsultarNFSe, &ConsultarNFSePorChave, &ConsultarNFSePorFaixa,
                           &ConsultarNFSeServicoPrestado, &ConsultarNFSeServicoTomado, &CancelarNFSe,
                           &GerarNFSe, &RecepcionarSincrono, &SubstituirNFSe, &AbrirSessao, &FecharSessao,
                           &Teste, &GerarToken, &EnviarEvento, &ConsultarEvento, &ConsultarDFe,
                           &ConsultarParam, &ConsultarSeqRps, &ConsultarLinkNFSe})
        if (!manterRecusados || *s != "***") *s = n;
    Validar = true;
}

const std::string& TConfigSchemas::SchemaDe(TServicoNFSe s) const {
    switch (s) {
        case svRecepcionar: return Recepcionar;
        case svConsultarSituacao: return ConsultarSituacao;
        case svConsultarLote: return ConsultarLote;
        case svConsultarNFSeRps: return ConsultarNFSeRps;
        case svConsultarNFSe: return ConsultarNFSe;
        case svConsultarNFSePorFaixa: return ConsultarNFSePorFaixa;
        case svConsultarNFSeServicoPrestado: return ConsultarNFSeServicoPrestado;
        case svConsultarNFSeServicoTomado: return ConsultarNFSeServicoTomado;
        case svCancelarNFSe: return CancelarNFSe;
        case svGerarNFSe: return GerarNFSe;
        case svRecepcionarSincrono: return RecepcionarSincrono;
        case svSubstituirNFSe: return SubstituirNFSe;
        case svAbrirSessao: return AbrirSessao;
        case svFecharSessao: return FecharSessao;
        case svGerarToken: return GerarToken;
        case svEnviarEvento: return EnviarEvento;
        case svConsultarEvento: return ConsultarEvento;
        case svConsultarDFe: return ConsultarDFe;
        case svConsultarParam: return ConsultarParam;
        case svConsultarSeqRps: return ConsultarSeqRps;
        case svConsultarLinkNFSe: return ConsultarLinkNFSe;
        case svConsultarNFSePorChave: return ConsultarNFSePorChave;
        case svGerarLote:
        case svTesteEnvio:
        case svTodos: return Teste;
    }
    return Teste;
}

}  // namespace quarv::nfse
