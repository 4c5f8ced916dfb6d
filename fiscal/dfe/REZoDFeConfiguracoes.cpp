#include "fiscal/dfe/REZoDFeConfiguracoes.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "fiscal/dfe/ChavesIni.h"
#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

std::string PastaAplicacao() {
    return rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Program));
}

}  // namespace

// ---------------------------------------------------------------------------
// The INI keys, one row each, in the order they are written and read (the
// proxy host is read before the proxy password it may unscramble).

// A folder is written as read (its default computed) and read back into the
// stored text.
template <auto Campo, auto Ler>
constexpr ini::TChave<TArquivosConf> Pasta(std::string_view nome) {
    using K = std::string_view;
    return {ini::TSecao::Documento, nome,
            [](const TArquivosConf& p, rtl::TCustomIniFile& ini, K s, K k) { ini.WriteString(s, k, (p.*Ler)()); },
            [](TArquivosConf& p, const rtl::TCustomIniFile& ini, K s, K k) {
                p.*Campo = ini.ReadString(s, k, p.*Campo);
            }};
}

struct TChavesIniDFe {
    using S = ini::TSecao;
    using Ini = rtl::TCustomIniFile;
    using K = std::string_view;
    template <class P>
    using Chave = ini::TChave<P>;

    static constexpr Chave<TGeralConf> Geral[] = {
        ini::Propriedade<&TGeralConf::SSLCryptLib, &TGeralConf::SetSSLCryptLib>(S::DFe, "SSLCryptLib"),
        ini::Propriedade<&TGeralConf::SSLHttpLib, &TGeralConf::SetSSLHttpLib>(S::DFe, "SSLHttpLib"),
        ini::Propriedade<&TGeralConf::SSLXmlSignLib, &TGeralConf::SetSSLXmlSignLib>(S::DFe, "SSLXmlSignLib"),
        ini::Campo<&TGeralConf::FormaEmissao>(S::Documento, "FormaEmissao"),
        ini::Campo<&TGeralConf::Salvar>(S::Documento, "SalvarGer"),
        ini::Campo<&TGeralConf::ExibirErroSchema>(S::Documento, "ExibirErroSchema"),
        ini::Campo<&TGeralConf::ValidarSchemaLibxml2>(S::Documento, "ValidarSchemaLibxml2"),
        ini::Campo<&TGeralConf::FFormatoAlerta>(S::Documento, "FormatoAlerta"),
        ini::Campo<&TGeralConf::RetirarAcentos>(S::Documento, "RetirarAcentos"),
        ini::Campo<&TGeralConf::RetirarEspacos>(S::Documento, "RetirarEspacos"),
        ini::Campo<&TGeralConf::IdentarXML>(S::Documento, "IdentarXML"),
        ini::Campo<&TGeralConf::ValidarDigest>(S::Documento, "ValidarDigest"),
    };

