// Saatri201 and Saatri203: the ABRASF request pair under the "nfse" prefix,
// the actions under "/Infse/", and a WS-Security UsernameToken in the SOAP
// header of every call. Saatri203 writes and calls as Saatri201 does.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

class TNFSeW_Saatri201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Saatri201"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        OcorrenciaAliquota = OcorrenciaValorIss = 1;
        GerarIDRps = true;
    }
    // "rps" + number (its zeros kept) + series + type.
    void DefinirIDRps() override {
        const TIdentificacaoRps& i = FNFSe->IdentificacaoRps;
        FNFSe->InfID.ID = "rps" + rtl::SomenteNumeros(i.Numero) + i.Serie + Provedor().TipoRpsToStr(i.Tipo);
    }
    // "Declaracao_" + the provider's CNPJ, and the RPS number and series, so
    // that the declarations of one batch do not share an Id (the signature
    // of each refers to its own).
    void DefinirIDDeclaracao() override {
        const TIdentificacaoRps& i = FNFSe->IdentificacaoRps;
        FNFSe->InfID.ID = "Declaracao_" + rtl::CaracteresCPFCNPJ(FNFSe->Prestador.IdentificacaoPrestador.CpfCnpj) + "_" +
                          rtl::SomenteNumeros(i.Numero) + i.Serie;
    }
};

class TNFSeW_Saatri203 : public TNFSeW_Saatri201 {
public:
    using TNFSeW_Saatri201::TNFSeW_Saatri201;
    std::string NomeClasse() const override { return "TNFSeW_Saatri203"; }
};

class TNFSeR_Saatri201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Saatri203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSaatri201 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Quebras, Entidades});
    }
    // Built anew for every call, from the settings of that moment.
    std::string ObterCabecalhoSeguranca() const {
        const TEmitenteConfNFSe& e = Configuracoes().Geral().Emitente;
        return CabecalhoUsernameToken("UsernameToken-18", e.WSUser, e.WSSenha);
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        if (!ChamadaPadraoNfse(s, cab, msg, c, {"outputXML"}, "/Infse/")) return false;
        if (s == svConsultarNFSePorFaixa) c.Respostas.back() = "ConsultarNfsePorFaixaResposta";
        c.CabecalhoSoap = ObterCabecalhoSeguranca();
        return true;
    }
};

class TREZoNFSeXWebserviceSaatri203 : public TREZoNFSeXWebserviceSaatri201 {
public:
    using TREZoNFSeXWebserviceSaatri201::TREZoNFSeXWebserviceSaatri201;
};

// Both versions configure alike but for the version.
template <class W, class R, class T>
class TREZoNFSeProviderSaatri : public TREZoNFSeProviderABRASFv2 {
public:
    TREZoNFSeProviderSaatri(TREZoNFSeX* dono, std::string_view versao)
        : TREZoNFSeProviderABRASFv2(dono), FVersao(versao) {}

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        // Its messages are the ABRASF layout (2.01, or 2.02 for 2.03).
        if (FVersao == "2.01") UsarSchemasPublicados("ABRASF/2.01", "nfse_v201.xsd");
        else UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.Autenticacao.RequerLogin = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        DefinirVersoes(*this, FVersao, FVersao, true);
    }
    QUARV_CRIADORES_MEMBRO(W, R, T)

private:
    std::string_view FVersao;
};

class TREZoNFSeProviderSaatri201
    : public TREZoNFSeProviderSaatri<TNFSeW_Saatri201, TNFSeR_Saatri201, TREZoNFSeXWebserviceSaatri201> {
public:
    explicit TREZoNFSeProviderSaatri201(TREZoNFSeX* dono) : TREZoNFSeProviderSaatri(dono, "2.01") {}
};

class TREZoNFSeProviderSaatri203
    : public TREZoNFSeProviderSaatri<TNFSeW_Saatri203, TNFSeR_Saatri203, TREZoNFSeXWebserviceSaatri203> {
public:
    explicit TREZoNFSeProviderSaatri203(TREZoNFSeX* dono) : TREZoNFSeProviderSaatri(dono, "2.03") {}
};

namespace membros {
void RegistrarSaatri() {
    RegistrarClasseProvedor<TREZoNFSeProviderSaatri201>("TREZoNFSeProviderSaatri201");
    RegistrarClasseProvedor<TREZoNFSeProviderSaatri203>("TREZoNFSeProviderSaatri203");
}
}  // namespace membros

}  // namespace quarv::nfse
