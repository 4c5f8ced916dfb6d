/*
 * Holds the settings of the NFS-e component, reads and writes them in an INI section, and turns a
 * municipality code into a provider. LerIni on the container reads the parts first and then runs a
 * single selection. That selection takes the merged city table from the web-service part, picks
 * name, state, provider and version from the row named after the code, and has the component renew
 * its provider. The general part keeps the parsed table between selections, and the web-service
 * part remembers which sections the user's file supplied.
 */
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"

#include <algorithm>

#include "common/ContasIntegracao.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

// Reads an enumeration stored as its number. A missing key falls back to `atual`, and so does a
// number outside 0..maximo: with maximo 2, a stored 2 is taken but 3 or -1 is ignored. `maximo`
// has to be the last enumerator, so a value appended to an enumeration also needs the bound
// changed in LerIni.
template <class E>
E LerEnum(const rtl::TCustomIniFile& ini, std::string_view secao, std::string_view chave, E atual, int maximo) {
    const int v = ini.ReadInteger(secao, chave, static_cast<int>(atual));
    // A number outside the enumeration keeps the current value.
    return (v >= 0 && v <= maximo) ? static_cast<E>(v) : atual;
}

}  // namespace

// ---------------------------------------------------------------------------
// General settings

TGeralConfNFSe::TGeralConfNFSe(TConfiguracoes& configuracoes) : TGeralConf(configuracoes) {}

// Null when the owner is absent or is another kind of component; callers must test it.
TREZoNFSeX* TGeralConfNFSe::Componente() const { return dynamic_cast<TREZoNFSeX*>(Configuracoes().Owner()); }

// The code is stored before the selection, so it stays set even when CarregarMunicipio throws.
// Zero stores the code and nothing else: name, state and provider keep the values of the previous
// selection.
void TGeralConfNFSe::SetCodigoMunicipio(int codigo) {
    FCodigoMunicipio = codigo;
    if (codigo != 0) CarregarMunicipio();
}

// Expects FCodigoMunicipio to be set already. It throws when the city has no usable provider, and
// by then the texts, origin and version have been overwritten while the component's provider has
// not been renewed.
void TGeralConfNFSe::CarregarMunicipio() {
    TREZoNFSeX* componente = Componente();
    if (!componente) return;
    // Has to come before Params is read below, because the table text is taken from there.
    componente->GarantirIniServicos();
    // The table of every municipality is read again only when it changed:
    // another city of the same table is a look-up.
    std::string tabela = Configuracoes().WebServices().Params.Text();
    // The whole text is compared, so any change to the table, even in another city's row, causes a
    // new parse.
    if (tabela != FTabelaCarregada) {
        FPIniParams.Carregar(tabela);
        FTabelaCarregada = std::move(tabela);
    }

    // The section name in the table is the plain decimal code.
    const std::string codigo = std::to_string(FCodigoMunicipio);
    // The origin is asked of the sections recorded by the latest LerParams. A city present in both
    // tables counts as coming from the user's file, even if that file changes only one of its
    // keys.
    FOrigemMunicipio = static_cast<const TConfiguracoesNFSe&>(Configuracoes()).WebServices().SecaoDoArquivo(codigo)
                           ? omArquivoUsuario
                           : omTabelaPrograma;
    FxMunicipio = FPIniParams.ReadString(codigo, "Nome", "");
    FxUF = FPIniParams.ReadString(codigo, "UF", "");
    FxProvedor = FPIniParams.ReadString(codigo, "Provedor", "");
    bool ok = false;
    // A row without a "Versao" key is read as "1.00", which is ve100. The `ok` flag is not
    // consulted.
    Versao = StrToVersaoNFSe(ok, FPIniParams.ReadString(codigo, "Versao", "1.00"));

    // A row that has a name but no provider gets its own message. A code with no row has an empty
    // name, passes this test and ends in the "não Encontrado" error further down. The national
    // layout skips this test because it does not take its provider from the row.
    if (!FxMunicipio.empty() && FxProvedor.empty() && LayoutNFSe == lnfsProvedor)
        throw EREZoDFeException("CodIBGE/Município: [" + codigo + "/" + FxMunicipio +
                                "] não está associado a nenhum Provedor.");
    Provedor = StrToProvedor(FxProvedor);
    // The national layout replaces whatever provider and version the row gave, so a city without a
    // row can also be selected under it. It has to run before the proNenhum test for that reason.
    if (LayoutNFSe == lnfsPadraoNacionalv1) {
        FxProvedor = "PadraoNacional";
        Versao = ve100;
        Provedor = proPadraoNacional;
    }
    if (Provedor == proNenhum) throw EREZoDFeException("Código do Município [" + codigo + "] não Encontrado.");

    // Runs after Provedor and Versao are final, since the component picks its provider from this
    // configuration. FLayout is then copied from the new provider and keeps its earlier value when
    // there is none.
    componente->AtualizarProvedor();
    if (IREZoNFSeXProvider* p = componente->Provider()) FLayout = p->ConfigGeral().Layout;
}