    static constexpr Chave<TWebServicesConf> WebServices[] = {
        ini::Propriedade<&TWebServicesConf::UF, &TWebServicesConf::SetUF>(S::DFe, "UF"),
        {S::DFe, "TimeZone.Modo",
         [](const TWebServicesConf& p, Ini& ini, K s, K k) { ini.WriteInteger(s, k, p.TimeZoneConf.ModoDeteccao); },
         [](TWebServicesConf& p, const Ini& ini, K s, K k) {
             p.TimeZoneConf.ModoDeteccao =
                 static_cast<TTimeZoneModoDeteccao>(ini.ReadInteger(s, k, p.TimeZoneConf.ModoDeteccao));
         }},
        {S::DFe, "TimeZone.Str",
         [](const TWebServicesConf& p, Ini& ini, K s, K k) { ini.WriteString(s, k, p.TimeZoneConf.TimeZoneStr); },
         [](TWebServicesConf& p, const Ini& ini, K s, K k) {
             p.TimeZoneConf.TimeZoneStr = ini.ReadString(s, k, p.TimeZoneConf.TimeZoneStr);
         }},
        ini::Propriedade<&TWebServicesConf::ProxyHost, &TWebServicesConf::SetProxyHost>(S::Proxy, "Servidor"),
        ini::Propriedade<&TWebServicesConf::ProxyPort, &TWebServicesConf::SetProxyPort>(S::Proxy, "Porta"),
        ini::Propriedade<&TWebServicesConf::ProxyUser, &TWebServicesConf::SetProxyUser>(S::Proxy, "Usuario"),
        {S::Proxy, "Senha",
         [](const TWebServicesConf& p, Ini& ini, K s, K k) {
             ini.WriteString(s, k, SegredoParaIni(p.FProxyPass, p.Configuracoes().ChaveCryptINI));
         },
         [](TWebServicesConf& p, const Ini& ini, K s, K k) {
             // Without the INI key the proxy password is unscrambled with the host.
             const std::string& chave = p.Configuracoes().ChaveCryptINI;
             p.SetProxyPass(SegredoDeIni(ini.ReadString(s, k, ""), chave.empty() ? p.FProxyHost : chave));
         }},
        ini::Campo<&TWebServicesConf::Ambiente>(S::Documento, "Ambiente"),
        ini::Campo<&TWebServicesConf::Salvar>(S::Documento, "SalvarWS"),
        ini::Propriedade<&TWebServicesConf::TimeOut, &TWebServicesConf::SetTimeOut>(S::Documento, "Timeout"),
        ini::Propriedade<&TWebServicesConf::TimeOutPorThread, &TWebServicesConf::SetTimeOutPorThread>(
            S::Documento, "TimeoutPorThread"),
        ini::Campo<&TWebServicesConf::Visualizar>(S::Documento, "Visualizar"),
        ini::Campo<&TWebServicesConf::AjustaAguardaConsultaRet>(S::Documento, "AjustaAguardaConsultaRet"),
        ini::Campo<&TWebServicesConf::AguardarConsultaRet>(S::Documento, "AguardarConsultaRet"),
        ini::Propriedade<&TWebServicesConf::IntervaloTentativas, &TWebServicesConf::SetIntervaloTentativas>(
            S::Documento, "IntervaloTentativas"),
        ini::Propriedade<&TWebServicesConf::Tentativas, &TWebServicesConf::SetTentativas>(S::Documento,
                                                                                          "Tentativas"),
        ini::Propriedade<&TWebServicesConf::SSLType, &TWebServicesConf::SetSSLType>(S::Documento, "SSLType"),
        ini::Campo<&TWebServicesConf::QuebradeLinha>(S::Documento, "QuebradeLinha"),
    };

    static constexpr Chave<TCertificadosConf> Certificados[] = {
        ini::Propriedade<&TCertificadosConf::URLPFX, &TCertificadosConf::SetURLPFX>(S::DFe, "URLPFX"),
        ini::Propriedade<&TCertificadosConf::ArquivoPFX, &TCertificadosConf::SetArquivoPFX>(S::DFe, "ArquivoPFX"),
        {S::DFe, "DadosPFX",
         [](const TCertificadosConf& p, Ini& ini, K s, K k) { ini.WriteString(s, k, rtl::Base64Encode(p.FDadosPFX)); },
         [](TCertificadosConf& p, const Ini& ini, K s, K k) {
             p.SetDadosPFX(SegredoDeIni(ini.ReadString(s, k, ""), {}));
         }},
        {S::DFe, "Senha",
         [](const TCertificadosConf& p, Ini& ini, K s, K k) {
             ini.WriteString(s, k, SegredoParaIni(p.Senha(), p.Configuracoes().ChaveCryptINI));
         },
         [](TCertificadosConf& p, const Ini& ini, K s, K k) {
             p.SetSenha(SegredoDeIni(ini.ReadString(s, k, ""), p.Configuracoes().ChaveCryptINI));
         }},
        ini::Propriedade<&TCertificadosConf::NumeroSerie, &TCertificadosConf::SetNumeroSerie>(S::DFe,
                                                                                              "NumeroSerie"),
        ini::Campo<&TCertificadosConf::VerificarValidade>(S::DFe, "VerificarValidade"),
        ini::Propriedade<&TCertificadosConf::ArquivoCA, &TCertificadosConf::SetArquivoCA>(S::DFe, "ArquivoCA"),
    };

