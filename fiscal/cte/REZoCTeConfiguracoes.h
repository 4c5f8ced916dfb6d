#pragma once
// TConfiguracoesCTe: the settings of the CT-e component, the common
// configuration with the CT-e parts: the model (CT-e, GTV-e, CT-e OS,
// simplified CT-e) and layout version the services use, and the CT-e file
// folders. Its INI section is "CTe" and its built-in services table
// "REZoCTeServicos".
#include <string>
#include <string_view>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/REZoDFeConfiguracoes.h"

namespace quarv {

class TGeralConfCTe : public TGeralConf {
    friend struct TChavesIniCTe;

public:
    explicit TGeralConfCTe(TConfiguracoes& configuracoes) : TGeralConf(configuracoes) {}

    void Assign(const TGeralConf& origem) override;
    void GravarIni(rtl::TCustomIniFile& ini) const override;
    void LerIni(const rtl::TCustomIniFile& ini) override;

    cte::TModeloCTe ModeloDF() const { return FModeloDF; }
    void SetModeloDF(cte::TModeloCTe v) { FModeloDF = v; }
    // 57, 64 or 67; the simplified CT-e is a model 57.
    int ModeloDFCodigo() const;
    cte::TVersaoCTe VersaoDF() const { return FVersaoDF; }
    void SetVersaoDF(cte::TVersaoCTe v) { FVersaoDF = v; }

private:
    cte::TModeloCTe FModeloDF = cte::moCTe;
    cte::TVersaoCTe FVersaoDF = cte::ve400;
};

class TArquivosConfCTe : public TArquivosConf {
    friend struct TChavesIniCTe;

public:
    explicit TArquivosConfCTe(TConfiguracoes& configuracoes) : TArquivosConf(configuracoes) {}

    void Assign(const TArquivosConf& origem) override;
    void GravarIni(rtl::TCustomIniFile& ini) const override;
    void LerIni(const rtl::TCustomIniFile& ini) override;

    bool EmissaoPathCTe = false;
    bool SalvarApenasCTeProcessados = false;
    bool NormatizarMunicipios = false;
    std::string PathCTe;
    std::string PathInu;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // The folder of a document (model 57 "CTe", 64 "GTVe", 67 "CTeOS", 0 the
    // component's document name).
    std::string GetPathCTe(rtl::TDateTime Data = 0, std::string_view CNPJ = {}, std::string_view IE = {},
                           int Serie = 0, int Modelo = 0);
    std::string GetPathInu(std::string_view CNPJ = {}, std::string_view IE = {}, rtl::TDateTime Data = 0);
    std::string GetPathEvento(TpcnTpEvento tipoEvento, std::string_view CNPJ = {}, std::string_view IE = {},
                              rtl::TDateTime Data = 0);
};

class TConfiguracoesCTe : public TConfiguracoes {
public:
    explicit TConfiguracoesCTe(TREZoDFe* owner = nullptr);

    TGeralConfCTe& Geral() const { return static_cast<TGeralConfCTe&>(TConfiguracoes::Geral()); }
    TArquivosConfCTe& Arquivos() const { return static_cast<TArquivosConfCTe&>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};

}  // namespace quarv