// Writes the base keys first, then this part's keys, unless the section name is empty. Key names
// here and in LerIni must stay in step, or a setting is lost between runs.
void TGeralConfNFSe::GravarIni(rtl::TCustomIniFile& ini) const {
    TGeralConf::GravarIni(ini);
    const std::string& s = SessaoIni();
    if (s.empty()) return;
    ini.WriteInteger(s, "CodigoMunicipio", FCodigoMunicipio);
    ini.WriteString(s, "CNPJPrefeitura", CNPJPrefeitura);
    ini.WriteBool(s, "ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
    ini.WriteBool(s, "ConsultaAposCancelar", ConsultaAposCancelar);
    ini.WriteBool(s, "MontarPathSchema", MontarPathSchema);
    // Enumerations are stored as numbers, so reordering their values would change the meaning of
    // existing INI files.
    ini.WriteInteger(s, "LayoutNFSe", LayoutNFSe);
    ini.WriteInteger(s, "Assinaturas", Assinaturas);
    ini.WriteInteger(s, "FormatoDiscriminacao", FormatoDiscriminacao);
    const TEmitenteConfNFSe& e = Emitente;
    ini.WriteString(s, "Emitente.CNPJ", e.CNPJ);
    ini.WriteString(s, "Emitente.InscMun", e.InscMun);
    ini.WriteString(s, "Emitente.RazSocial", e.RazSocial);
    ini.WriteString(s, "Emitente.WSUser", e.WSUser);
    // The four secrets pass through CodificarSegredo here and through DecodificarSegredo in
    // LerIni; a new secret key needs both.
    ini.WriteString(s, "Emitente.WSSenha", CodificarSegredo(e.WSSenha));
    ini.WriteString(s, "Emitente.WSFraseSecr", CodificarSegredo(e.WSFraseSecr));
    ini.WriteString(s, "Emitente.WSChaveAcesso", CodificarSegredo(e.WSChaveAcesso));
    ini.WriteString(s, "Emitente.WSChaveAutoriz", CodificarSegredo(e.WSChaveAutoriz));
    const TDadosEmitente& d = e.DadosEmitente;
    ini.WriteString(s, "Emitente.Dados.NomeFantasia", d.NomeFantasia);
    ini.WriteString(s, "Emitente.Dados.InscricaoEstadual", d.InscricaoEstadual);
    ini.WriteString(s, "Emitente.Dados.Endereco", d.Endereco);
    ini.WriteString(s, "Emitente.Dados.Numero", d.Numero);
    ini.WriteString(s, "Emitente.Dados.CEP", d.CEP);
    ini.WriteString(s, "Emitente.Dados.Bairro", d.Bairro);
    ini.WriteString(s, "Emitente.Dados.Complemento", d.Complemento);
    ini.WriteString(s, "Emitente.Dados.Municipio", d.Municipio);
    ini.WriteString(s, "Emitente.Dados.UF", d.UF);
    ini.WriteString(s, "Emitente.Dados.CodigoMunicipio", d.CodigoMunicipio);
    ini.WriteString(s, "Emitente.Dados.Telefone", d.Telefone);
    ini.WriteString(s, "Emitente.Dados.Email", d.Email);
}

// Each read passes the current value as its default, so an INI holding only some keys changes only
// those and leaves the others as they were.
void TGeralConfNFSe::LerIni(const rtl::TCustomIniFile& ini) {
    TGeralConf::LerIni(ini);
    const std::string& s = SessaoIni();
    if (s.empty()) return;
    // Stored only: the city is selected once every setting is read
    // (TConfiguracoesNFSe::LerIni), since the selection depends on the layout
    // and on the web-service settings that follow.
    FCodigoMunicipio = ini.ReadInteger(s, "CodigoMunicipio", FCodigoMunicipio);
    CNPJPrefeitura = ini.ReadString(s, "CNPJPrefeitura", CNPJPrefeitura);
    ConsultaLoteAposEnvio = ini.ReadBool(s, "ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
    ConsultaAposCancelar = ini.ReadBool(s, "ConsultaAposCancelar", ConsultaAposCancelar);
    MontarPathSchema = ini.ReadBool(s, "MontarPathSchema", MontarPathSchema);
    LayoutNFSe = LerEnum(ini, s, "LayoutNFSe", LayoutNFSe, lnfsPadraoNacionalv1);
    Assinaturas = LerEnum(ini, s, "Assinaturas", Assinaturas, taNaoAssinar);
    FormatoDiscriminacao = LerEnum(ini, s, "FormatoDiscriminacao", FormatoDiscriminacao, fdJson);
    TEmitenteConfNFSe& e = Emitente;
    auto texto = [&](std::string_view chave, std::string& campo) { campo = ini.ReadString(s, chave, campo); };
    // A secret is decoded only when its key exists; otherwise the value in memory stays and
    // nothing is handed to the decoder.
    auto segredo = [&](std::string_view chave, std::string& campo) {
        if (ini.ValueExists(s, chave)) campo = DecodificarSegredo(ini.ReadString(s, chave, ""));
    };
    texto("Emitente.CNPJ", e.CNPJ);
    texto("Emitente.InscMun", e.InscMun);
    texto("Emitente.RazSocial", e.RazSocial);
    texto("Emitente.WSUser", e.WSUser);
    segredo("Emitente.WSSenha", e.WSSenha);
    segredo("Emitente.WSFraseSecr", e.WSFraseSecr);
    segredo("Emitente.WSChaveAcesso", e.WSChaveAcesso);
    segredo("Emitente.WSChaveAutoriz", e.WSChaveAutoriz);
    TDadosEmitente& d = e.DadosEmitente;
    texto("Emitente.Dados.NomeFantasia", d.NomeFantasia);
    texto("Emitente.Dados.InscricaoEstadual", d.InscricaoEstadual);
    texto("Emitente.Dados.Endereco", d.Endereco);
    texto("Emitente.Dados.Numero", d.Numero);
    texto("Emitente.Dados.CEP", d.CEP);
    texto("Emitente.Dados.Bairro", d.Bairro);
    texto("Emitente.Dados.Complemento", d.Complemento);
    texto("Emitente.Dados.Municipio", d.Municipio);
    texto("Emitente.Dados.UF", d.UF);
    texto("Emitente.Dados.CodigoMunicipio", d.CodigoMunicipio);
    texto("Emitente.Dados.Telefone", d.Telefone);
    texto("Emitente.Dados.Email", d.Email);
}

// ---------------------------------------------------------------------------
// File settings

TArquivosConfNFSe::TArquivosConfNFSe(TConfiguracoes& configuracoes) : TArquivosConf(configuracoes) {}

// The provider holds its own copy of the flag, so both are updated together. With no component or
// no provider yet, only the field here changes.
void TArquivosConfNFSe::SetTabServicosExt(bool v) {
    FTabServicosExt = v;
    if (auto* c = dynamic_cast<TREZoNFSeX*>(Configuracoes().Owner()))
        if (IREZoNFSeXProvider* p = c->Provider()) p->ConfigGeral().TabServicosExt = v;
}

// The default is computed on first use and kept in a mutable field, hence the const method.
// Without an owner nothing is computed and the result stays empty.
std::string TArquivosConfNFSe::GetIniTabServicos() const {
    if (FIniTabServicos.empty() && Configuracoes().Owner())
        FIniTabServicos = rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Program)) +
                          "TabServicos.ini";
    return FIniTabServicos;
}