    static constexpr Chave<TArquivosConf> Arquivos[] = {
        Pasta<&TArquivosConf::FPathSalvar, &TArquivosConf::PathSalvar>("PathSalvar"),
        Pasta<&TArquivosConf::FPathSchemas, &TArquivosConf::PathSchemas>("PathSchemas"),
        Pasta<&TArquivosConf::FIniServicos, &TArquivosConf::IniServicos>("IniServicos"),
        ini::Campo<&TArquivosConf::Salvar>(S::Documento, "SalvarArq"),
        ini::Campo<&TArquivosConf::AdicionarLiteral>(S::Documento, "AdicionarLiteral"),
        ini::Campo<&TArquivosConf::SepararPorCNPJ>(S::Documento, "SepararPorCNPJ"),
        ini::Campo<&TArquivosConf::SepararPorIE>(S::Documento, "SepararPorIE"),
        ini::Campo<&TArquivosConf::SepararPorModelo>(S::Documento, "SepararPorModelo"),
        ini::Campo<&TArquivosConf::SepararPorAno>(S::Documento, "SepararPorAno"),
        ini::Propriedade<&TArquivosConf::SepararPorMes, &TArquivosConf::SetSepararPorMes>(S::Documento,
                                                                                          "SepararPorMes"),
        ini::Propriedade<&TArquivosConf::SepararPorDia, &TArquivosConf::SetSepararPorDia>(S::Documento,
                                                                                          "SepararPorDia"),
        {S::Documento, "Download.PathDownload",
         [](const TArquivosConf& p, Ini& ini, K s, K k) { ini.WriteString(s, k, p.DownloadDFe.PathDownload); },
         [](TArquivosConf& p, const Ini& ini, K s, K k) {
             p.DownloadDFe.PathDownload = ini.ReadString(s, k, p.DownloadDFe.PathDownload);
         }},
        {S::Documento, "Download.SepararPorNome",
         [](const TArquivosConf& p, Ini& ini, K s, K k) { ini.WriteBool(s, k, p.DownloadDFe.SepararPorNome); },
         [](TArquivosConf& p, const Ini& ini, K s, K k) {
             p.DownloadDFe.SepararPorNome = ini.ReadBool(s, k, p.DownloadDFe.SepararPorNome);
         }},
    };

    static constexpr Chave<TRespTecConf> RespTec[] = {
        ini::Campo<&TRespTecConf::IdCSRT>(S::Documento, "IdCSRT"),
        {S::Documento, "CSRT",
         [](const TRespTecConf& p, Ini& ini, K s, K k) {
             ini.WriteString(s, k, SegredoParaIni(p.CSRT, p.Configuracoes().ChaveCryptINI));
         },
         [](TRespTecConf& p, const Ini& ini, K s, K k) {
             if (!ini.ValueExists(s, k)) return;   // a missing key keeps the setting
             const std::string& chave = p.Configuracoes().ChaveCryptINI;
             const std::string texto = ini.ReadString(s, k, "");
             // Without the INI key the CSRT is taken as written.
             p.CSRT = chave.empty() ? texto : SegredoDeIni(texto, chave);
         }},
    };
};

std::string SegredoParaIni(std::string_view valor, std::string_view chave) {
    if (chave.empty()) return {};
    return rtl::Base64Encode(StrCrypt(valor, chave));
}

std::string SegredoDeIni(std::string_view texto, std::string_view chave) {
    try {
        return StrCrypt(rtl::Base64Decode(texto), chave);
    } catch (const rtl::Exception&) {
        return {};
    }
}

std::string StrCrypt(std::string_view valor, std::string_view chave) {
    std::string r(valor);
    if (chave.empty()) return r;
    for (size_t i = 0; i < r.size(); ++i) {
        const char k = chave[i % chave.size()];
        if (r[i] != k) r[i] = static_cast<char>(r[i] ^ k);
    }
    return r;
}

// ---------------------------------------------------------------------------

TDFeSSL* TConfiguracaoParte::SSL() const {
    TREZoDFe* owner = FPConfiguracoes.Owner();
    return owner ? &owner->SSL() : nullptr;
}

const std::string& TConfiguracaoParte::SessaoIni() const { return FPConfiguracoes.SessaoIni; }

// ---------------------------------------------------------------------------
// General options

namespace {

struct TCombinacaoSSL {
    TSSLLib lib;
    TSSLCryptLib cry;
    TSSLHttpLib http;
    TSSLXmlSignLib xs;
};
constexpr TCombinacaoSSL combinacoesSSL[] = {
    {libNone, cryNone, httpNone, xsNone},
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomDelphiSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
};

}  // namespace

TGeralConf::TGeralConf(TConfiguracoes& configuracoes) : TConfiguracaoParte(configuracoes) {}

void TGeralConf::SetSSLLib(TSSLLib v) {
    FSSLLib = v;
    for (const auto& c : combinacoesSSL)
        if (c.lib == v) {
            FCalcSSLLib = false;
            SetSSLCryptLib(c.cry);
            SetSSLHttpLib(c.http);
            SetSSLXmlSignLib(c.xs);
            FCalcSSLLib = true;
        }
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib v) {
    FSSLCryptLib = v;
    if (auto* ssl = SSL()) ssl->SSLCryptLib = v;
    CalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib v) {
    FSSLHttpLib = v;
    if (auto* ssl = SSL()) ssl->SSLHttpLib = v;
    CalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib v) {
    FSSLXmlSignLib = v;
    if (auto* ssl = SSL()) ssl->SSLXmlSignLib = v;
    CalcularSSLLib();
}

