/*
 * Loads, saves and copies the NF-e settings and builds the folder names from them. Two tables tie
 * INI keys to fields or setters, and GravarIni and LerIni hand them to the shared ini::Gravar and
 * ini::Ler after the base class has handled its own keys. Assign works in the same order, the
 * common part first and the NF-e fields after it. The constructor of TConfiguracoesNFe sets the
 * section name those calls pass on, and its two factories supply the parts that the typed
 * accessors of the header expect. A new setting needs both a table row and a line in Assign.
 */
#include "fiscal/nfe/REZoNFeConfiguracoes.h"

#include <cstdio>

#include "fiscal/dfe/ChavesIni.h"
#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/nfe/NFeServicos.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"

namespace quarv {

// The NF-e keys of the section "NFe", one row each.
struct TChavesIniNFe {
    using S = ini::TSecao;
    using Ini = rtl::TCustomIniFile;
    using K = std::string_view;

    // Propriedade rows name a getter and a setter, so the rules of the setter can apply to values
    // from the file; Campo rows name a public field. The quoted key ties a row to files already
    // saved, whatever the member is called, so renaming a key leaves old values unread.
    static constexpr ini::TChave<TGeralConfNFe> Geral[] = {
        ini::Propriedade<&TGeralConfNFe::IdCSC, &TGeralConfNFe::SetIdCSC>(S::Documento, "IdCSC"),
        {S::Documento, "CSC",
         [](const TGeralConfNFe& p, Ini& ini, K s, K k) {
             // FCSC is private and reachable here through the friend declaration. The code is
             // written only in the form SegredoParaIni gives it, with the ChaveCryptINI in force
             // at the time of the call.
             ini.WriteString(s, k, SegredoParaIni(p.FCSC, p.Configuracoes().ChaveCryptINI));
         },
         [](TGeralConfNFe& p, const Ini& ini, K s, K k) {
             // A missing key leaves the current CSC untouched instead of blanking it.
             if (!ini.ValueExists(s, k)) return;
             // ChaveCryptINI has to be set before LerIni runs, to the same key that was used for
             // writing. The result goes through SetCSC and is trimmed there.
             p.SetCSC(SegredoDeIni(ini.ReadString(s, k, ""), p.Configuracoes().ChaveCryptINI));
         }},
        ini::Propriedade<&TGeralConfNFe::ModeloDF, &TGeralConfNFe::SetModeloDF>(S::Documento, "ModeloDF"),
        ini::Propriedade<&TGeralConfNFe::VersaoDF, &TGeralConfNFe::SetVersaoDF>(S::Documento, "VersaoDF"),
        ini::Campo<&TGeralConfNFe::AtualizarXMLCancelado>(S::Documento, "AtualizarXMLCancelado"),
        ini::Campo<&TGeralConfNFe::VersaoQRCode>(S::Documento, "VersaoQRCode"),
        ini::Campo<&TGeralConfNFe::CamposFatObrigatorios>(S::Documento, "CamposFatObrigatorios"),
        ini::Campo<&TGeralConfNFe::ForcarGerarTagRejeicao938>(S::Documento, "TagNT2018005"),
        ini::Campo<&TGeralConfNFe::ForcarGerarTagRejeicao906>(S::Documento, "ForcarGerarTagRejeicao906"),
    };