// Common builder of the ObterPath methods. A folder configured for the document type goes to
// MontarPath together with `literal`. Otherwise the path starts at PathGer under "NFSe" and
// `literal` becomes the last folder, for example "Notas".
std::string TArquivosConfNFSe::Pasta(const std::string& propria, std::string_view literal, rtl::TDateTime data,
                                     std::string_view cnpj, std::string_view ie, bool criar) {
    std::string pasta;
    if (!propria.empty()) {
        pasta = MontarPath(propria, literal, cnpj, ie, data);
    } else {
        // `literal` is appended with no delimiter in between, so the join depends on how
        // MontarPath ends its result.
        pasta = MontarPath(PathGer, "NFSe", cnpj, ie, data) + std::string(literal);
        pasta = rtl::IncludeTrailingPathDelimiter(pasta);
    }
    if (criar && !rtl::DirectoryExists(pasta)) rtl::ForceDirectories(pasta);
    return pasta;
}

std::string TArquivosConfNFSe::ObterPathRps(rtl::TDateTime data, std::string_view cnpj, std::string_view ie) {
    return Pasta(PathRPS, "Recibos", data, cnpj, ie);
}
// With `criar` false the path is only computed and the disk is left alone, which suits a caller
// that just wants to look.
std::string TArquivosConfNFSe::ObterPathNotas(rtl::TDateTime data, std::string_view cnpj, std::string_view ie,
                                              bool criar) {
    return Pasta(PathNFSe, "Notas", data, cnpj, ie, criar);
}
std::string TArquivosConfNFSe::ObterPathCancelamento(rtl::TDateTime data, std::string_view cnpj,
                                                     std::string_view ie) {
    return Pasta(PathCan, "Can", data, cnpj, ie);
}
// Events have no folder setting of their own: they share PathNFSe with the notes and differ by the
// literal.
std::string TArquivosConfNFSe::ObterPathEventos(rtl::TDateTime data, std::string_view cnpj, std::string_view ie) {
    return Pasta(PathNFSe, "Eventos", data, cnpj, ie);
}