void TGeralConf::CalcularSSLLib() {
    if (!FCalcSSLLib) return;
    FSSLLib = libCustom;
    for (const auto& c : combinacoesSSL)
        if (c.cry == FSSLCryptLib && c.http == FSSLHttpLib && c.xs == FSSLXmlSignLib) {
            FSSLLib = c.lib;
            return;
        }
}

int TGeralConf::FormaEmissaoCodigo() const { return rtl::StrToIntDef(TipoEmissaoParaStr(FormaEmissao), 0); }

std::string TGeralConf::FormatoAlerta() const {
    for (std::string_view marca : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
        if (FFormatoAlerta.find(marca) != std::string::npos) return FFormatoAlerta;
    return std::string(FormatoAlertaPadrao);
}

void TGeralConf::Assign(const TGeralConf& o) {
    SetSSLLib(o.SSLLib());
    SetSSLCryptLib(o.SSLCryptLib());
    SetSSLHttpLib(o.SSLHttpLib());
    SetSSLXmlSignLib(o.SSLXmlSignLib());
    FormaEmissao = o.FormaEmissao;
    Salvar = o.Salvar;
    ExibirErroSchema = o.ExibirErroSchema;
    ValidarSchemaLibxml2 = o.ValidarSchemaLibxml2;
    FFormatoAlerta = o.FFormatoAlerta;
    RetirarAcentos = o.RetirarAcentos;
    RetirarEspacos = o.RetirarEspacos;
    ValidarDigest = o.ValidarDigest;
}

void TGeralConf::GravarIni(rtl::TCustomIniFile& ini) const {
    ini::Gravar<TGeralConf>(TChavesIniDFe::Geral, *this, ini, SessaoIni());
}

void TGeralConf::LerIni(const rtl::TCustomIniFile& ini) {
    ini::Ler<TGeralConf>(TChavesIniDFe::Geral, *this, ini, SessaoIni());
}

// ---------------------------------------------------------------------------
// Web services

TWebServicesConf::TWebServicesConf(TConfiguracoes& configuracoes)
    : TConfiguracaoParte(configuracoes) {}

void TWebServicesConf::SetUF(std::string_view uf) {
    const int codigo = UFParaCodigoUF(uf);
    if (codigo < 0) return;
    FUF = std::string(uf);
    FUFCodigo = codigo;
}

namespace {
// Pushes a changed value into the signing layer.
template <class T>
void AtualizarSeMudou(T& campo, T valor, TDFeSSL* ssl, T TDFeSSL::*membro) {
    if (campo == valor) return;
    campo = std::move(valor);
    if (ssl) ssl->*membro = campo;
}
}  // namespace

void TWebServicesConf::SetProxyHost(std::string v) { AtualizarSeMudou(FProxyHost, std::move(v), SSL(), &TDFeSSL::ProxyHost); }
void TWebServicesConf::SetProxyPort(std::string v) { AtualizarSeMudou(FProxyPort, std::move(v), SSL(), &TDFeSSL::ProxyPort); }
void TWebServicesConf::SetProxyUser(std::string v) { AtualizarSeMudou(FProxyUser, std::move(v), SSL(), &TDFeSSL::ProxyUser); }
void TWebServicesConf::SetProxyPass(std::string v) { AtualizarSeMudou(FProxyPass, std::move(v), SSL(), &TDFeSSL::ProxyPass); }
void TWebServicesConf::SetTimeOut(int v) { AtualizarSeMudou(FTimeOut, v, SSL(), &TDFeSSL::TimeOut); }
void TWebServicesConf::SetTimeOutPorThread(bool v) {
    AtualizarSeMudou(FTimeOutPorThread, v, SSL(), &TDFeSSL::TimeOutPorThread);
}
void TWebServicesConf::SetSSLType(TSSLType v) { AtualizarSeMudou(FSSLType, v, SSL(), &TDFeSSL::SSLType); }

void TWebServicesConf::LerParams() {
    std::string texto = LerParamsIniServicos();
    if (texto.empty()) texto = LerParamsResource();
    Params.SetText(texto);
}

std::string TWebServicesConf::LerParamsIniServicos() {
    const std::string arquivo = rtl::Trim(Configuracoes().Arquivos().IniServicos());
    if (arquivo.empty() || !rtl::FileExists(arquivo)) return {};
    return rtl::ReadFileBytes(arquivo);
}

std::string TWebServicesConf::LerParamsResource() { return LerRecursoDFe(ResourceName); }

void TWebServicesConf::Assign(const TWebServicesConf& o) {
    ResourceName = o.ResourceName;
    Visualizar = o.Visualizar;
    SetUF(o.UF());
    Ambiente = o.Ambiente;
    SetProxyHost(o.ProxyHost());
    SetProxyPort(o.ProxyPort());
    SetProxyUser(o.ProxyUser());
    SetProxyPass(o.ProxyPass());
    AguardarConsultaRet = o.AguardarConsultaRet;
    SetTentativas(o.Tentativas());
    SetIntervaloTentativas(o.IntervaloTentativas());
    AjustaAguardaConsultaRet = o.AjustaAguardaConsultaRet;
    Salvar = o.Salvar;
    QuebradeLinha = o.QuebradeLinha;
    SetSSLType(o.SSLType());
    SetTimeOut(o.TimeOut());
    SetTimeOutPorThread(o.TimeOutPorThread());
    Params = o.Params;
    TimeZoneConf = o.TimeZoneConf;
}

void TWebServicesConf::GravarIni(rtl::TCustomIniFile& ini) const {
    ini::Gravar<TWebServicesConf>(TChavesIniDFe::WebServices, *this, ini, SessaoIni());
}

void TWebServicesConf::LerIni(const rtl::TCustomIniFile& ini) {
    ini::Ler<TWebServicesConf>(TChavesIniDFe::WebServices, *this, ini, SessaoIni());
}

// ---------------------------------------------------------------------------
// Certificate

TCertificadosConf::TCertificadosConf(TConfiguracoes& configuracoes)
    : TConfiguracaoParte(configuracoes) {}

void TCertificadosConf::SetURLPFX(std::string v) { AtualizarSeMudou(FURLPFX, std::move(v), SSL(), &TDFeSSL::URLPFX); }
void TCertificadosConf::SetArquivoPFX(std::string v) {
    AtualizarSeMudou(FArquivoPFX, std::move(v), SSL(), &TDFeSSL::ArquivoPFX);
}
void TCertificadosConf::SetDadosPFX(std::string v) {
    AtualizarSeMudou(FDadosPFX, std::move(v), SSL(), &TDFeSSL::DadosPFX);
}
void TCertificadosConf::SetArquivoCA(std::string v) {
    AtualizarSeMudou(FArquivoCA, std::move(v), SSL(), &TDFeSSL::ArquivoCA);
}
void TCertificadosConf::SetNumeroSerie(std::string_view v) {
    std::string s = rtl::UpperCase(rtl::Trim(rtl::StringReplace(v, " ", "", rtl::rfReplaceAll)));
    AtualizarSeMudou(FNumeroSerie, std::move(s), SSL(), &TDFeSSL::NumeroSerie);
}

std::string TCertificadosConf::Senha() const { return StrCrypt(FSenha, FK); }

void TCertificadosConf::SetSenha(std::string_view v) {
    if (Senha() == v) return;
    FK = rtl::FormatDateTime("hhnnsszzz", rtl::Now());
    FSenha = StrCrypt(v, FK);
    if (auto* ssl = SSL()) ssl->Senha = std::string(v);
}

void TCertificadosConf::Assign(const TCertificadosConf& o) {
    SetDadosPFX(o.DadosPFX());
    SetSenha(o.Senha());
    SetNumeroSerie(o.NumeroSerie());
    SetArquivoPFX(o.ArquivoPFX());
    SetURLPFX(o.URLPFX());
    SetArquivoCA(o.ArquivoCA());
    VerificarValidade = o.VerificarValidade;
}

void TCertificadosConf::GravarIni(rtl::TCustomIniFile& ini) const {
    ini::Gravar<TCertificadosConf>(TChavesIniDFe::Certificados, *this, ini, SessaoIni());
}

void TCertificadosConf::LerIni(const rtl::TCustomIniFile& ini) {
    ini::Ler<TCertificadosConf>(TChavesIniDFe::Certificados, *this, ini, SessaoIni());
}

// ---------------------------------------------------------------------------
// Files and folders

std::string OrdenacaoPathItemParaNome(TOrdenacaoPathItemEnum v) {
    switch (v) {
        case opNenhum: return "(nenhum)";
        case opCNPJ: return "CNPJ";
        case opModelo: return "Modelo";
        case opSerie: return "Série";
        case opData: return "Data";
        case opLiteral: return "Literal";
        default: return {};
    }
}

TOrdenacaoPathItem& TOrdenacaoPath::Add() { return FItens.emplace_back(); }
TOrdenacaoPathItem& TOrdenacaoPath::Add(TOrdenacaoPathItemEnum item) {
    auto& i = Add();
    i.Item = item;
    return i;
}
const TOrdenacaoPathItem& TOrdenacaoPath::GetItem(int index) const {
    if (index < 0 || index >= Count()) throw rtl::EListError("Índice fora dos limites");
    return FItens[static_cast<size_t>(index)];
}
void TOrdenacaoPath::SetItem(int index, const TOrdenacaoPathItem& value) {
    if (index < 0 || index >= Count()) throw rtl::EListError("Índice fora dos limites");
    FItens[static_cast<size_t>(index)] = value;
}

TArquivosConf::TArquivosConf(TConfiguracoes& configuracoes) : TConfiguracaoParte(configuracoes) {}

std::string TArquivosConf::PastaPadrao(std::string& campo, std::string_view nome) const {
    if (campo.empty() && Configuracoes().Owner()) campo = PastaAplicacao() + std::string(nome);
    return campo.empty() ? campo : rtl::IncludeTrailingPathDelimiter(rtl::ToNativePath(campo));
}

std::string TArquivosConf::PathSalvar() const { return PastaPadrao(FPathSalvar, "Docs"); }
std::string TArquivosConf::PathSchemas() const { return PastaPadrao(FPathSchemas, "Schemas"); }

std::string TArquivosConf::IniServicos() const {
    if (FIniServicos.empty() && Configuracoes().Owner())
        FIniServicos = PastaAplicacao() + Configuracoes().WebServices().ResourceName + ".ini";
    return FIniServicos;
}

void TArquivosConf::SetSepararPorMes(bool v) {
    FSepararPorMes = v;
    if (!v) FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool v) {
    FSepararPorDia = v;
    if (v) FSepararPorMes = true;
}

std::string TArquivosConf::GetPath(std::string_view APath, std::string_view ALiteral,
                                   std::string_view CNPJ, std::string_view IE,
                                   rtl::TDateTime Data, std::string_view ModeloDescr,
                                   std::string_view Serie) {
    std::string pasta = MontarPath(APath, ALiteral, CNPJ, IE, Data, ModeloDescr, Serie);
    rtl::ForceDirectories(pasta);
    return pasta;
}

std::string TArquivosConf::MontarPath(std::string_view APath, std::string_view ALiteral, std::string_view CNPJ,
                                      std::string_view IE, rtl::TDateTime Data, std::string_view ModeloDescr,
                                      std::string_view Serie) {
    std::string pasta = rtl::ExcludeTrailingPathDelimiter(rtl::ToNativePath(APath.empty() ? PathSalvar() : APath));
    if (OrdenacaoPath.Count() == 0) {
        if (SepararPorCNPJ) OrdenacaoPath.Add(opCNPJ);
        if (SepararPorIE) OrdenacaoPath.Add(opIE);
        if (SepararPorModelo) OrdenacaoPath.Add(opModelo);
        if (SepararPorAno || FSepararPorMes || FSepararPorDia) OrdenacaoPath.Add(opData);
        if (AdicionarLiteral) OrdenacaoPath.Add(opLiteral);
    }
    auto acrescentar = [&](std::string_view parte) {
        if (parte.empty()) return;
        pasta += rtl::PathDelim;
        pasta += parte;
    };
    for (int i = 0; i < OrdenacaoPath.Count(); ++i) {
        switch (OrdenacaoPath.GetItem(i).Item) {
            case opCNPJ: {
                std::string doc = rtl::SomenteNumeros(CNPJ);
                if (doc.empty())
                    if (auto* ssl = SSL()) doc = rtl::SomenteNumeros(ssl->CertCNPJ);
                acrescentar(doc);
                break;
            }
            case opModelo: {
                std::string modelo(ModeloDescr);
                if (modelo.empty() && Configuracoes().Owner())
                    modelo = Configuracoes().Owner()->GetNomeModeloDFe();
                acrescentar(modelo);
                break;
            }
            case opSerie:
                acrescentar(rtl::Trim(Serie));
                break;
            case opData: {
                const rtl::TDateTime d = Data == 0 ? rtl::Now() : Data;
                if (SepararPorAno) acrescentar(rtl::FormatDateTime("yyyy", d));
                if (FSepararPorMes) {
                    acrescentar(rtl::FormatDateTime(SepararPorAno ? "mm" : "yyyymm", d));
                    if (FSepararPorDia) acrescentar(rtl::FormatDateTime("dd", d));
                }
                break;
            }
            case opLiteral:
                if (!ALiteral.empty() && !rtl::EndsText(ALiteral, pasta)) acrescentar(ALiteral);
                break;
            case opIE:
                acrescentar(rtl::SomenteNumeros(IE));
                break;
            case opNenhum:
                break;
        }
    }
    return rtl::IncludeTrailingPathDelimiter(pasta);
}

std::string TArquivosConf::BaseDownload(std::string_view xNome) {
    if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
    std::string base = rtl::IncludeTrailingPathDelimiter(DownloadDFe.PathDownload);
    if (DownloadDFe.SepararPorNome && !xNome.empty()) {
        std::string nome;
        for (char c : rtl::RemoveAccents(xNome))
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) nome += c;
        base += nome;
    }
    return base;
}

