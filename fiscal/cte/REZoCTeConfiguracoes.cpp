#include "fiscal/cte/REZoCTeConfiguracoes.h"

#include <cstdio>

#include "fiscal/cte/CTeServicos.h"
#include "fiscal/dfe/ChavesIni.h"
#include "fiscal/dfe/REZoDFe.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"

namespace quarv {

// The CT-e keys of the section "CTe", one row each.
struct TChavesIniCTe {
    using S = ini::TSecao;

    static constexpr ini::TChave<TGeralConfCTe> Geral[] = {
        ini::Propriedade<&TGeralConfCTe::ModeloDF, &TGeralConfCTe::SetModeloDF>(S::Documento, "ModeloDF"),
        ini::Propriedade<&TGeralConfCTe::VersaoDF, &TGeralConfCTe::SetVersaoDF>(S::Documento, "VersaoDF"),
    };

    static constexpr ini::TChave<TArquivosConfCTe> Arquivos[] = {
        ini::Campo<&TArquivosConfCTe::SalvarApenasCTeProcessados>(S::Documento, "SalvarApenasCTeProcessados"),
        ini::Campo<&TArquivosConfCTe::EmissaoPathCTe>(S::Documento, "EmissaoPathCTe"),
        ini::Campo<&TArquivosConfCTe::NormatizarMunicipios>(S::Documento, "NormatizarMunicipios"),
        ini::Campo<&TArquivosConfCTe::PathCTe>(S::Documento, "PathCTe"),
        ini::Campo<&TArquivosConfCTe::PathInu>(S::Documento, "PathInu"),
        ini::Campo<&TArquivosConfCTe::PathEvento>(S::Documento, "PathEvento"),
        ini::Campo<&TArquivosConfCTe::PathArquivoMunicipios>(S::Documento, "PathArquivoMunicipios"),
    };
};

int TGeralConfCTe::ModeloDFCodigo() const {
    switch (FModeloDF) {
    case cte::moGTVe: return 64;
    case cte::moCTeOS: return 67;
    default: return 57;
    }
}

void TGeralConfCTe::Assign(const TGeralConf& origem) {
    TGeralConf::Assign(origem);
    if (const auto* o = dynamic_cast<const TGeralConfCTe*>(&origem)) {
        FModeloDF = o->FModeloDF;
        FVersaoDF = o->FVersaoDF;
    }
}

void TGeralConfCTe::GravarIni(rtl::TCustomIniFile& ini) const {
    TGeralConf::GravarIni(ini);
    ini::Gravar<TGeralConfCTe>(TChavesIniCTe::Geral, *this, ini, Configuracoes().SessaoIni);
}

void TGeralConfCTe::LerIni(const rtl::TCustomIniFile& ini) {
    TGeralConf::LerIni(ini);
    ini::Ler<TGeralConfCTe>(TChavesIniCTe::Geral, *this, ini, Configuracoes().SessaoIni);
}

void TArquivosConfCTe::Assign(const TArquivosConf& origem) {
    TArquivosConf::Assign(origem);
    if (const auto* o = dynamic_cast<const TArquivosConfCTe*>(&origem)) {
        EmissaoPathCTe = o->EmissaoPathCTe;
        SalvarApenasCTeProcessados = o->SalvarApenasCTeProcessados;
        NormatizarMunicipios = o->NormatizarMunicipios;
        PathCTe = o->PathCTe;
        PathInu = o->PathInu;
        PathEvento = o->PathEvento;
        PathArquivoMunicipios = o->PathArquivoMunicipios;
    }
}

void TArquivosConfCTe::GravarIni(rtl::TCustomIniFile& ini) const {
    TArquivosConf::GravarIni(ini);
    ini::Gravar<TArquivosConfCTe>(TChavesIniCTe::Arquivos, *this, ini, Configuracoes().SessaoIni);
}

void TArquivosConfCTe::LerIni(const rtl::TCustomIniFile& ini) {
    TArquivosConf::LerIni(ini);
    ini::Ler<TArquivosConfCTe>(TChavesIniCTe::Arquivos, *this, ini, Configuracoes().SessaoIni);
}

std::string TArquivosConfCTe::GetPathCTe(rtl::TDateTime Data, std::string_view CNPJ, std::string_view IE, int Serie,
                                         int Modelo) {
    std::string modelo;
    if (Modelo == 57)
        modelo = "CTe";
    else if (Modelo == 64)
        modelo = "GTVe";
    else if (Modelo == 67)
        modelo = "CTeOS";
    else if (Modelo == 0)
        modelo = Configuracoes().Owner() ? Configuracoes().Owner()->GetNomeModeloDFe() : "CTe";
    char serie[16];
    std::snprintf(serie, sizeof serie, "%03d", Serie);
    return GetPath(PathCTe, modelo, CNPJ, IE, Data, modelo, serie);
}

std::string TArquivosConfCTe::GetPathInu(std::string_view CNPJ, std::string_view IE, rtl::TDateTime Data) {
    return GetPath(PathInu, "Inu", CNPJ, IE, Data);
}

std::string TArquivosConfCTe::GetPathEvento(TpcnTpEvento tipoEvento, std::string_view CNPJ, std::string_view IE,
                                            rtl::TDateTime Data) {
    return GetPathEventoDFe(PathEvento, tipoEvento, CNPJ, IE, Data);
}

TConfiguracoesCTe::TConfiguracoesCTe(TREZoDFe* owner) : TConfiguracoes(owner) {
    SessaoIni = "CTe";
    WebServices().ResourceName = std::string(RecursoServicosCTe);
}

std::unique_ptr<TGeralConf> TConfiguracoesCTe::CreateGeralConf() { return std::make_unique<TGeralConfCTe>(*this); }

std::unique_ptr<TArquivosConf> TConfiguracoesCTe::CreateArquivosConf() {
    return std::make_unique<TArquivosConfCTe>(*this);
}

}  // namespace quarv
