#pragma once
// TConfiguracoesNFe: the settings of the NF-e component, the common
// configuration with the NF-e parts: the model and layout version, the NFC-e
// security code (CSC, stored like the certificate password) and QR-code
// version, switches of the XML writer, and the NF-e file folders.
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"
#include "fiscal/nfe/pcnConversaoNFe.h"

namespace quarv {

class TGeralConfNFe : public TGeralConf {
    friend struct TChavesIniNFe;

public:
    explicit TGeralConfNFe(TConfiguracoes& configuracoes) : TGeralConf(configuracoes) {}

    void Assign(const TGeralConf& origem) override;
    void GravarIni(rtl::TCustomIniFile& ini) const override;
    void LerIni(const rtl::TCustomIniFile& ini) override;

    TpcnModeloDF ModeloDF() const { return FModeloDF; }
    void SetModeloDF(TpcnModeloDF v) { FModeloDF = v; }
    int ModeloDFCodigo() const { return FModeloDF == moNFCe ? 65 : 55; }
    TpcnVersaoDF VersaoDF() const { return FVersaoDF; }
    void SetVersaoDF(TpcnVersaoDF v) { FVersaoDF = v; }
    bool AtualizarXMLCancelado = false;
    // Six digits with leading zeros (the numeric value of the text given).
    const std::string& IdCSC() const { return FIdCSC; }
    void SetIdCSC(std::string_view v);
    // Kept trimmed.
    const std::string& CSC() const { return FCSC; }
    void SetCSC(std::string_view v);
    TpcnVersaoQrCode VersaoQRCode = veqr200;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;

private:
    TpcnModeloDF FModeloDF = moNFe;
    TpcnVersaoDF FVersaoDF = ve400;
    std::string FIdCSC;
    std::string FCSC;
};

class TArquivosConfNFe : public TArquivosConf {
    friend struct TChavesIniNFe;

public:
    explicit TArquivosConfNFe(TConfiguracoes& configuracoes) : TArquivosConf(configuracoes) {}

    void Assign(const TArquivosConf& origem) override;
    void GravarIni(rtl::TCustomIniFile& ini) const override;
    void LerIni(const rtl::TCustomIniFile& ini) override;

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    std::string PathNFe;
    std::string PathInu;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // The folder of a note (modelo 55 "NFe", 65 "NFCe", 0 the component's).
    std::string GetPathNFe(rtl::TDateTime Data = 0, std::string_view CNPJ = {}, std::string_view IE = {},
                           int Modelo = 0, int Serie = 0);
    std::string GetPathInu(std::string_view CNPJ = {}, std::string_view IE = {});
    std::string GetPathEvento(TpcnTpEvento tipoEvento, std::string_view CNPJ = {}, std::string_view IE = {},
                              rtl::TDateTime Data = 0);
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TREZoDFe* owner = nullptr);

    TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};

}  // namespace quarv