std::string TArquivosConf::GetPathEventoDFe(std::string_view base, TpcnTpEvento tipoEvento, std::string_view CNPJ,
                                            std::string_view IE, rtl::TDateTime Data) {
    std::string pasta = GetPath(base, "Evento", CNPJ, IE, Data);
    const std::string nome = TipoEventoParaNome(tipoEvento);
    if (AdicionarLiteral && !nome.empty()) {
        pasta = rtl::IncludeTrailingPathDelimiter(pasta + nome);
        rtl::ForceDirectories(pasta);
    }
    return pasta;
}

std::string TArquivosConf::GetPathDownload(std::string_view xNome, std::string_view CNPJ,
                                           std::string_view IE, rtl::TDateTime Data) {
    return GetPath(BaseDownload(xNome), "Down", CNPJ, IE, Data);
}

std::string TArquivosConf::GetPathDownloadEvento(TpcnTpEvento tipoEvento,
                                                 std::string_view xNome, std::string_view CNPJ,
                                                 std::string_view IE, rtl::TDateTime Data) {
    std::string pasta = GetPath(BaseDownload(xNome), "Evento", CNPJ, IE, Data);
    const std::string nomeTipo = TipoEventoParaNome(tipoEvento);
    if (AdicionarLiteral && !nomeTipo.empty()) {
        pasta = rtl::IncludeTrailingPathDelimiter(pasta + nomeTipo);
        rtl::ForceDirectories(pasta);
    }
    return pasta;
}

