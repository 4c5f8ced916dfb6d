#pragma once
// TConfiguracoes: the settings of a fiscal-document component (TREZoDFe):
// general options, web services, certificate, files and folders and the
// technical-responsible code. Every setting the signing and transport layer
// also needs is pushed into the owner's TDFeSSL the moment it changes. The
// whole configuration can be copied (Assign) and written to or read from an
// INI file (GravarIni / LerIni).
//
// INI layout: the sections "DFe" and "Proxy" are always written and read; the
// document-specific keys go to the section SessaoIni (not written when it is
// empty). Enumerations are stored as their ordinal numbers. The certificate
// password, the proxy password and the CSRT are written only when
// ChaveCryptINI is set, as Base64 of the value scrambled with that key (an
// empty value otherwise); they are never logged.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnConversaoEvento.h"
#include "fiscal/dfe/pcnTimeZone.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

namespace rtl {
class TCustomIniFile;
}

namespace quarv {

class TREZoDFe;
class TConfiguracoes;
// The INI keys of the five parts (one table each, in the source).
struct TChavesIniDFe;

// The scrambler of stored secrets: every byte XORed with the key's bytes used
// cyclically, a byte equal to its key byte left unchanged; the same call
// scrambles and unscrambles; an empty key or value leaves the value as it is.
std::string StrCrypt(std::string_view valor, std::string_view chave);
// A stored secret: Base64 of the value scrambled with the INI key; nothing
// without a key, so a secret never reaches the file in the clear. The reverse
// reads a text that is not Base64 as empty.
std::string SegredoParaIni(std::string_view valor, std::string_view chave);
std::string SegredoDeIni(std::string_view texto, std::string_view chave);

// Base of the five parts: the back link to the configuration.
class TConfiguracaoParte {
public:
    explicit TConfiguracaoParte(TConfiguracoes& configuracoes) : FPConfiguracoes(configuracoes) {}
    TConfiguracaoParte(const TConfiguracaoParte&) = delete;
    TConfiguracaoParte& operator=(const TConfiguracaoParte&) = delete;
    virtual ~TConfiguracaoParte() = default;

    TConfiguracoes& Configuracoes() const { return FPConfiguracoes; }

protected:
    // The owner component's signing layer, or null when the configuration has
    // no owner (nothing is pushed then).
    TDFeSSL* SSL() const;
    const std::string& SessaoIni() const;

private:
    TConfiguracoes& FPConfiguracoes;
};

class TGeralConf : public TConfiguracaoParte {
    friend struct TChavesIniDFe;

public:
    static constexpr std::string_view FormatoAlertaPadrao =
        "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

    explicit TGeralConf(TConfiguracoes& configuracoes);

    virtual void Assign(const TGeralConf& origem);
    virtual void GravarIni(rtl::TCustomIniFile& ini) const;
    virtual void LerIni(const rtl::TCustomIniFile& ini);

    // Setting SSLLib sets the three libraries; setting one of them recomputes
    // SSLLib (libCustom when no combination matches).
    TSSLLib SSLLib() const { return FSSLLib; }
    void SetSSLLib(TSSLLib v);
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib v);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib v);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib v);

    TpcnTipoEmissao FormaEmissao = teNormal;
    int FormaEmissaoCodigo() const;
    // The default format comes back when the text is empty or holds none of
    // %TAGNIVEL%, %TAG%, %ID%, %MSG%, %DESCRICAO%.
    std::string FormatoAlerta() const;
    void SetFormatoAlerta(std::string v) { FFormatoAlerta = std::move(v); }

    bool Salvar = true;
    bool ExibirErroSchema = true;
    // The document validated by the library's schema validator instead of the
    // one generated from the schema at build time (for diagnosis).
    bool ValidarSchemaLibxml2 = false;
    xml::TValidadorXml ValidadorSchema() const {
        return ValidarSchemaLibxml2 ? xml::TValidadorXml::Libxml2 : xml::TValidadorXml::Gerado;
    }
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

private:
    void CalcularSSLLib();

    TSSLLib FSSLLib = libNone;
    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    bool FCalcSSLLib = true;
    std::string FFormatoAlerta{FormatoAlertaPadrao};
};

class TWebServicesConf : public TConfiguracaoParte {
    friend struct TChavesIniDFe;

public:
    explicit TWebServicesConf(TConfiguracoes& configuracoes);

    virtual void Assign(const TWebServicesConf& origem);
    virtual void GravarIni(rtl::TCustomIniFile& ini) const;
    virtual void LerIni(const rtl::TCustomIniFile& ini);

    // Fills Params from the services file (Arquivos.IniServicos) when it
    // exists, else from the built-in resource named ResourceName.
    virtual void LerParams();
    virtual std::string LerParamsIniServicos();
    virtual std::string LerParamsResource();

