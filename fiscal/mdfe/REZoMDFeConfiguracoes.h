/*
 * Declares the general and file settings of the MDF-e component and the configuration object that
 * creates and exposes them. The base holds both parts through their common types, and the
 * accessors here give them back with their MDF-e types.
 */
#pragma once
// TConfiguracoesMDFe: the settings of the MDF-e component, the common
// configuration with the layout version and the MDF-e file folders. Its INI
// section is "MDFe" and its built-in services table "REZoMDFeServicos".
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

namespace quarv {

class TGeralConfMDFe : public TGeralConf {
    friend struct TChavesIniMDFe;

public:
    explicit TGeralConfMDFe(TConfiguracoes& configuracoes) : TGeralConf(configuracoes) {}

    void Assign(const TGeralConf& origem) override;
    void GravarIni(rtl::TCustomIniFile& ini) const override;
    void LerIni(const rtl::TCustomIniFile& ini) override;

    mdfe::TVersaoMDFe VersaoDF() const { return FVersaoDF; }
    void SetVersaoDF(mdfe::TVersaoMDFe v) { FVersaoDF = v; }

private:
    // Used until LerIni, Assign or the setter changes it. It also gives new documents their layout
    // version.
    mdfe::TVersaoMDFe FVersaoDF = mdfe::ve300;
};

class TArquivosConfMDFe : public TArquivosConf {
    friend struct TChavesIniMDFe;

public:
    explicit TArquivosConfMDFe(TConfiguracoes& configuracoes) : TArquivosConf(configuracoes) {}

    void Assign(const TArquivosConf& origem) override;
    void GravarIni(rtl::TCustomIniFile& ini) const override;
    void LerIni(const rtl::TCustomIniFile& ini) override;

    // Chooses the date that dates the folders: the document's emission date when true, the current
    // time when false.
    bool EmissaoPathMDFe = false;
    // When true, signing writes no file; a document is saved only once its status counts as
    // processed.
    bool SalvarApenasMDFeProcessados = false;
    bool NormatizarMunicipios = false;
    std::string PathMDFe;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    std::string GetPathMDFe(rtl::TDateTime Data = 0, std::string_view CNPJ = {}, std::string_view IE = {},
                            int Serie = 0);
    std::string GetPathEvento(TpcnTpEvento tipoEvento, std::string_view CNPJ = {}, std::string_view IE = {},
                              rtl::TDateTime Data = 0);
};

class TConfiguracoesMDFe : public TConfiguracoes {
public:
    explicit TConfiguracoesMDFe(TREZoDFe* owner = nullptr);

    // The unchecked cast holds because CreateGeralConf builds a TGeralConfMDFe. An override in a
    // derived class must return that type or one derived from it; the same goes for Arquivos.
    TGeralConfMDFe& Geral() const { return static_cast<TGeralConfMDFe&>(TConfiguracoes::Geral()); }
    TArquivosConfMDFe& Arquivos() const { return static_cast<TArquivosConfMDFe&>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};

}  // namespace quarv