void TArquivosConf::Assign(const TArquivosConf& o) {
    FPathSalvar = o.FPathSalvar;
    FPathSchemas = o.FPathSchemas;
    FIniServicos = o.FIniServicos;
    Salvar = o.Salvar;
    AdicionarLiteral = o.AdicionarLiteral;
    SepararPorCNPJ = o.SepararPorCNPJ;
    SepararPorIE = o.SepararPorIE;
    SepararPorModelo = o.SepararPorModelo;
    FSepararPorMes = o.FSepararPorMes;
    FSepararPorDia = o.FSepararPorDia;
    DownloadDFe = o.DownloadDFe;
    OrdenacaoPath.Clear();
    for (int i = 0; i < o.OrdenacaoPath.Count(); ++i) OrdenacaoPath.Add(o.OrdenacaoPath.GetItem(i).Item);
}

void TArquivosConf::GravarIni(rtl::TCustomIniFile& ini) const {
    ini::Gravar<TArquivosConf>(TChavesIniDFe::Arquivos, *this, ini, SessaoIni());
}

void TArquivosConf::LerIni(const rtl::TCustomIniFile& ini) {
    ini::Ler<TArquivosConf>(TChavesIniDFe::Arquivos, *this, ini, SessaoIni());
}

// ---------------------------------------------------------------------------
// Technical responsible

