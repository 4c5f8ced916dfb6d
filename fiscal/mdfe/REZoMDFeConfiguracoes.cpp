/*
 * Holds the MDF-e side of the configuration: how its settings are copied, stored in an INI file
 * and turned into folder paths. Each settings class lets its base act first and then adds its own
 * values, driven by key tables that reading and writing share. TConfiguracoesMDFe builds these
 * classes through its Create methods and sets the section name under which both store their keys.
 */
#include "fiscal/mdfe/REZoMDFeConfiguracoes.h"

#include <cstdio>

#include "fiscal/dfe/ChavesIni.h"
#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/mdfe/MDFeServicos.h"
#include "platform/rtl/IniFile.h"

namespace quarv {

// Ties each INI key to a field or to a getter and setter pair. Since GravarIni and LerIni walk the
// same table, a setting added here is both written and read; Assign lists its fields by hand and
// needs its own line.
struct TChavesIniMDFe {
    using S = ini::TSecao;

    static constexpr ini::TChave<TGeralConfMDFe> Geral[] = {
        ini::Propriedade<&TGeralConfMDFe::VersaoDF, &TGeralConfMDFe::SetVersaoDF>(S::Documento, "VersaoDF"),
    };

    static constexpr ini::TChave<TArquivosConfMDFe> Arquivos[] = {
        ini::Campo<&TArquivosConfMDFe::SalvarApenasMDFeProcessados>(S::Documento, "SalvarApenasMDFeProcessados"),
        ini::Campo<&TArquivosConfMDFe::EmissaoPathMDFe>(S::Documento, "EmissaoPathMDFe"),
        ini::Campo<&TArquivosConfMDFe::NormatizarMunicipios>(S::Documento, "NormatizarMunicipios"),
        ini::Campo<&TArquivosConfMDFe::PathMDFe>(S::Documento, "PathMDFe"),
        ini::Campo<&TArquivosConfMDFe::PathEvento>(S::Documento, "PathEvento"),
        ini::Campo<&TArquivosConfMDFe::PathArquivoMunicipios>(S::Documento, "PathArquivoMunicipios"),
    };
};

void TGeralConfMDFe::Assign(const TGeralConf& origem) {
    TGeralConf::Assign(origem);
    // A source of another configuration kind passes the cast as null, so only the common settings
    // are copied and the version here stays as it was.
    if (const auto* o = dynamic_cast<const TGeralConfMDFe*>(&origem)) FVersaoDF = o->FVersaoDF;
}

void TGeralConfMDFe::GravarIni(rtl::TCustomIniFile& ini) const {
    TGeralConf::GravarIni(ini);
    ini::Gravar<TGeralConfMDFe>(TChavesIniMDFe::Geral, *this, ini, Configuracoes().SessaoIni);
}

void TGeralConfMDFe::LerIni(const rtl::TCustomIniFile& ini) {
    TGeralConf::LerIni(ini);
    ini::Ler<TGeralConfMDFe>(TChavesIniMDFe::Geral, *this, ini, Configuracoes().SessaoIni);
}

void TArquivosConfMDFe::Assign(const TArquivosConf& origem) {
    TArquivosConf::Assign(origem);
    // As in TGeralConfMDFe, the MDF-e fields are copied only from a source that has them.
    if (const auto* o = dynamic_cast<const TArquivosConfMDFe*>(&origem)) {
        EmissaoPathMDFe = o->EmissaoPathMDFe;
        SalvarApenasMDFeProcessados = o->SalvarApenasMDFeProcessados;
        NormatizarMunicipios = o->NormatizarMunicipios;
        PathMDFe = o->PathMDFe;
        PathEvento = o->PathEvento;
        PathArquivoMunicipios = o->PathArquivoMunicipios;
    }
}

void TArquivosConfMDFe::GravarIni(rtl::TCustomIniFile& ini) const {
    TArquivosConf::GravarIni(ini);
    ini::Gravar<TArquivosConfMDFe>(TChavesIniMDFe::Arquivos, *this, ini, Configuracoes().SessaoIni);
}

void TArquivosConfMDFe::LerIni(const rtl::TCustomIniFile& ini) {
    TArquivosConf::LerIni(ini);
    ini::Ler<TArquivosConfMDFe>(TChavesIniMDFe::Arquivos, *this, ini, Configuracoes().SessaoIni);
}

std::string TArquivosConfMDFe::GetPathMDFe(rtl::TDateTime Data, std::string_view CNPJ, std::string_view IE,
                                           int Serie) {
    char serie[16];
    // The series is padded to at least three digits: 1 gives 001, while 1234 stays 1234.
    std::snprintf(serie, sizeof serie, "%03d", Serie);
    return GetPath(PathMDFe, "MDFe", CNPJ, IE, Data, "MDFe", serie);
}

std::string TArquivosConfMDFe::GetPathEvento(TpcnTpEvento tipoEvento, std::string_view CNPJ, std::string_view IE,
                                             rtl::TDateTime Data) {
    return GetPathEventoDFe(PathEvento, tipoEvento, CNPJ, IE, Data);
}

TConfiguracoesMDFe::TConfiguracoesMDFe(TREZoDFe* owner) : TConfiguracoes(owner) {
    // Both settings classes read SessaoIni at each load or save, so a later change moves their
    // keys to another section.
    SessaoIni = "MDFe";
    WebServices().ResourceName = std::string(RecursoServicosMDFe);
}

std::unique_ptr<TGeralConf> TConfiguracoesMDFe::CreateGeralConf() { return std::make_unique<TGeralConfMDFe>(*this); }

std::unique_ptr<TArquivosConf> TConfiguracoesMDFe::CreateArquivosConf() {
    return std::make_unique<TArquivosConfMDFe>(*this);
}

}  // namespace quarv
