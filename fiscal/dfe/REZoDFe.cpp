/*
 * Ties a fiscal component's configuration to its work: it feeds the SSL settings, writes documents
 * to disk, fills and sends mail, and finds the address and version of a web service. A service
 * lookup loads the INI text once, starts at the section for model, state and environment, follows
 * redirections to other sections, and finally lets the schema folder decide the version. Versions
 * travel as in-out doubles, with 0 meaning that none was found. Failures in saving, and a missing
 * mail component, go through the log callback, which may mark them as handled, so code after an
 * error report can still run.
 */
#include "fiscal/dfe/REZoDFe.h"

#include <cmath>
#include <cstdio>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// Slack for comparing versions held as doubles: a request that arithmetic left at 3.9999999 still
// accepts an entry of 4.00.
constexpr double EpsilonVersao = 1e-6;


std::string EntreAspas(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

TREZoDFe::TREZoDFe(const FabricaConfiguracoes& fabrica)
    : FPIniParams(std::make_unique<rtl::TMemIniFile>()) {
    // The factory receives an object still under construction, so a virtual method called through
    // it at this point runs this class's version, not a derived class's.
    FPConfiguracoes = fabrica ? fabrica(this) : std::make_unique<TConfiguracoes>(this);
    FPConfiguracoes->Inicializar();
    FListaDeSchemas.SetSorted(true);
    const TConfiguracoes& c = *FPConfiguracoes;
    // These values are copied as they stand at construction. SSL() later refreshes the namespace,
    // state and clock, but none of the settings below.
    FSSL.URLPFX = c.Certificados().URLPFX();
    FSSL.ArquivoPFX = c.Certificados().ArquivoPFX();
    FSSL.DadosPFX = c.Certificados().DadosPFX();
    FSSL.NumeroSerie = c.Certificados().NumeroSerie();
    FSSL.Senha = c.Certificados().Senha();
    FSSL.ArquivoCA = c.Certificados().ArquivoCA();
    FSSL.ProxyHost = c.WebServices().ProxyHost();
    FSSL.ProxyPass = c.WebServices().ProxyPass();
    FSSL.ProxyPort = c.WebServices().ProxyPort();
    FSSL.ProxyUser = c.WebServices().ProxyUser();
    FSSL.TimeOut = c.WebServices().TimeOut();
    FSSL.TimeOutPorThread = c.WebServices().TimeOutPorThread();
    FSSL.SSLCryptLib = c.Geral().SSLCryptLib();
    FSSL.SSLHttpLib = c.Geral().SSLHttpLib();
    FSSL.SSLXmlSignLib = c.Geral().SSLXmlSignLib();
}

TREZoDFe::~TREZoDFe() = default;

// Each call rewrites three fields of the one FSSL object, so a change of state in the
// configuration takes effect at the next call. Code that keeps the returned reference sees the
// older values until then.
TDFeSSL& TREZoDFe::SSL() {
    // The namespace is the document component's (known once it is constructed);
    // an expired certificate's end is told on the issuer state's clock.
    FSSL.NameSpaceURI = GetNameSpaceURI();
    FSSL.UF = FPConfiguracoes->WebServices().UF();
    FSSL.Fuso = FPConfiguracoes->WebServices().TimeZoneConf;
    return FSSL;
}

// ---------------------------------------------------------------------------
// Logging and errors

void TREZoDFe::FazerLog(std::string_view msg, bool& tratado) {
    // Cleared before the test, so an empty message or an absent callback counts as not handled and
    // GerarException goes on to throw.
    tratado = false;
    if (!msg.empty() && OnGerarLog) OnGerarLog(std::string(msg), tratado);
}

// Joins the message and the cause with a line break, logs the result and throws it, unless the
// callback sets `tratado`. It can therefore return normally, and a caller must be ready to
// continue or leave after it.
void TREZoDFe::GerarException(std::string_view msg, const std::exception* e) {
    std::string texto(msg);
    if (e) texto = texto.empty() ? std::string(e->what()) : texto + "\r\n" + e->what();
    bool tratado = false;
    FazerLog("ERRO: " + texto, tratado);
    if (!tratado) throw EREZoDFeException(texto);
}

// ---------------------------------------------------------------------------
// Saving

std::string TREZoDFe::DocumentoProcessado(std::string_view conteudo) {
    // Works on the raw text, without parsing: one of these root names must be there together with
    // an <nProt> tag. The caller gets the root name found, or an empty text.
    for (std::string_view raiz : {"nfeProc", "cteProc", "mdfeProc", "procNFe"}) {
        const std::string abre = "<" + std::string(raiz);
        const size_t p = conteudo.find(abre);
        if (p == std::string_view::npos) continue;
        // The character after the name tells the whole name from a longer one that starts the same
        // way; the null stands in when the text ends right there.
        const char depois = p + abre.size() < conteudo.size() ? conteudo[p + abre.size()] : '\0';
        if ((depois == ' ' || depois == '>') && conteudo.find("<nProt>") != std::string_view::npos)
            return std::string(raiz);
    }
    return {};
}

// Returns true only when the file was written. False means that an authorised document was kept in
// place, or that the callback took charge of an error.
bool TREZoDFe::Gravar(std::string_view nomeArquivo, std::string_view conteudoXML,
                      std::string_view aPath, bool conteudoEhUTF8) {
    try {
        if (rtl::ExtractFileName(nomeArquivo).empty())
            throw EREZoDFeException("Nome de arquivo não informado");
        // The folder comes from the file name itself, then from `aPath`, then from the configured
        // save path; the first that is not empty wins.
        std::string pasta = rtl::ExtractFilePath(nomeArquivo);
        if (pasta.empty()) pasta = std::string(aPath);
        if (pasta.empty()) pasta = Configuracoes().Arquivos().PathSalvar();
        pasta = rtl::IncludeTrailingPathDelimiter(rtl::ToNativePath(pasta));

        std::string conteudo = rtl::StringReplace(conteudoXML, "<-><->", "", rtl::rfReplaceAll);
        // Texts are UTF-8 inside whatever conteudoEhUTF8 says, so no conversion
        // is needed: the file carries exactly one UTF-8 declaration (another
        // declaration is replaced, not doubled).
        (void)conteudoEhUTF8;
        conteudo = ComDeclaracaoUTF8(conteudo);

        if (!rtl::DirectoryExists(pasta)) rtl::ForceDirectories(pasta);
        const std::string caminho = pasta + rtl::ExtractFileName(nomeArquivo);
        // A file holding an authorised document (its protocol with it) keeps
        // it: a document without one never takes its place.
        if (DocumentoProcessado(conteudo).empty() && rtl::FileExists(caminho)) {
            const std::string raiz = DocumentoProcessado(rtl::ReadFileBytes(caminho));
            if (!raiz.empty()) {
                bool tratado = false;
                // Keeping the old file is logged but is no exception: `tratado` is ignored here,
                // and the false result is what tells the caller.
                FazerLog("Arquivo " + caminho + " contém o documento autorizado (" + raiz + "): não foi substituído",
                         tratado);
                return false;
            }
        }
        rtl::WriteFileBytes(caminho, conteudo, true);
        return true;
    } catch (const EREZoDFeException& e) {
        // Caught apart from the other exceptions so that its message is logged as it is, without
        // "Erro ao salvar." before it, and the same exception object goes on to the caller.
        bool tratado = false;
        FazerLog("ERRO: " + e.Message(), tratado);
        if (!tratado) throw;
    } catch (const std::exception& e) {
        // A throw from here leaves the method; the handler above does not catch it.
        GerarException("Erro ao salvar.", &e);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Mail

void TREZoDFe::EnviarEmail(std::string_view sPara, std::string_view sAssunto,
                           const rtl::TStringList& sMensagem, const rtl::TStringList* sCC,
                           const rtl::TStringList* anexos, const std::string* streamNFe,
                           std::string_view nomeArq, const rtl::TStringList* sReplyTo,
                           const rtl::TStringList* sBCC) {
    if (!FMAIL) GerarException("Componente REZoMail não associado");
    // Needed because the call above returns when the callback marks the error as handled, and the
    // next line would then dereference a null pointer.
    if (!FMAIL) return;
    IREZoMail& m = *FMAIL;
    m.Clear();
    m.AddAddress(sPara);
    m.SetSubject(sAssunto);
    if (sMensagem.Count() > 0) {
        const std::string corpo = sMensagem.Text();
        m.SetBody(corpo);
        // The alternative body: the same text without its HTML tags.
        std::string texto;
        // Drops each character from a '<' to the next '>', so "<p>Nota 5</p>" gives "Nota 5".
        // Entities and line breaks of the body stay as written.
        bool dentro = false;
        for (char c : corpo) {
            if (c == '<') dentro = true;
            else if (c == '>') dentro = false;
            else if (!dentro) texto += c;
        }
        m.SetAltBody(texto);
    }
    m.ClearAttachments();
    // The document is attached from memory under `nomeArq`, while `anexos` holds names of files. A
    // null pointer for any of these optional arguments means there is nothing to add.
    if (streamNFe) m.AddAttachment(*streamNFe, nomeArq);
    if (anexos)
        for (int i = 0; i < anexos->Count(); ++i) m.AddAttachmentFile((*anexos)[i]);
    if (sCC)
        for (int i = 0; i < sCC->Count(); ++i) m.AddCC((*sCC)[i]);
    if (sBCC)
        for (int i = 0; i < sBCC->Count(); ++i) m.AddBCC((*sBCC)[i]);
    if (sReplyTo)
        for (int i = 0; i < sReplyTo->Count(); ++i) m.AddReplyTo((*sReplyTo)[i]);
    m.Send();
}

// ---------------------------------------------------------------------------
// Services lookup

void TREZoDFe::CarregarIniServicos(bool apenasSeNecessario) {
    // Once loaded, a change in the parameters goes unnoticed by callers that pass true. Passing
    // false copies them again, but the parameters themselves are read anew only when their list is
    // empty.
    if (apenasSeNecessario && FPIniParamsCarregado) return;
    TWebServicesConf& ws = Configuracoes().WebServices();
    if (ws.Params.Count() == 0) ws.LerParams();
    FPIniParams->SetText(ws.Params.Text());
    FPIniParamsCarregado = true;
}

std::string TREZoDFe::FormatarVersao(double versao) const {
    // Written as a negation so that NaN, like zero and negative versions, gives an empty text.
    if (!(versao > 0)) return {};
    return rtl::NumberToText(versao, 2);
}

double TREZoDFe::StrParaVersao(std::string_view texto) const {
    // A comma is taken as the decimal point, so "4,00" reads as 4 on any locale. Text that is no
    // number gives 0, which the searches below skip by asking for more than 0.
    const std::string s = rtl::StringReplace(rtl::Trim(texto), ",", ".", rtl::rfReplaceAll);
    return rtl::StrToFloatDef(s, 0, rtl::InvariantFormatSettings());
}

namespace {

// Gives the host in lower case, up to the first slash, question mark or hash. A port stays part of
// it, so the same host with and without a port compares as different. A text without "://" gives
// an empty result.
std::string HospedeiroDe(std::string_view url) {
    const size_t a = url.find("://");
    if (a == std::string_view::npos) return {};
    const std::string_view resto = url.substr(a + 3);
    return rtl::LowerCase(resto.substr(0, resto.find_first_of("/?#")));
}

}  // namespace

bool TREZoDFe::EnderecoDosServicos(std::string_view url) {
    const std::string alvo = HospedeiroDe(url);
    // The empty host must be refused here: INI values that are no address also give an empty host
    // and would match it. Only the address asked about has to be https; the scheme of the INI
    // entry is not compared.
    if (alvo.empty() || rtl::LowerCase(url.substr(0, 8)) != "https://") return false;
    CarregarIniServicos(true);
    rtl::TStringList secoes, chaves;
    FPIniParams->ReadSections(secoes);
    // Looks at every key of every section, whatever the service, state or environment, so a match
    // says that the host is known, not which service it belongs to.
    for (int i = 0; i < secoes.Count(); ++i) {
        FPIniParams->ReadSection(secoes[i], chaves);
        for (int k = 0; k < chaves.Count(); ++k)
            if (HospedeiroDe(FPIniParams->ReadString(secoes[i], chaves[k], "")) == alvo) return true;
    }
    return false;
}

// `versao` enters as the version wanted and leaves as the one found. The exact key is tried first,
// then the nearest lower version, then the key without a version, which sets `versao` to 0. With
// no such section, `url` comes back empty and `versao` is untouched.
void TREZoDFe::LerServicoChaveDeParams(std::string_view nomeSessao, std::string_view nomeServico,
                                       double& versao, std::string& url) {
    CarregarIniServicos(true);
    url.clear();
    if (nomeSessao.empty() || !FPIniParams->SectionExists(nomeSessao)) return;
    // The underscore closes the service name, so a longer name that begins the same way does not
    // match.
    const std::string prefixo = rtl::UpperCase(nomeServico) + "_";
    if (versao > 0) {
        const std::string chave = prefixo + FormatarVersao(versao);
        if (FPIniParams->ValueExists(nomeSessao, chave)) {
            url = FPIniParams->ReadString(nomeSessao, chave, "");
            return;
        }
    }
    // The highest version above 0 and not above the one asked.
    rtl::TStringList chaves;
    FPIniParams->ReadSection(nomeSessao, chaves);
    // With 4.00 asked and keys for 2.00, 3.10 and 5.00, the search ends at 3.10. When 0 is asked,
    // no version qualifies and the plain key is read.
    double melhor = 0;
    std::string chaveMelhor;
    for (int i = 0; i < chaves.Count(); ++i) {
        const std::string nome = rtl::UpperCase(chaves[i]);
        if (nome.compare(0, prefixo.size(), prefixo) != 0) continue;
        const double v = StrParaVersao(std::string_view(nome).substr(prefixo.size()));
        if (v > 0 && v <= versao + EpsilonVersao && v > melhor) {
            melhor = v;
            // Keeps the key as the INI spells it, not the upper-case copy made for comparing.
            chaveMelhor = chaves[i];
        }
    }
    if (melhor > 0) {
        url = FPIniParams->ReadString(nomeSessao, chaveMelhor, "");
        versao = melhor;
    } else {
        url = FPIniParams->ReadString(nomeSessao, nomeServico, "");
        versao = 0;
    }
}

// The same lookup, used on the sections where the value is a service name or a SOAP action instead
// of an address.
void TREZoDFe::LerDeParams(std::string_view nomeSessao, std::string_view nomeServico,
                           double& versao, std::string& servico) {
    LerServicoChaveDeParams(nomeSessao, nomeServico, versao, servico);
}

// Fills the address, service name and SOAP action from the section that finally gives an address.
// `versao` is read as the version asked and rewritten at the end; when the lookup throws, it keeps
// its value.
void TREZoDFe::LerServicoDeParams(std::string_view modeloDFe, std::string_view uf,
                                  TpcnTipoAmbiente tipoAmbiente, std::string_view nomeServico,
                                  double& versao, std::string& url, std::string& servico,
                                  std::string& soapAction) {
    if (modeloDFe.empty()) throw EREZoDFeException("ModeloDFe não pode ser vazio");
    if (uf.empty()) throw EREZoDFeException("UF não pode ser vazia");
    CarregarIniServicos(true);
    const std::string recurso = Configuracoes().WebServices().ResourceName;
    // For model "NFe" and state "SP" this gives "NFe_SP_H" in homologation and "NFe_SP_P" for any
    // other environment value.
    std::string sessao = std::string(modeloDFe) + "_" + std::string(uf) + "_" +
                         (tipoAmbiente == taHomologacao ? "H" : "P");
    const double versaoPedida = versao;
    // Each lookup may lower this copy or set it to 0, so the version asked is kept apart and put
    // back before the next section is tried.
    double trabalho = versaoPedida;
    std::vector<std::string> visitadas;   // the chain of redirections
    for (;;) {
        LerServicoChaveDeParams(sessao, nomeServico, trabalho, url);
        // The service name and the SOAP action are looked up from the version
        // found for the URL; a WSDL or SOAP-action section that lacks the
        // service (and falls back to the plain key) does not reset that version.
        double versaoWSDL = trabalho, versaoSoap = trabalho;
        LerDeParams(FPIniParams->ReadString(sessao, "WSDL", ""), nomeServico, versaoWSDL, servico);
        LerDeParams(FPIniParams->ReadString(sessao, "SoapAction", ""), nomeServico, versaoSoap,
                    soapAction);
        // Leaving here keeps the three values from the same section, because each pass overwrites
        // those of the pass before.
        if (!url.empty()) break;
        // Section names compare without regard to case, as the INI's do.
        for (const auto& v : visitadas)
            if (rtl::SameTextAscii(v, sessao))
                throw EREZoDFeException("Redirecionamento circular detectado: Sessão " +
                                        EntreAspas(sessao) + " no arquivo " + EntreAspas(recurso));
        // Recorded only after the check above, so that a section does not match itself on its
        // first visit. If A redirects to B and B back to A, the third pass finds A in the list and
        // throws.
        visitadas.push_back(sessao);
        if (!FPIniParams->SectionExists(sessao))
            throw EREZoDFeException("Sessão " + EntreAspas(sessao) + ", não encontrada no arquivo " +
                                    EntreAspas(recurso));
        const std::string usar = FPIniParams->ReadString(sessao, "Usar", "");
        if (usar.empty())
            throw EREZoDFeException("URL para o serviço " + EntreAspas(nomeServico) +
                                    " não encontrada na sessão " + EntreAspas(sessao) +
                                    " no arquivo " + EntreAspas(recurso));
        // The value of "Usar" is the full name of the next section, not just a state.
        sessao = usar;
        trabalho = versaoPedida;
    }
    const std::string schema = ObterNomeSchema(nomeServico);
    if (!schema.empty()) {
        // The schema search starts from the version asked, not from the one the address was found
        // under. With 4.00 asked, an address keyed 3.10 and a schema file for 4.00, the caller
        // receives 4.00.
        double versaoSchema = versaoPedida;
        LerVersoesSchemas(schema, versaoSchema);
        if (versaoSchema > 0) trabalho = versaoSchema;
    }
    // Stays 0 when the address came from the plain key and no schema settled a version; the
    // caller's own version then stands.
    if (trabalho > 0) versao = trabalho;
}

void TREZoDFe::LerServicoDeParams(std::string_view modeloDFe, std::string_view uf,
                                  TpcnTipoAmbiente tipoAmbiente, std::string_view nomeServico,
                                  double& versao, std::string& url) {
    std::string servico, soapAction;
    LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versao, url, servico, soapAction);
}

// Runs the whole lookup for its version alone, so it also throws when the service has no address.
double TREZoDFe::LerVersaoDeParams(std::string_view modeloDFe, std::string_view uf,
                                   TpcnTipoAmbiente tipoAmbiente, std::string_view nomeServico,
                                   double versaoBase) {
    double versao = versaoBase;
    std::string url;
    LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versao, url);
    return versao;
}

// The version found is dropped here; a caller that needs the one matching this address must use
// LerVersaoDeParams or the lookup itself.
std::string TREZoDFe::LerURLDeParams(std::string_view modeloDFe, std::string_view uf,
                                     TpcnTipoAmbiente tipoAmbiente, std::string_view nomeServico,
                                     double versaoBase) {
    double versao = versaoBase;
    std::string url;
    LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versao, url);
    return url;
}