TRespTecConf::TRespTecConf(TConfiguracoes& configuracoes) : TConfiguracaoParte(configuracoes) {}

void TRespTecConf::Assign(const TRespTecConf& o) {
    IdCSRT = o.IdCSRT;
    CSRT = o.CSRT;
}

void TRespTecConf::GravarIni(rtl::TCustomIniFile& ini) const {
    ini::Gravar<TRespTecConf>(TChavesIniDFe::RespTec, *this, ini, SessaoIni());
}

void TRespTecConf::LerIni(const rtl::TCustomIniFile& ini) {
    ini::Ler<TRespTecConf>(TChavesIniDFe::RespTec, *this, ini, SessaoIni());
}

// ---------------------------------------------------------------------------
// The configuration

TConfiguracoes::TConfiguracoes(TREZoDFe* owner) : FOwner(owner) {}
TConfiguracoes::~TConfiguracoes() = default;

void TConfiguracoes::Inicializar() {
    Geral();
    WebServices();
    Certificados();
    Arquivos();
    RespTec();
}

namespace {
template <class T, class F>
T& Parte(std::unique_ptr<T>& p, F criar) {
    if (!p) p = criar();
    return *p;
}
}  // namespace

TGeralConf& TConfiguracoes::Geral() const {
    return Parte(FPGeral, [&] { return const_cast<TConfiguracoes*>(this)->CreateGeralConf(); });
}
TWebServicesConf& TConfiguracoes::WebServices() const {
    return Parte(FPWebServices, [&] { return const_cast<TConfiguracoes*>(this)->CreateWebServicesConf(); });
}
TCertificadosConf& TConfiguracoes::Certificados() const {
    return Parte(FPCertificados, [&] { return const_cast<TConfiguracoes*>(this)->CreateCertificadosConf(); });
}
TArquivosConf& TConfiguracoes::Arquivos() const {
    return Parte(FPArquivos, [&] { return const_cast<TConfiguracoes*>(this)->CreateArquivosConf(); });
}
TRespTecConf& TConfiguracoes::RespTec() const {
    return Parte(FPRespTec, [&] { return const_cast<TConfiguracoes*>(this)->CreateRespTecConf(); });
}