// IniServicosPrograma and the service-table path are not stored here; they have to be set again in
// each run.
void TArquivosConfNFSe::GravarIni(rtl::TCustomIniFile& ini) const {
    TArquivosConf::GravarIni(ini);
    const std::string& s = SessaoIni();
    if (s.empty()) return;
    ini.WriteBool(s, "EmissaoPathNFSe", EmissaoPathNFSe);
    ini.WriteString(s, "PathGer", PathGer);
    ini.WriteString(s, "PathRps", PathRPS);
    ini.WriteString(s, "PathNFSe", PathNFSe);
    ini.WriteString(s, "PathCan", PathCan);
    ini.WriteBool(s, "NomeLongoNFSe", NomeLongoNFSe);
    ini.WriteBool(s, "TabServicosExt", FTabServicosExt);
}

void TArquivosConfNFSe::LerIni(const rtl::TCustomIniFile& ini) {
    TArquivosConf::LerIni(ini);
    const std::string& s = SessaoIni();
    if (s.empty()) return;
    EmissaoPathNFSe = ini.ReadBool(s, "EmissaoPathNFSe", EmissaoPathNFSe);
    PathGer = ini.ReadString(s, "PathGer", PathGer);
    PathRPS = ini.ReadString(s, "PathRps", PathRPS);
    PathNFSe = ini.ReadString(s, "PathNFSe", PathNFSe);
    PathCan = ini.ReadString(s, "PathCan", PathCan);
    NomeLongoNFSe = ini.ReadBool(s, "NomeLongoNFSe", NomeLongoNFSe);
    // Goes through the setter so that an existing provider gets the flag too.
    SetTabServicosExt(ini.ReadBool(s, "TabServicosExt", FTabServicosExt));
}