    std::string ResourceName = "REZoServicos";
    // Only one of the 27 state abbreviations is taken (UFCodigo follows it);
    // anything else is ignored.
    const std::string& UF() const { return FUF; }
    void SetUF(std::string_view uf);
    int UFCodigo() const { return FUFCodigo; }
    TpcnTipoAmbiente Ambiente = taHomologacao;
    int AmbienteCodigo() const { return Ambiente == taProducao ? 1 : 2; }
    bool Visualizar = false;

    const std::string& ProxyHost() const { return FProxyHost; }
    void SetProxyHost(std::string v);
    const std::string& ProxyPort() const { return FProxyPort; }
    void SetProxyPort(std::string v);
    const std::string& ProxyUser() const { return FProxyUser; }
    void SetProxyUser(std::string v);
    const std::string& ProxyPass() const { return FProxyPass; }
    void SetProxyPass(std::string v);

    unsigned AguardarConsultaRet = 0;
    // 0 or less becomes 5.
    int Tentativas() const { return FTentativas; }
    void SetTentativas(int v) { FTentativas = v <= 0 ? 5 : v; }
    // Never below 1000 ms.
    unsigned IntervaloTentativas() const { return FIntervaloTentativas; }
    void SetIntervaloTentativas(unsigned v) { FIntervaloTentativas = v < 1000 ? 1000 : v; }
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;
    // The services INI text.
    rtl::TStringList Params;
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int v);
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool v);
    std::string QuebradeLinha = "|";
    TTimeZoneConf TimeZoneConf;
    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType v);

private:
    std::string FUF = "SP";
    int FUFCodigo = 35;
    std::string FProxyHost, FProxyPort, FProxyUser, FProxyPass;
    int FTentativas = 5;
    unsigned FIntervaloTentativas = 1000;
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    TSSLType FSSLType = LT_TLSv1_2;
};

class TCertificadosConf : public TConfiguracaoParte {
    friend struct TChavesIniDFe;

public:
    explicit TCertificadosConf(TConfiguracoes& configuracoes);

    virtual void Assign(const TCertificadosConf& origem);
    virtual void GravarIni(rtl::TCustomIniFile& ini) const;
    virtual void LerIni(const rtl::TCustomIniFile& ini);

    const std::string& URLPFX() const { return FURLPFX; }
    void SetURLPFX(std::string v);
    const std::string& ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(std::string v);
    // The bytes of a PFX certificate.
    const std::string& DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(std::string v);
    // Stored without blanks, upper-cased.
    const std::string& NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(std::string_view v);
    // The password is kept scrambled in memory with a key made of the time of
    // day at which it was set ("hhnnsszzz").
    std::string Senha() const;
    void SetSenha(std::string_view v);
    bool VerificarValidade = true;
    // A PEM file of authorities trusted besides the system's when the
    // authorities' servers are reached (empty for none).
    const std::string& ArquivoCA() const { return FArquivoCA; }
    void SetArquivoCA(std::string v);

private:
    std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie, FArquivoCA;
    std::string FSenha;   // scrambled
    std::string FK;       // its key
};

enum TOrdenacaoPathItemEnum : uint8_t { opNenhum, opCNPJ, opModelo, opSerie, opData, opLiteral, opIE };
// "(nenhum)", "CNPJ", "Modelo", "Série", "Data", "Literal"; opIE has none.
std::string OrdenacaoPathItemParaNome(TOrdenacaoPathItemEnum v);

class TOrdenacaoPathItem {
public:
    TOrdenacaoPathItemEnum Item = opNenhum;
};

class TOrdenacaoPath {
public:
    TOrdenacaoPathItem& Add();
    TOrdenacaoPathItem& Add(TOrdenacaoPathItemEnum item);
    const TOrdenacaoPathItem& GetItem(int index) const;
    void SetItem(int index, const TOrdenacaoPathItem& value);
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear() { FItens.clear(); }

private:
    std::vector<TOrdenacaoPathItem> FItens;
};

class TDownloadConf {
public:
    std::string PathDownload;   // empty: PathSalvar
    bool SepararPorNome = false;
};

class TArquivosConf : public TConfiguracaoParte {
    friend struct TChavesIniDFe;

public:
    explicit TArquivosConf(TConfiguracoes& configuracoes);

    virtual void Assign(const TArquivosConf& origem);
    virtual void GravarIni(rtl::TCustomIniFile& ini) const;
    virtual void LerIni(const rtl::TCustomIniFile& ini);