std::unique_ptr<TGeralConf> TConfiguracoes::CreateGeralConf() { return std::make_unique<TGeralConf>(*this); }
std::unique_ptr<TWebServicesConf> TConfiguracoes::CreateWebServicesConf() {
    return std::make_unique<TWebServicesConf>(*this);
}
std::unique_ptr<TCertificadosConf> TConfiguracoes::CreateCertificadosConf() {
    return std::make_unique<TCertificadosConf>(*this);
}
std::unique_ptr<TArquivosConf> TConfiguracoes::CreateArquivosConf() {
    return std::make_unique<TArquivosConf>(*this);
}
std::unique_ptr<TRespTecConf> TConfiguracoes::CreateRespTecConf() {
    return std::make_unique<TRespTecConf>(*this);
}

void TConfiguracoes::Assign(const TConfiguracoes& o) {
    Geral().Assign(o.Geral());
    WebServices().Assign(o.WebServices());
    Certificados().Assign(o.Certificados());
    Arquivos().Assign(o.Arquivos());
    RespTec().Assign(o.RespTec());
}

void TConfiguracoes::GravarIni(rtl::TCustomIniFile& ini) const {
    Geral().GravarIni(ini);
    WebServices().GravarIni(ini);
    Certificados().GravarIni(ini);
    Arquivos().GravarIni(ini);
    RespTec().GravarIni(ini);
}

void TConfiguracoes::LerIni(const rtl::TCustomIniFile& ini) {
    Geral().LerIni(ini);
    WebServices().LerIni(ini);
    Certificados().LerIni(ini);
    Arquivos().LerIni(ini);
    RespTec().LerIni(ini);
}

// ---------------------------------------------------------------------------
// Built-in resources

namespace {
std::mutex& MutexRecursos() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::string, std::less<>>& Recursos() {
    static std::map<std::string, std::string, std::less<>> r;
    return r;
}
}  // namespace

void RegistrarRecursoDFe(std::string nome, std::string dados) {
    std::lock_guard<std::mutex> trava(MutexRecursos());
    Recursos()[std::move(nome)] = std::move(dados);
}

std::string LerRecursoDFe(std::string_view nome) {
    std::lock_guard<std::mutex> trava(MutexRecursos());
    const auto it = Recursos().find(nome);
    if (it == Recursos().end())
        throw rtl::Exception("Recurso \"" + std::string(nome) + "\" não encontrado");
    return it->second;
}

void ConfigurarOpcoesGerador(TGeradorOpcoes& opcoes, const TConfiguracoes& c) {
    const TGeralConf& g = c.Geral();
    opcoes.FormatoAlerta = g.FormatoAlerta();
    opcoes.RetirarAcentos = g.RetirarAcentos;
    opcoes.RetirarEspacos = g.RetirarEspacos;
    opcoes.IdentarXML = g.IdentarXML;
    opcoes.QuebraLinha = c.WebServices().QuebradeLinha;
    opcoes.TimeZoneConf = c.WebServices().TimeZoneConf;
}

}  // namespace quarv