    static constexpr ini::TChave<TArquivosConfNFe> Arquivos[] = {
        ini::Campo<&TArquivosConfNFe::SalvarEvento>(S::Documento, "SalvarEvento"),
        ini::Campo<&TArquivosConfNFe::SalvarApenasNFeProcessadas>(S::Documento, "SalvarApenasNFeProcessadas"),
        ini::Campo<&TArquivosConfNFe::EmissaoPathNFe>(S::Documento, "EmissaoPathNFe"),
        ini::Campo<&TArquivosConfNFe::NormatizarMunicipios>(S::Documento, "NormatizarMunicipios"),
        ini::Campo<&TArquivosConfNFe::PathNFe>(S::Documento, "PathNFe"),
        ini::Campo<&TArquivosConfNFe::PathInu>(S::Documento, "PathInu"),
        ini::Campo<&TArquivosConfNFe::PathEvento>(S::Documento, "PathEvento"),
        ini::Campo<&TArquivosConfNFe::PathArquivoMunicipios>(S::Documento, "PathArquivoMunicipios"),
    };
};

// ---------------------------------------------------------------------------

void TGeralConfNFe::SetIdCSC(std::string_view v) {
    char b[16];
    // Text that is not a number counts as 0: " 12 " gives "000012", "abc" and an empty text give
    // "000000". Six is a minimum width, so a longer number keeps its digits, and any int fits in
    // the 16 bytes.
    std::snprintf(b, sizeof b, "%06d", rtl::StrToIntDef(rtl::Trim(v), 0));
    FIdCSC = b;
}

void TGeralConfNFe::SetCSC(std::string_view v) { FCSC = rtl::Trim(v); }

void TGeralConfNFe::Assign(const TGeralConf& origem) {
    TGeralConf::Assign(origem);
    // The pointer cast gives null when the source is not a TGeralConfNFe; then just the common
    // part is copied and the NF-e fields keep their values.
    if (const auto* o = dynamic_cast<const TGeralConfNFe*>(&origem)) {
        FModeloDF = o->FModeloDF;
        FVersaoDF = o->FVersaoDF;
        AtualizarXMLCancelado = o->AtualizarXMLCancelado;
        // Copied past SetIdCSC, so an identifier that was never set stays empty instead of turning
        // into "000000".
        FIdCSC = o->FIdCSC;
        FCSC = o->FCSC;
        VersaoQRCode = o->VersaoQRCode;
        CamposFatObrigatorios = o->CamposFatObrigatorios;
        ForcarGerarTagRejeicao938 = o->ForcarGerarTagRejeicao938;
        ForcarGerarTagRejeicao906 = o->ForcarGerarTagRejeicao906;
    }
}

void TGeralConfNFe::GravarIni(rtl::TCustomIniFile& ini) const {
    TGeralConf::GravarIni(ini);
    ini::Gravar<TGeralConfNFe>(TChavesIniNFe::Geral, *this, ini, Configuracoes().SessaoIni);
}

void TGeralConfNFe::LerIni(const rtl::TCustomIniFile& ini) {
    TGeralConf::LerIni(ini);
    ini::Ler<TGeralConfNFe>(TChavesIniNFe::Geral, *this, ini, Configuracoes().SessaoIni);
}

void TArquivosConfNFe::Assign(const TArquivosConf& origem) {
    TArquivosConf::Assign(origem);
    if (const auto* o = dynamic_cast<const TArquivosConfNFe*>(&origem)) {
        EmissaoPathNFe = o->EmissaoPathNFe;
        SalvarEvento = o->SalvarEvento;
        SalvarApenasNFeProcessadas = o->SalvarApenasNFeProcessadas;
        NormatizarMunicipios = o->NormatizarMunicipios;
        PathNFe = o->PathNFe;
        PathInu = o->PathInu;
        PathEvento = o->PathEvento;
        PathArquivoMunicipios = o->PathArquivoMunicipios;
    }
}

void TArquivosConfNFe::GravarIni(rtl::TCustomIniFile& ini) const {
    TArquivosConf::GravarIni(ini);
    ini::Gravar<TArquivosConfNFe>(TChavesIniNFe::Arquivos, *this, ini, Configuracoes().SessaoIni);
}

void TArquivosConfNFe::LerIni(const rtl::TCustomIniFile& ini) {
    TArquivosConf::LerIni(ini);
    ini::Ler<TArquivosConfNFe>(TChavesIniNFe::Arquivos, *this, ini, Configuracoes().SessaoIni);
}

std::string TArquivosConfNFe::GetPathNFe(rtl::TDateTime Data, std::string_view CNPJ, std::string_view IE,
                                         int Modelo, int Serie) {
    // Modelo 0 takes the name from the owning component, or "NFe" when there is no owner. A number
    // other than 0, 55 and 65 leaves the name empty.
    std::string modelo;
    if (Modelo == 55)
        modelo = "NFe";
    else if (Modelo == 65)
        modelo = "NFCe";
    else if (Modelo == 0)
        modelo = Configuracoes().Owner() ? Configuracoes().Owner()->GetNomeModeloDFe() : "NFe";
    char serie[16];
    // Pads to at least three digits: series 1 becomes "001", 1234 stays "1234".
    std::snprintf(serie, sizeof serie, "%03d", Serie);
    return GetPath(PathNFe, modelo, CNPJ, IE, Data, modelo, serie);
}

// Passes no date, unlike the note and event folders, so GetPath works with its own default.
std::string TArquivosConfNFe::GetPathInu(std::string_view CNPJ, std::string_view IE) {
    return GetPath(PathInu, "Inu", CNPJ, IE);
}

std::string TArquivosConfNFe::GetPathEvento(TpcnTpEvento tipoEvento, std::string_view CNPJ, std::string_view IE,
                                            rtl::TDateTime Data) {
    return GetPathEventoDFe(PathEvento, tipoEvento, CNPJ, IE, Data);
}

// ---------------------------------------------------------------------------

TConfiguracoesNFe::TConfiguracoesNFe(TREZoDFe* owner) : TConfiguracoes(owner) {
    // The section name has to be in place before the first GravarIni or LerIni, since both parts
    // read it at each call.
    SessaoIni = "NFe";
    WebServices().ResourceName = std::string(RecursoServicosNFe);
}

// Geral() downcasts with an unchecked static_cast, so this must return a TGeralConfNFe or a class
// derived from it.
std::unique_ptr<TGeralConf> TConfiguracoesNFe::CreateGeralConf() { return std::make_unique<TGeralConfNFe>(*this); }

// Arquivos() relies on this type in the same unchecked way.
std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CreateArquivosConf() {
    return std::make_unique<TArquivosConfNFe>(*this);
}

}  // namespace quarv