    // Read with a trailing path separator; when empty and the configuration
    // has an owner, the default (application folder + "Docs", "Schemas") is
    // computed on first reading and kept.
    std::string PathSalvar() const;
    void SetPathSalvar(std::string v) { FPathSalvar = std::move(v); }
    std::string PathSchemas() const;
    void SetPathSchemas(std::string v) { FPathSchemas = std::move(v); }
    // Default: application folder + WebServices.ResourceName + ".ini".
    std::string IniServicos() const;
    void SetIniServicos(std::string v) { FIniServicos = std::move(v); }

    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    // Setting SepararPorDia also sets SepararPorMes; clearing SepararPorMes
    // also clears SepararPorDia.
    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool v);
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool v);
    TOrdenacaoPath OrdenacaoPath;
    TDownloadConf DownloadDFe;

    // The folder of a document, as a name only (nothing looked up or made on disk).
    std::string MontarPath(std::string_view APath, std::string_view ALiteral, std::string_view CNPJ = {},
                           std::string_view IE = {}, rtl::TDateTime Data = 0, std::string_view ModeloDescr = {},
                           std::string_view Serie = {});
    // The folder of a document (created when missing).
    virtual std::string GetPath(std::string_view APath, std::string_view ALiteral,
                                std::string_view CNPJ = {}, std::string_view IE = {},
                                rtl::TDateTime Data = 0, std::string_view ModeloDescr = {},
                                std::string_view Serie = {});
    // The event folder of a document kind: base folder and literal "Evento",
    // with AdicionarLiteral a folder named with the event type's short name.
    std::string GetPathEventoDFe(std::string_view base, TpcnTpEvento tipoEvento, std::string_view CNPJ = {},
                                 std::string_view IE = {}, rtl::TDateTime Data = 0);
    std::string GetPathDownload(std::string_view xNome, std::string_view CNPJ = {},
                                std::string_view IE = {}, rtl::TDateTime Data = 0);
    // Downloaded events: the literal "Evento" and, with AdicionarLiteral, a
    // folder named with the event type's short name (TipoEventoParaNome).
    std::string GetPathDownloadEvento(TpcnTpEvento tipoEvento, std::string_view xNome,
                                      std::string_view CNPJ = {}, std::string_view IE = {},
                                      rtl::TDateTime Data = 0);

private:
    std::string BaseDownload(std::string_view xNome);
    std::string PastaPadrao(std::string& campo, std::string_view nome) const;

    mutable std::string FPathSalvar, FPathSchemas, FIniServicos;
    bool FSepararPorMes = false;
    bool FSepararPorDia = false;
};

class TRespTecConf : public TConfiguracaoParte {
    friend struct TChavesIniDFe;

public:
    explicit TRespTecConf(TConfiguracoes& configuracoes);

    virtual void Assign(const TRespTecConf& origem);
    virtual void GravarIni(rtl::TCustomIniFile& ini) const;
    virtual void LerIni(const rtl::TCustomIniFile& ini);

    int IdCSRT = 0;
    std::string CSRT;
};

class TConfiguracoes {
public:
    // The owner is the fiscal-document component (or none).
    explicit TConfiguracoes(TREZoDFe* owner = nullptr);
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;
    virtual ~TConfiguracoes();

    // Creates the five parts through the factories, in the order Geral,
    // WebServices, Certificados, Arquivos, RespTec. Called by the owner
    // component once constructed; the parts are also created on first use.
    void Inicializar();

    TREZoDFe* Owner() const { return FOwner; }

    TGeralConf& Geral() const;
    TWebServicesConf& WebServices() const;
    TCertificadosConf& Certificados() const;
    TArquivosConf& Arquivos() const;
    TRespTecConf& RespTec() const;

    std::string SessaoIni;
    std::string ChaveCryptINI;

    virtual void Assign(const TConfiguracoes& origem);
    virtual void GravarIni(rtl::TCustomIniFile& ini) const;
    virtual void LerIni(const rtl::TCustomIniFile& ini);

protected:
    virtual std::unique_ptr<TGeralConf> CreateGeralConf();
    virtual std::unique_ptr<TWebServicesConf> CreateWebServicesConf();
    virtual std::unique_ptr<TCertificadosConf> CreateCertificadosConf();
    virtual std::unique_ptr<TArquivosConf> CreateArquivosConf();
    virtual std::unique_ptr<TRespTecConf> CreateRespTecConf();

private:
    TREZoDFe* FOwner;
    mutable std::unique_ptr<TGeralConf> FPGeral;
    mutable std::unique_ptr<TWebServicesConf> FPWebServices;
    mutable std::unique_ptr<TCertificadosConf> FPCertificados;
    mutable std::unique_ptr<TArquivosConf> FPArquivos;
    mutable std::unique_ptr<TRespTecConf> FPRespTec;
};

class TGeradorOpcoes;
// The configuration's writing options (alert format, accents, spaces,
// indentation, line-break replacement and time zone) in a generator's options.
void ConfigurarOpcoesGerador(TGeradorOpcoes& opcoes, const TConfiguracoes& configuracoes);

// Built-in resources (the services tables each document module embeds),
// registered by the module at start-up under their resource names.
void RegistrarRecursoDFe(std::string nome, std::string dados);
// The resource's bytes; raises rtl::Exception when it is not registered.
std::string LerRecursoDFe(std::string_view nome);

}  // namespace quarv