// ---------------------------------------------------------------------------
// The city table

void TWebServicesConfNFSe::Assign(const TWebServicesConf& origem) {
    // The section list travels with the table text. Without it, SecaoDoArquivo would answer for
    // the old table; a source of another type leaves the list as it was.
    TWebServicesConf::Assign(origem);
    if (const auto* o = dynamic_cast<const TWebServicesConfNFSe*>(&origem)) FSecoesArquivo = o->FSecoesArquivo;
}

std::string TWebServicesConfNFSe::TabelaDoPrograma() {
    std::string base = LerParamsResource();
    const std::string entregue =
        rtl::Trim(static_cast<TConfiguracoesNFSe&>(Configuracoes()).Arquivos().IniServicosPrograma);
    // A missing or blank delivered file leaves the built-in table untouched.
    if (!entregue.empty() && rtl::FileExists(entregue))
        if (const std::string texto = rtl::ReadFileBytes(entregue); !Aparar(texto).empty())
            base = MesclarTabelaCidades(base, texto);
    return base;
}

// Precedence grows from the built-in table to the delivered one to the user's file.
void TWebServicesConfNFSe::LerParams() {
    const std::string base = TabelaDoPrograma();
    const std::string arquivo = LerParamsIniServicos();
    // Cleared first, because without a user file the merge that fills the list does not run and
    // sections of an earlier file would remain.
    FSecoesArquivo.clear();
    Params.SetText(Aparar(arquivo).empty() ? base : MesclarTabelaCidades(base, arquivo, &FSecoesArquivo));
}

bool TWebServicesConfNFSe::SecaoDoArquivo(std::string_view secao) const {
    // The list holds upper-cased names, so the argument is trimmed and upper-cased before the
    // comparison.
    const std::string s = rtl::UpperCase(Aparar(secao));
    return std::find(FSecoesArquivo.begin(), FSecoesArquivo.end(), s) != FSecoesArquivo.end();
}

// ---------------------------------------------------------------------------
// The container

TConfiguracoesNFSe::TConfiguracoesNFSe(TREZoDFe* owner) : TConfiguracoes(owner) {
    SessaoIni = "NFSe";
    WebServices().ResourceName = std::string(RecursoServicosNFSe);
}

void TConfiguracoesNFSe::LerIni(const rtl::TCustomIniFile& ini) {
    // Reads the parts; the general part only stores the code at this point.
    TConfiguracoes::LerIni(ini);
    // One selection, with every key read; its error is raised after them.
    if (Geral().CodigoMunicipio() != 0) Geral().CarregarMunicipio();
}

// The three factories must return the NFS-e types, because Geral(), Arquivos() and WebServices()
// cast to them without a check.
std::unique_ptr<TGeralConf> TConfiguracoesNFSe::CreateGeralConf() { return std::make_unique<TGeralConfNFSe>(*this); }
std::unique_ptr<TArquivosConf> TConfiguracoesNFSe::CreateArquivosConf() {
    return std::make_unique<TArquivosConfNFSe>(*this);
}
std::unique_ptr<TWebServicesConf> TConfiguracoesNFSe::CreateWebServicesConf() {
    return std::make_unique<TWebServicesConfNFSe>(*this);
}

}  // namespace quarv::nfse