// ---------------------------------------------------------------------------
// Schemas

std::string TREZoDFe::ExtrairVersaoSchema(std::string_view nomeArquivo) const {
    // If the separator is "_v", "nfe_v4.00.xsd" gives "4.00". A name without the separator gives
    // an empty text, which StrParaVersao turns into 0.
    const size_t ini = nomeArquivo.find(FPSeparadorVersaoSchema);
    if (ini == std::string_view::npos) return {};
    const size_t de = ini + FPSeparadorVersaoSchema.size();
    const size_t fim = nomeArquivo.find(".xsd", de);
    return std::string(nomeArquivo.substr(de, fim == std::string_view::npos ? std::string_view::npos : fim - de));
}

// Returns the path of the schema file for `versao`, or for the nearest lower version, which is
// then written back to `versao`. An empty result with `versao` at 0 means that no file qualified.
std::string TREZoDFe::LerVersoesSchemas(std::string_view nomeSchema, double& versao) {
    if (nomeSchema.empty()) return {};
    const std::string pasta = Configuracoes().Arquivos().PathSchemas();
    // The folder is listed again only when its path changes or the list is empty, so a file added
    // later to the same folder is not seen.
    if (pasta != FPathSchemas) {
        FListaDeSchemas.Clear();
        FPathSchemas = pasta;
    }
    if (FListaDeSchemas.Count() == 0) {
        for (auto& nome : rtl::FindFiles(pasta, "*.xsd")) FListaDeSchemas.Add(nome);
        if (FListaDeSchemas.Count() == 0)
            throw EREZoDFeException("Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta);
    }
    const std::string nome(nomeSchema);
    const std::string desejado =
        versao != 0 ? nome + FPSeparadorVersaoSchema + FormatarVersao(versao) + ".xsd" : nome + ".xsd";
    std::string resultado;
    // Takes the name as the folder lists it, so the path returned keeps the spelling on disk even
    // when the letter case differs from the one wanted.
    for (int i = 0; i < FListaDeSchemas.Count(); ++i)
        if (rtl::SameText(FListaDeSchemas[i], desejado)) resultado = FListaDeSchemas[i];
    if (resultado.empty() && versao > 0) {
        const std::string prefixo = nome + FPSeparadorVersaoSchema;
        // The same rule as for service keys: with 4.00 asked and files for 3.10 and 5.00, 3.10 is
        // chosen, never a later layout.
        double melhor = 0;
        for (int i = 0; i < FListaDeSchemas.Count(); ++i) {
            const std::string& arquivo = FListaDeSchemas[i];
            if (!rtl::StartsText(prefixo, arquivo)) continue;
            const double v = StrParaVersao(ExtrairVersaoSchema(arquivo));
            if (v > 0 && v <= versao + EpsilonVersao && v > melhor) {
                melhor = v;
                resultado = arquivo;
            }
        }
        versao = melhor;
    }
    // Joined without adding a delimiter, so the configured folder must already end in one.
    return resultado.empty() ? resultado : pasta + resultado;
}

}  // namespace quarv
